#include "stipple_tables.h"

void BuildLineStipples(LineStipple table[kLineStippleCount]) {
    for (int32_t i = 0; i < kLineStippleCount; ++i) table[i] = {0, 0};
    table[0] = {1, 0xFFFF};
    table[1] = {2, 0x1F1F};
    table[2] = {2, 0x3333};
    table[3] = {2, 0x31FF};
}

void BuildStippleMasks(const uint8_t patterns[HT_FACE_PATTERN_COUNT][8], StippleMask direct[HT_FACE_PATTERN_COUNT],
                       StippleMask complemented[HT_FACE_PATTERN_COUNT]) {
    for (int32_t p = 0; p < HT_FACE_PATTERN_COUNT; ++p) {
        for (int32_t row = 0; row < 32; ++row) {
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
    const int32_t direct_index = ~index;
    return direct_index < HT_FACE_PATTERN_COUNT ? direct[direct_index] : nullptr;
}
