// What a material's texture asks of GL, worked out without GL: whether GL
// can draw it, its sampling parameters, and its texels in GL's row order.
#pragma once

#include <cstdint>
#include <vector>

#include "ht_image.h"
#include "ht_lighting.h"

// 0 no texture to draw, 1 GL draws it, 2 the primitive goes to the
// framework's routine.
int32_t ClassifyTexture(const HT_Material* material);

struct TextureParameters {
    uint32_t environment_mode;
    uint32_t wrap_s, wrap_t;
    uint32_t min_filter, mag_filter;
};

TextureParameters TextureParametersOf(const HT_Texture_Data& texture);

// The image's texels bottom row first, as blue, green, red, alpha (bgra
// true) or red, green, blue, alpha; empty when the image cannot be a
// texture (no image, no texels, or not of 32-bit colours).
std::vector<uint8_t> TextureTexels(const HT_Texture_Data& texture, bool bgra);
