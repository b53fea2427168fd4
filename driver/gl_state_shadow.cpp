#include "gl_state_shadow.h"

void GLStateShadow::ResetForPicture() {
    color = {0, 0, 0, 0};
    line_width = -1;
    for (int32_t& s : scissor) s = 0;
    for (float* values :
         {light_model_ambient, material_diffuse, material_ambient, material_specular, material_emission})
        for (int32_t i = 0; i < 4; ++i) values[i] = -1.0f;
    // Not 0, which a material may want while GL still holds an earlier
    // picture's value: no shininess matches it.
    material_shininess = -1.0f;
    clip_plane_class = kClassGiveUp;
    light_class = kClassGiveUp;
    texture_class = kClassGiveUp;
    for (uint32_t& key : keys) key = 0;
}

double DepthScaleFor(int32_t bits) {
    if (bits >= 32) return 4294967295.0;
    if (bits <= 0) return 0.0;
    return static_cast<double>((uint64_t{1} << bits) - 1);
}

int32_t DepthBitsInUse(int32_t wanted, int32_t gl_bits) { return gl_bits < wanted ? gl_bits : wanted; }
