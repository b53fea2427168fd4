// Points found by box through their z-order keys: each point's x and y,
// scaled into 16 bits, interleaved into one 32-bit key, the keys kept
// sorted. A box's points have keys between those of its two corners; the
// search walks that range and, at a key outside the box, jumps to the next
// key inside it (the BIGMIN step of Tropf and Herzog), so that a box that
// straddles a high bit of the curve costs no more than its own points.
// Internal to the library.
#pragma once

#include <cstdint>

class ZOrderIndex {
public:
    ZOrderIndex() = default;
    ~ZOrderIndex();
    ZOrderIndex(const ZOrderIndex&) = delete;
    ZOrderIndex& operator=(const ZOrderIndex&) = delete;

    // Lays the curve over the box (minX, minY) to (minX + extent, minY +
    // extent). False when its arrays cannot be had.
    bool Reserve(int count, double minX, double minY, double extent);
    uint32_t Key(double x, double y) const;
    // Points 0 .. count - 1, each given once, in any order, then Sort.
    void Add(int point, double x, double y) { keys[point] = uint64_t(Key(x, y)) << 32 | uint32_t(point); }
    void Sort();
    void Remove(int point);

    // Calls visit(point) for the points whose keys lie in the box of the
    // corner keys low and high, until visit answers true; answers the
    // number of keys looked at and jumps made.
    template <typename Visit>
    int64_t Search(uint32_t low, uint32_t high, Visit visit) const;

private:
    static bool InBox(uint32_t key, uint32_t low, uint32_t high);
    static uint32_t NextInBox(uint32_t key, uint32_t low, uint32_t high);
    int64_t LowerBound(int64_t from, uint32_t key) const;

    uint64_t* keys = nullptr;  // key << 32 | point, sorted
    uint8_t* alive = nullptr;  // by point
    int64_t size = 0, dead = 0;
    double minX = 0, minY = 0, scale = 0;
};

template <typename Visit>
int64_t ZOrderIndex::Search(uint32_t low, uint32_t high, Visit visit) const
{
    int64_t steps = 0;
    for (int64_t i = LowerBound(0, low); i < size;) {
        const uint32_t key = uint32_t(keys[i] >> 32);
        if (key > high)
            break;
        ++steps;
        if (!InBox(key, low, high)) {
            const uint32_t next = NextInBox(key, low, high);
            if (next <= key)
                break;
            i = LowerBound(i + 1, next);
            continue;
        }
        const int point = int(keys[i] & 0xFFFFFFFF);
        if (alive[point] && visit(point))
            break;
        ++i;
    }
    return steps;
}
