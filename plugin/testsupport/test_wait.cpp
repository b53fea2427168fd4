/*
 * Polls a condition against a steady clock, which changes to the system time cannot disturb.
 */
#include "test_wait.h"

#include <chrono>
#include <thread>

bool WaitUntil(const std::function<bool()>& condition, int limitMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    // Tested before the limit, so it runs at least once.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}
