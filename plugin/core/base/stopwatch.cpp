#include "stopwatch.h"

#include <chrono>

namespace {
// Start times of the slots, on the monotonic high-resolution clock.
std::chrono::steady_clock::time_point stopwatchStarts[StopwatchSlotCount];
}  // namespace

int32_t StopwatchMs(int32_t slot, int32_t start) {
    if (slot < 0 || slot >= StopwatchSlotCount) return StopwatchBadSlot;
    auto now = std::chrono::steady_clock::now();
    if (start == 1) {
        stopwatchStarts[slot] = now;
        return 0;
    }
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - stopwatchStarts[slot]);
    return int32_t(int64_t(elapsed.count()));
}
