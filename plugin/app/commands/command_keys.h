// The virtual-key codes of the commands' accelerators, and shorthands that
// write a row's key with its modifiers.
#pragma once

#include <cstdint>

#include "command_table.h"

enum AcceleratorKey : uint32_t {
    KeyTab = 9,
    KeyEnter = 13,
    KeyEscape = 27,
    KeySpace = 32,
    KeyPageUp = 33,
    KeyPageDown = 34,
    KeyLeft = 37,
    KeyUp = 38,
    KeyRight = 39,
    KeyDown = 40,
    KeyDelete = 46,
    KeyPadPlus = 107,
    KeyPadMinus = 109,
    KeyF1 = 112,
    KeyF5 = 116,
};

constexpr CommandKey NoAccelerator{};
constexpr CommandKey Plain(uint32_t key) { return {key, 0, 0, 0}; }
constexpr CommandKey Shift(uint32_t key) { return {key, 1, 0, 0}; }
constexpr CommandKey Ctrl(uint32_t key) { return {key, 0, 1, 0}; }
constexpr CommandKey CtrlAlt(uint32_t key) { return {key, 0, 1, 1}; }
constexpr CommandKey ShiftCtrlAlt(uint32_t key) { return {key, 1, 1, 1}; }
// Two rows carry the control flag without a key: no accelerator.
constexpr CommandKey CtrlWithoutKey{NoKey, 0, 1, 0};
