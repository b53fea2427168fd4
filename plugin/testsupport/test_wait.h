// Tests that wait on another thread, another process or the display server
// look at what they expect again and again until it holds. The limit only
// ends a test whose event never comes: it is long enough that a machine busy
// with other builds never reaches it, so no test depends on how fast the
// machine is.
#pragma once

#include <functional>

constexpr int TestWaitLimitMs = 60000;

// True as soon as the condition holds; false once limitMs have passed
// without it. The condition is looked at every few milliseconds.
bool WaitUntil(const std::function<bool()>& condition, int limitMs = TestWaitLimitMs);
