// The work a triangulation may do, counted in steps: one segment test, one
// node looked at in a search, one ear tried. Internal to the library.
//
// A polygon of n nodes is allowed enough steps to compare every pair of
// edges while n is a few thousand, and a multiple of n log n beyond: an
// ordinary outline of a million nodes fits many times over, while an
// outline that only a quadratic amount of work could settle stops early
// and is reported as too intricate.
#pragma once

#include <cstdint>

class TriangulationBudget {
public:
    explicit TriangulationBudget(int n) : left(For(n)) {}

    // Takes `steps` from what is left; false once the budget is spent.
    bool Spend(int64_t steps)
    {
        left -= steps;
        return left >= 0;
    }
    // Whether `steps` more would still fit, taking nothing.
    bool Allows(int64_t steps) const { return steps <= left; }

    static int64_t For(int n)
    {
        constexpr int64_t Floor = int64_t(1) << 23;
        constexpr int64_t PerNodeAndLevel = 32;
        int64_t levels = 1;
        while (levels < 62 && (int64_t(1) << levels) < n)
            ++levels;
        int64_t scaled = n > 0 ? PerNodeAndLevel * n * levels : 0;
        return scaled > Floor ? scaled : Floor;
    }

private:
    int64_t left;
};
