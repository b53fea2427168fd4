// The benchmarks' clock: a steady clock read in seconds or milliseconds,
// the best of repeated runs, and frames per second over a minimum time.
#pragma once

#include <algorithm>
#include <chrono>

using BenchClock = std::chrono::steady_clock;

inline double SecondsSince(BenchClock::time_point start) {
    return std::chrono::duration<double>(BenchClock::now() - start).count();
}

inline double MillisecondsSince(BenchClock::time_point start) {
    return std::chrono::duration<double, std::milli>(BenchClock::now() - start).count();
}

// The shortest of `repeats` runs of run(), in seconds.
template <typename Run>
double BestSeconds(int repeats, Run run) {
    double best = 1e30;
    for (int i = 0; i < repeats; ++i) {
        BenchClock::time_point start = BenchClock::now();
        run();
        best = std::min(best, SecondsSince(start));
    }
    return best;
}

// Frames per second of draw(): one frame to warm up, then frames for at
// least minimumSeconds, and at least two.
template <typename Draw>
double FramesPerSecond(double minimumSeconds, Draw draw) {
    draw();
    int frames = 0;
    BenchClock::time_point start = BenchClock::now();
    while (frames < 2 || SecondsSince(start) < minimumSeconds) {
        draw();
        ++frames;
    }
    return frames / SecondsSince(start);
}
