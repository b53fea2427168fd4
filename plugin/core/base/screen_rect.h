// ScreenRect: a rectangle in pixels, y downwards, with the field order of
// the platform's RECT so that window code can pass one for the other.
#pragma once

#include <cstdint>

struct ScreenRect {
    int32_t left, top, right, bottom;
};
