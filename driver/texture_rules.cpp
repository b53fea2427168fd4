/*
 * Turns a material's texture into what GL needs, without calling GL. Callers first ask for the
 * class, then for the sampling parameters and the texels, and do the GL calls themselves.
 */
#include "texture_rules.h"

namespace {

// GL's own values written out, so that no GL header is needed here.
constexpr uint32_t kGLModulate = 0x2100;
constexpr uint32_t kGLDecal = 0x2101;
constexpr uint32_t kGLReplace = 0x1E01;
constexpr uint32_t kGLClamp = 0x2900;
constexpr uint32_t kGLRepeat = 0x2901;
constexpr uint32_t kGLNearest = 0x2600;
constexpr uint32_t kGLLinear = 0x2601;
constexpr uint32_t kGLNearestMipmapNearest = 0x2700;
constexpr uint32_t kGLLinearMipmapNearest = 0x2701;
constexpr uint32_t kGLNearestMipmapLinear = 0x2702;
constexpr uint32_t kGLLinearMipmapLinear = 0x2703;

}  // namespace

// The order of the checks decides: a wrap code outside 0 to 2 gives 2 before the texture's kind is
// looked at, and image formats 4 and 8 give 2 before the parameters are.
int32_t ClassifyTexture(const HT_Material* material) {
    const HT_Texture_Data* t = material ? material->texture : nullptr;
    if (!t) return 0;
    if (material->kind != 3 && material->kind != 4) return 0;
    for (int32_t wrap : t->wrap)
        if (wrap < 0 || wrap > 2) return 2;
    if (t->kind == 1) return 1;
    if (t->kind != 2) return 0;
    if (t->filter < 0 || t->filter > 3) return 0;
    int32_t result = 0;
    switch (t->image_format) {
    case 0:
    case 1:
    case 2: result = 1; break;
    case 4:
    case 8: return 2;
    default: return 0;
    }
    // A single word of -1 among the parameters turns a drawable texture into none.
    for (int32_t word : t->parameters)
        if (word == -1) return 0;
    return result;
}

// Decal wins over modulate when both are set. Wrap codes 0 and 1 clamp, and any other repeats.
TextureParameters TextureParametersOf(const HT_Texture_Data& t) {
    TextureParameters p = {};
    p.environment_mode = t.decal ? kGLDecal : t.modulate ? kGLModulate : kGLReplace;
    p.wrap_s = t.wrap[0] == 0 || t.wrap[0] == 1 ? kGLClamp : kGLRepeat;
    p.wrap_t = t.wrap[1] == 0 || t.wrap[1] == 1 ? kGLClamp : kGLRepeat;
    p.min_filter = p.mag_filter = kGLNearest;
    // Mipmap filters are chosen for kind 2 alone; other kinds sample the nearest texel of the full
    // image.
    if (t.kind == 2) {
        switch (t.filter) {
        case 1: p.min_filter = kGLLinearMipmapNearest, p.mag_filter = kGLLinear; break;
        case 2: p.min_filter = kGLLinearMipmapLinear, p.mag_filter = kGLLinear; break;
        case 3: p.min_filter = kGLNearestMipmapLinear, p.mag_filter = kGLLinear; break;
        default: p.min_filter = kGLNearestMipmapNearest, p.mag_filter = kGLNearest; break;
        }
    }
    return p;
}

// Flips the rows: with a height of 2, the first row out is image row 1. The size is computed as
// size_t, so large images do not overflow 32 bits on 64-bit builds.
std::vector<uint8_t> TextureTexels(const HT_Texture_Data& t, bool bgra) {
    std::vector<uint8_t> texels;
    HT_Image_Data* image = t.image ? t.image->image : nullptr;
    if (!image || image->format() != HT_IMAGE_RGB32 || image->width() <= 0 || image->height() <= 0) return texels;
    const int32_t w = image->width(), h = image->height();
    texels.resize(static_cast<size_t>(w) * h * 4);
    for (int32_t row = 0; row < h; ++row) {
        // GL's first row is the bottom one.
        const uint8_t* from = image->row(h - 1 - row);
        uint8_t* to = texels.data() + static_cast<size_t>(row) * w * 4;
        for (int32_t x = 0; x < w; ++x) {
            const uint8_t* px = from + x * 4;  // blue, green, red, alpha
            uint8_t* out = to + x * 4;
            if (bgra) {
                out[0] = px[0], out[1] = px[1], out[2] = px[2], out[3] = px[3];
            } else {
                out[0] = px[2], out[1] = px[1], out[2] = px[0], out[3] = px[3];
            }
        }
    }
    return texels;
}
