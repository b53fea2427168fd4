// The copy of the OpenGL state the device's actions change, so that a call
// is made only for what differs from the last one. The values that every
// picture sends again are reset at each establish and begin_picture.
#pragma once

#include <cstdint>

#include "ht_geometry.h"

// The GL values the shadow holds, by their numbers (the portable part of
// the driver includes no GL header).
inline constexpr uint32_t kGLAlways = 0x0207;
inline constexpr uint32_t kGLFlat = 0x1D00;
inline constexpr uint32_t kGLSmooth = 0x1D01;
inline constexpr uint32_t kGLCW = 0x0900;
inline constexpr uint32_t kGLCCW = 0x0901;
inline constexpr uint32_t kGLBack = 0x0405;
inline constexpr uint32_t kFacetFrontFace = 0x85D0;
inline constexpr int32_t kSolidStippleIndex = 64;

// What a rendition's clip planes, lights or texture ask of GL: none, what
// GL can draw, or too much (the primitive goes to the framework's routine).
enum StateClass : int32_t { kClassNone = 0, kClassDrawable = 1, kClassGiveUp = 2 };

enum RecordKey : int32_t {
    kProjectionKey = 0,
    kClipPlaneKey = 1,
    kStencilClipKey = 2,
    kLightKey = 3,
    kMaterialKey = 4,
    kTextureKey = 5,
    kRecordKeyCount = 6
};

struct GLStateShadow {
    int32_t depth_test = 0;
    bool depth_writes = true;
    int32_t depth_bits = 0;
    double depth_scale = 0.0;
    bool alpha_test = false;
    uint32_t alpha_function = kGLAlways;
    float alpha_reference = 0.0f;
    HT_RGB32 color = {0, 0, 0, 0};  // 0: GL's colour unknown, always sent
    uint32_t shade_model = kGLFlat;
    uint32_t front_face = kGLCCW;
    uint32_t ordinary_front_face = kGLCCW;  // the last one other than the facet mode
    bool stencil_test = false;
    bool blending = false;
    bool smoothing = false;  // points and lines together
    bool polygon_offset = false;
    int32_t polygon_offset_units = 0;
    int32_t polygon_stipple = kSolidStippleIndex;
    int32_t line_stipple = 0;
    int32_t line_width = 1;
    int32_t scissor[4] = {0, 0, 0, 0};  // left, right, bottom, top
    bool scissor_test = false;
    bool cull_face = false;
    uint32_t cull_face_mode = kGLBack;
    bool vertex_array = false;
    bool normal_array = false;
    bool color_array = false;
    bool texcoord_array = false;
    bool draw_buffer_back = true;
    bool lighting = false;
    bool color_material = false;
    bool normalize = false;
    float light_model_ambient[4] = {-1, -1, -1, -1};
    float material_diffuse[4] = {-1, -1, -1, -1};
    float material_ambient[4] = {-1, -1, -1, -1};
    float material_specular[4] = {-1, -1, -1, -1};
    float material_emission[4] = {-1, -1, -1, -1};
    float material_shininess = 0.0f;
    bool texture_2d = false;
    int32_t clip_plane_class = kClassGiveUp;
    int32_t light_class = kClassGiveUp;
    int32_t texture_class = kClassGiveUp;
    int32_t clip_planes_enabled = 0;
    bool clip_planes_on = false;
    int32_t lights_enabled = 0;
    int32_t max_clip_planes = 0;
    int32_t max_lights = 0;
    uint32_t keys[kRecordKeyCount] = {};

    // The values a new picture sends again.
    void ResetForPicture();
};

// The depth scale of a depth buffer of that many bits: 2^bits - 1, and the
// 32-bit maximum from 32 bits on.
double DepthScaleFor(int32_t bits);
// The depth bits the device uses: the wanted ones, lowered to what GL has.
int32_t DepthBitsInUse(int32_t wanted, int32_t gl_bits);

// The colour as GL takes it: red, green, blue, alpha.
inline void ColorBytesRGBA(HT_RGB32 c, uint8_t out[4]) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}
inline bool SameColor(HT_RGB32 a, HT_RGB32 b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
inline bool IsZeroColor(HT_RGB32 c) { return c.r == 0 && c.g == 0 && c.b == 0 && c.a == 0; }
