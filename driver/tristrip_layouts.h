// The twelve ways a triangle strip primitive is drawn outside the batcher
// and the facet path, one a layout of its attributes: texture coordinates,
// colours per vertex, per face or none, normals per vertex, per face or
// none. Each routine sets its shade model, replays the strip cache's
// display list when it holds this layout, and otherwise draws the strip,
// compiling it into the list on the way when compile is set (a cache keeps
// one list name and recompiles it when the layout changes). Six draw from
// client arrays, the whole point run as one GL strip or the cache's index
// strips; five through the immediate-mode emitters in triangle mode; one
// sends its own strips of face colours.
//
// A routine is called with the device's context current, both batches
// drawn, the lighting, material, texture, culling and stipple set, and the
// registry lock held. A null list is made natural on the tristrip (its
// data may be replaced by a private copy) where the routine needs one.
#pragma once

#include <cstdint>

#include "ht_primitives.h"

class OpenGLDevice;
class StripCache;

// What the drawing of a tristrip reads, as GL takes it: the framework's
// arrays, colours as 4 floats each (kept in the strip cache). A null array
// is one the tristrip does not have, or not in full.
struct TristripArrays {
    int32_t count = 0;
    const float* points = nullptr;
    const double* double_points = nullptr;  // used instead of points when set
    const float* vertex_rgba = nullptr;
    const float* face_rgba = nullptr;  // only without vertex colours
    const float* vertex_normals = nullptr;
    const float* face_normals = nullptr;
    const float* parameters = nullptr;  // 3 a vertex, the first two sent
    bool single_strip = false;          // all points in order, one strip
};

// The arrays of the data, whose list names face_count faces.
TristripArrays ReadTristripArrays(const HT_Tristrip_Data& data, int32_t face_count, StripCache& cache);

// The layout tags: 0x100 texture coordinates; colours 0x1 per vertex, 0x2
// per face, 0x4 none; normals 0x10 per vertex, 0x20 per face, 0x40 unlit.
using TristripArrayLayout = void (*)(OpenGLDevice& device, StripCache& cache, bool compile, HT_Tristrip* tristrip,
                                     const int32_t* list, const TristripArrays& arrays, bool facet_indices, bool cull);
using TristripEmitterLayout = void (*)(OpenGLDevice& device, StripCache& cache, bool compile, HT_Tristrip* tristrip,
                                       const int32_t* list, const TristripArrays& arrays, bool strip_mode);

void DrawTristripTexturedVertexNormals(OpenGLDevice&, StripCache&, bool, HT_Tristrip*, const int32_t*,
                                       const TristripArrays&, bool facet_indices, bool cull);  // 0x114
void DrawTristripTextured(OpenGLDevice&, StripCache&, bool, HT_Tristrip*, const int32_t*, const TristripArrays&,
                          bool facet_indices, bool cull);  // 0x144
void DrawTristripVertexNormalsVertexColors(OpenGLDevice&, StripCache&, bool, HT_Tristrip*, const int32_t*,
                                           const TristripArrays&, bool facet_indices, bool cull);  // 0x11
void DrawTristripVertexColors(OpenGLDevice&, StripCache&, bool, HT_Tristrip*, const int32_t*, const TristripArrays&,
                              bool facet_indices, bool cull);  // 0x41
void DrawTristripPlain(OpenGLDevice&, StripCache&, bool, HT_Tristrip*, const int32_t*, const TristripArrays&,
                       bool facet_indices, bool cull);  // 0x44
void DrawTristripVertexNormals(OpenGLDevice&, StripCache&, bool, HT_Tristrip*, const int32_t*, const TristripArrays&,
                               bool facet_indices, bool cull);  // 0x14

void DrawTristripTexturedFaceNormals(OpenGLDevice&, StripCache&, bool, HT_Tristrip*, const int32_t*,
                                     const TristripArrays&, bool strip_mode);  // 0x124
void DrawTristripFaceNormalsVertexColors(OpenGLDevice&, StripCache&, bool, HT_Tristrip*, const int32_t*,
                                         const TristripArrays&, bool strip_mode);  // 0x21
void DrawTristripVertexNormalsFaceColors(OpenGLDevice&, StripCache&, bool, HT_Tristrip*, const int32_t*,
                                         const TristripArrays&, bool strip_mode);  // 0x12
void DrawTristripFaceNormalsFaceColors(OpenGLDevice&, StripCache&, bool, HT_Tristrip*, const int32_t*,
                                       const TristripArrays&, bool strip_mode);  // 0x22
void DrawTristripFaceNormals(OpenGLDevice&, StripCache&, bool, HT_Tristrip*, const int32_t*, const TristripArrays&,
                             bool strip_mode);  // 0x24

// 0x42: needs the list.
void DrawTristripFaceColors(OpenGLDevice&, StripCache&, bool, HT_Tristrip*, const int32_t* list, const TristripArrays&);

// The kind-2 index strips of the cache, built when it has none: the list
// made natural first when null. False when they cannot be had.
bool EnsureTristripIndexStrips(OpenGLDevice& device, StripCache& cache, HT_Tristrip* tristrip, const int32_t* list,
                               bool facet_indices);
// The strip from client arrays: texture coordinates, normals and colours
// where given (null ones off) and the points; the whole run of points as
// one GL strip unless it is culled (back faces are told by the index
// strips, turned along their normals), else the index strips.
void DrawTristripArrays(OpenGLDevice& device, StripCache& cache, HT_Tristrip* tristrip, const int32_t* list,
                        const TristripArrays& arrays, bool facet_indices, bool cull, const float* parameters,
                        const float* normals, const float* rgba);
// The cache's index strips, the last first, one glDrawElements each.
void DrawTristripIndexStrips(const StripCache& cache);
// The client arrays off, all four, through the device's shadow.
void TristripArraysOff(OpenGLDevice& device);
