/*
 * Fills stipple tables the caller owns and picks masks out of them. The line table is copied from
 * constants; the polygon masks come in two parallel sets, so that one signed index can name a mask
 * of either set through SelectStippleMask.
 */
#include "stipple_tables.h"

void BuildLineStipples(LineStipple table[kLineStippleCount]) {
    static const LineStipple kStyles[kLineStippleCount] = {
        {1, 0xFFFF}, {2, 0x1F1F}, {2, 0x3333}, {2, 0x31FF}, {1, 0x0F0F}, {1, 0x3333},
        {1, 0x5555}, {3, 0x0F0F}, {1, 0xFF18}, {2, 0xFF18}, {1, 0xF6F6}, {2, 0x5555},
        {1, 0x00FF}, {2, 0x00FF}, {1, 0xE4E4}, {2, 0xE4E4}, {3, 0x5F5F}, {4, 0x3F3F},
    };
    for (int32_t i = 0; i < kLineStippleCount; ++i) table[i] = kStyles[i];
}

void BuildStippleMasks(const uint8_t patterns[HT_FACE_PATTERN_COUNT][8], StippleMask direct[HT_FACE_PATTERN_COUNT],
                       StippleMask complemented[HT_FACE_PATTERN_COUNT]) {
    for (int32_t p = 0; p < HT_FACE_PATTERN_COUNT; ++p) {
        for (int32_t row = 0; row < 32; ++row) {
            // The pattern repeats every 8 rows and its byte 4 times across: mask row 9 takes
            // pattern row 1 and fills bytes 36 to 39.
            const uint8_t bits = patterns[p][row % 8];
            for (int32_t b = 0; b < 4; ++b) {
                direct[p][row * 4 + b] = bits;
                complemented[p][row * 4 + b] = static_cast<uint8_t>(~bits);
            }
        }
    }
}

const uint8_t* SelectStippleMask(int32_t index, const StippleMask direct[HT_FACE_PATTERN_COUNT],
                                 const StippleMask complemented[HT_FACE_PATTERN_COUNT]) {
    if (index >= 0) return index < HT_FACE_PATTERN_COUNT ? complemented[index] : nullptr;
    // Complementing instead of negating leaves 0 to the other set: -1 gives direct mask 0, -2
    // direct mask 1.
    const int32_t direct_index = ~index;
    return direct_index < HT_FACE_PATTERN_COUNT ? direct[direct_index] : nullptr;
}
