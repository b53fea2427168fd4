// The copy of the OpenGL state the device's actions change, so that a call
// is made only for what differs from the last one. The values that every
// picture sends again are reset at each establish and begin_picture.
#pragma once

#include <cstdint>

#include "ht_geometry.h"

struct GLStateShadow {
    int32_t depth_test = 0;
    bool depth_writes = true;
    int32_t depth_bits = 0;
    double depth_scale = 0.0;
    bool alpha_test = false;
    uint32_t alpha_function = 0x0207;  // GL_ALWAYS
    float alpha_reference = 0.0f;
    HT_RGB32 color = {0, 0, 0, 0};
    int32_t line_width = 1;
    int32_t scissor[4] = {0, 0, 0, 0};  // left, right, bottom, top

    // The values a new picture sends again.
    void ResetForPicture() {
        color = {0, 0, 0, 0};
        line_width = -1;
        for (int32_t& s : scissor) s = 0;
    }
};

// The depth scale of a depth buffer of that many bits: 2^bits - 1, and the
// 32-bit maximum from 32 bits on.
double DepthScaleFor(int32_t bits);
// The depth bits the device uses: the wanted ones, lowered to what GL has.
int32_t DepthBitsInUse(int32_t wanted, int32_t gl_bits);
