// The line-stipple table and the polygon-stipple masks a new context
// loads from: HEIDI's line styles 0 to 3 as GL line stipples, and each of
// the framework's 8 x 8 face patterns tiled to a 32 x 32 mask, direct and
// complemented.
#pragma once

#include <cstdint>

#include "heidi_global.h"

struct LineStipple {
    int32_t factor;
    uint16_t pattern;
};

// Styles 0 to 17: the line styles a colorized or Gouraud polyline may have.
inline constexpr int32_t kLineStippleCount = 18;
inline constexpr int32_t kStippleMaskBytes = 128;

using StippleMask = uint8_t[kStippleMaskBytes];

// Every style a pattern of its own: 0 solid, 1 to 3 the framework's dashes,
// 4 to 17 further dash and dot patterns (none drawn solid or empty).
void BuildLineStipples(LineStipple table[kLineStippleCount]);

void BuildStippleMasks(const uint8_t patterns[HT_FACE_PATTERN_COUNT][8], StippleMask direct[HT_FACE_PATTERN_COUNT],
                       StippleMask complemented[HT_FACE_PATTERN_COUNT]);

// The mask a polygon-stipple index selects: complemented mask i for i >= 0,
// direct mask ~i for i < 0; null when out of the tables.
const uint8_t* SelectStippleMask(int32_t index, const StippleMask direct[HT_FACE_PATTERN_COUNT],
                                 const StippleMask complemented[HT_FACE_PATTERN_COUNT]);
