/*
 * Reads a tristrip's data into plain pointers and draws it in the layout the caller picks, either
 * from client arrays or by immediate-mode emitters. ReadTristripArrays comes first; its result
 * goes to a layout routine, which fixes a tag and a shade model and passes them to ArrayLayout or
 * EmitterLayout. These wrap the real drawing in a callback for DrawUnderDisplayList. The strip
 * cache is the shared state: it holds the converted colours, the index strips and the display
 * list, so the pointers read are good only while both cache and tristrip data stay unchanged.
 */
#include "tristrip_layouts.h"

#include <windows.h>
#include <GL/gl.h>
#include <type_traits>

#include "opengl_device.h"
#include "precision_twins.h"
#include "strip_cache.h"
#include "strip_drawing.h"
#include "tristrip_connectivity.h"
#include "tristrip_emitters.h"

namespace {

// The caller's list wins; a null one is replaced by the tristrip's own natural list. The result
// then points into the tristrip's data and lasts as long as that data. Null means there is nothing
// to walk.
const int32_t* ListOf(HT_Tristrip* tristrip, const int32_t* list) {
    if (list) return list;
    if (!MakeNaturalConnectivity(tristrip) || tristrip->data->connectivity.empty()) return nullptr;
    return tristrip->data->connectivity.data();
}

// A vertex-array layout: the arrays named on, the others off.
void ArrayLayout(OpenGLDevice& device, StripCache& cache, bool compile, HT_Tristrip* tristrip, const int32_t* list,
                 const TristripArrays& s, bool facet_indices, bool cull, uint32_t tag, uint32_t shade,
                 const float* parameters, const float* normals, const float* rgba) {
    // Set before the display list and not in the callback, which does not run when the list is
    // replayed.
    device.ensure_shade_model(shade);
    DrawUnderDisplayList(cache, tag, compile, [&] {
        DrawTristripArrays(device, cache, tristrip, list, s, facet_indices, cull, parameters, normals, rgba);
    });
}

// An immediate-mode layout: emit(list, points) with the points of the
// tristrip's precision.
template <typename Emit>
void EmitterLayout(OpenGLDevice& device, StripCache& cache, bool compile, HT_Tristrip* tristrip, const int32_t* list,
                   const TristripArrays& s, uint32_t tag, uint32_t shade, Emit emit) {
    // As in ArrayLayout the shade model stays outside the callback, so a replay has it too.
    device.ensure_shade_model(shade);
    DrawUnderDisplayList(cache, tag, compile, [&] {
        TristripArraysOff(device);
        // Looked up inside the callback, so a replay does not make a natural list it has no use
        // for.
        const int32_t* l = ListOf(tristrip, list);
        if (!l) return;
        // Both branches are compiled, so emit must accept const double* as well as const float*;
        // the callers pass generic lambdas for this.
        if (s.double_points) {
            emit(l, s.double_points);
        } else {
            emit(l, s.points);
        }
    });
}

}  // namespace

// The pointers are borrowed: points, normals and parameters from the data, colours from the cache.
// There must be at least one point, as the address of the first is taken without a test.
TristripArrays ReadTristripArrays(const HT_Tristrip_Data& d, int32_t faces, StripCache& cache) {
    TristripArrays s;
    s.count = d.point_count();
    const size_t n = static_cast<size_t>(s.count);
    if (d.double_points.empty()) {
        s.points = &d.points[0].x;
    } else {
        s.double_points = d.double_points.data();
    }
    // A count of -1 or 0 switches off all face data. Without this test an empty face array would
    // pass the size checks below with a count of 0, and its first element would be read.
    const bool with_faces = faces > 0;
    const size_t face_count = with_faces ? static_cast<size_t>(faces) : 0;
    // Data per vertex must match the point count exactly, data per face may have more than needed.
    // With 4 points and 2 faces, 4 vertex normals and 12 parameters are taken, 3 face normals are
    // taken too, but 5 vertex normals are ignored.
    if (d.vertex_normals.size() == n) s.vertex_normals = &d.vertex_normals[0].x;
    if (with_faces && d.face_normals.size() >= face_count) s.face_normals = &d.face_normals[0].x;
    if (d.vertex_parameters.size() == 3 * n) s.parameters = d.vertex_parameters.data();
    // Face colours count only without vertex colours.
    if (d.vertex_colors.size() == n) {
        // Converted once and kept: later draws find the floats in the cache, so changed colours
        // show only after this vector has been emptied.
        if (cache.vertex_rgba.empty()) RGBAFloats(d.vertex_colors, cache.vertex_rgba);
        s.vertex_rgba = cache.vertex_rgba.data();
    } else if (with_faces && d.face_colors.size() >= face_count) {
        // The face colours use the cache's segment_rgba under the same rule. The whole colour
        // array is converted, also any colours beyond the last face.
        if (cache.segment_rgba.empty()) RGBAFloats(d.face_colors, cache.segment_rgba);
        s.face_rgba = cache.segment_rgba.data();
    }
    s.single_strip = d.natural;
    return s;
}

// True means the cache now holds index strips of the wanted sort. The two drawing paths may ask in
// turn for the same tristrip, and each change of facet_indices costs a rebuild.
bool EnsureTristripIndexStrips(OpenGLDevice& device, StripCache& cache, HT_Tristrip* tristrip, const int32_t* list,
                               bool facet_indices) {
    // Lists built for the facet path carry a face per index; others not.
    if (cache.HasIndexLists(kTristripLists) && facet_indices == !cache.lists.face_indices.empty()) return true;
    // Called for its effect: a null list makes the natural one in the tristrip's data. The builder
    // below is given that data and not the list, and the data is fetched again because it may have
    // been replaced.
    if (!ListOf(tristrip, list)) return false;
    return device.build_strip_indices(*tristrip->data, cache, kTristripLists, facet_indices);
}

// While a display list is being compiled, GL carries out the array settings at once and copies the
// vertices a draw call reads into the list. A replay therefore depends neither on these arrays nor
// on the memory behind them.
void DrawTristripArrays(OpenGLDevice& device, StripCache& cache, HT_Tristrip* tristrip, const int32_t* list,
                        const TristripArrays& s, bool facet_indices, bool cull, const float* parameters,
                        const float* normals, const float* rgba) {
    SetTexCoordArray(device, parameters);
    SetNormalArray(device, normals);
    SetColorArray(device, rgba);
    SetPointArray(device, s.points, s.double_points);
    // This way returns before any list is needed, so a null list stays null and no connectivity is
    // made.
    if (s.single_strip && !cull) {
        glDrawArrays(GL_TRIANGLE_STRIP, 0, s.count);
        return;
    }
    // If the strips cannot be had nothing is drawn, though the arrays set above stay on.
    if (EnsureTristripIndexStrips(device, cache, tristrip, list, facet_indices)) DrawTristripIndexStrips(cache);
}

// Expects the point array to be set already and the lists to be built; with no strips it does
// nothing.
void DrawTristripIndexStrips(const StripCache& cache) {
    const StripIndexLists& l = cache.lists;
    const int32_t total = static_cast<int32_t>(l.indices.size());
    for (size_t k = l.strip_starts.size(); k-- > 0;) {
        const int32_t start = l.strip_starts[k];
        // The last strip has no following start and runs to the end of the indices: starts 0 and 4
        // with 10 indices give a strip of 6 (4 triangles) and then one of 4 (2 triangles).
        const int32_t end = k + 1 < l.strip_starts.size() ? l.strip_starts[k + 1] : total;
        glDrawElements(GL_TRIANGLE_STRIP, end - start, GL_UNSIGNED_INT, l.indices.data() + start);
    }
}

// The emitter layouts and the facet path call this before they send vertices one by one.
void TristripArraysOff(OpenGLDevice& device) {
    SetTexCoordArray(device, nullptr);
    NoClientArrays(device);
}

// The tag is 0x100 for texture, 0x10 for vertex normals and 0x4 for no colours. Smooth, since the
// light differs from vertex to vertex.
void DrawTristripTexturedVertexNormals(OpenGLDevice& device, StripCache& cache, bool compile, HT_Tristrip* tristrip,
                                       const int32_t* list, const TristripArrays& s, bool facet_indices, bool cull) {
    ArrayLayout(device, cache, compile, tristrip, list, s, facet_indices, cull, 0x114, GL_SMOOTH, s.parameters,
                s.vertex_normals, nullptr);
}

// Neither normals nor colours are sent, so one colour covers the strip and flat shading is enough.
void DrawTristripTextured(OpenGLDevice& device, StripCache& cache, bool compile, HT_Tristrip* tristrip,
                          const int32_t* list, const TristripArrays& s, bool facet_indices, bool cull) {
    ArrayLayout(device, cache, compile, tristrip, list, s, facet_indices, cull, 0x144, GL_FLAT, s.parameters, nullptr,
                nullptr);
}

// Normals and colours both change by vertex; flat shading would show one vertex's result over each
// triangle.
void DrawTristripVertexNormalsVertexColors(OpenGLDevice& device, StripCache& cache, bool compile, HT_Tristrip* tristrip,
                                           const int32_t* list, const TristripArrays& s, bool facet_indices,
                                           bool cull) {
    ArrayLayout(device, cache, compile, tristrip, list, s, facet_indices, cull, 0x11, GL_SMOOTH, nullptr,
                s.vertex_normals, s.vertex_rgba);
}

// Unlit but still smooth, because the colours themselves have to blend between the vertices.
void DrawTristripVertexColors(OpenGLDevice& device, StripCache& cache, bool compile, HT_Tristrip* tristrip,
                              const int32_t* list, const TristripArrays& s, bool facet_indices, bool cull) {
    ArrayLayout(device, cache, compile, tristrip, list, s, facet_indices, cull, 0x41, GL_SMOOTH, nullptr, nullptr,
                s.vertex_rgba);
}

// Points alone: the strip takes whatever colour is current in GL.
void DrawTristripPlain(OpenGLDevice& device, StripCache& cache, bool compile, HT_Tristrip* tristrip,
                       const int32_t* list, const TristripArrays& s, bool facet_indices, bool cull) {
    ArrayLayout(device, cache, compile, tristrip, list, s, facet_indices, cull, 0x44, GL_FLAT, nullptr, nullptr,
                nullptr);
}

// Like the textured form without the texture bit: 0x10 | 0x4 = 0x14.
void DrawTristripVertexNormals(OpenGLDevice& device, StripCache& cache, bool compile, HT_Tristrip* tristrip,
                               const int32_t* list, const TristripArrays& s, bool facet_indices, bool cull) {
    ArrayLayout(device, cache, compile, tristrip, list, s, facet_indices, cull, 0x14, GL_SMOOTH, nullptr,
                s.vertex_normals, nullptr);
}

void DrawTristripTexturedFaceNormals(OpenGLDevice& device, StripCache& cache, bool compile, HT_Tristrip* tristrip,
                                     const int32_t* list, const TristripArrays& s, bool strip_mode) {
    // The lambda is called with const float* or const double*. Stripping the pointer and the const
    // leaves float or double as P, and PrecisionTwin uses it to pick the matching emitter; the
    // other emitter layouts do the same.
    EmitterLayout(device, cache, compile, tristrip, list, s, 0x124, GL_FLAT, [&](const int32_t* l, const auto* p) {
        using P = std::remove_cv_t<std::remove_pointer_t<decltype(p)>>;
        PrecisionTwin<P>(EmitTristripFaceNormalsTextured, EmitTristripFaceNormalsTextured_D)(
            l, s.parameters, s.face_normals, p, strip_mode);
    });
}

void DrawTristripFaceNormalsVertexColors(OpenGLDevice& device, StripCache& cache, bool compile, HT_Tristrip* tristrip,
                                         const int32_t* list, const TristripArrays& s, bool strip_mode) {
    // Smooth in spite of the face normals, as the colours vary within a face.
    EmitterLayout(device, cache, compile, tristrip, list, s, 0x21, GL_SMOOTH, [&](const int32_t* l, const auto* p) {
        using P = std::remove_cv_t<std::remove_pointer_t<decltype(p)>>;
        PrecisionTwin<P>(EmitTristripFaceNormalsVertexColors, EmitTristripFaceNormalsVertexColors_D)(
            l, s.face_normals, p, s.vertex_rgba, strip_mode);
    });
}

void DrawTristripVertexNormalsFaceColors(OpenGLDevice& device, StripCache& cache, bool compile, HT_Tristrip* tristrip,
                                         const int32_t* list, const TristripArrays& s, bool strip_mode) {
    // The reverse case: one colour a face, but smooth for the vertex normals. The face normals are
    // handed over as well and are null when the tristrip has none.
    EmitterLayout(device, cache, compile, tristrip, list, s, 0x12, GL_SMOOTH, [&](const int32_t* l, const auto* p) {
        using P = std::remove_cv_t<std::remove_pointer_t<decltype(p)>>;
        PrecisionTwin<P>(EmitTristripVertexNormalsFaceColors, EmitTristripVertexNormalsFaceColors_D)(
            l, s.face_normals, s.face_rgba, p, s.vertex_normals, strip_mode);
    });
}

void DrawTristripFaceNormalsFaceColors(OpenGLDevice& device, StripCache& cache, bool compile, HT_Tristrip* tristrip,
                                       const int32_t* list, const TristripArrays& s, bool strip_mode) {
    // Normal and colour are both constant over a face, so flat shading loses nothing.
    EmitterLayout(device, cache, compile, tristrip, list, s, 0x22, GL_FLAT, [&](const int32_t* l, const auto* p) {
        using P = std::remove_cv_t<std::remove_pointer_t<decltype(p)>>;
        PrecisionTwin<P>(EmitTristripFaceNormalsFaceColors, EmitTristripFaceNormalsFaceColors_D)(
            l, s.face_normals, s.face_rgba, p, strip_mode);
    });
}

void DrawTristripFaceNormals(OpenGLDevice& device, StripCache& cache, bool compile, HT_Tristrip* tristrip,
                             const int32_t* list, const TristripArrays& s, bool strip_mode) {
    // Only the normal changes from face to face, so flat shading suffices here too.
    EmitterLayout(device, cache, compile, tristrip, list, s, 0x24, GL_FLAT, [&](const int32_t* l, const auto* p) {
        using P = std::remove_cv_t<std::remove_pointer_t<decltype(p)>>;
        PrecisionTwin<P>(EmitTristripFaceNormals, EmitTristripFaceNormals_D)(l, s.face_normals, p, strip_mode);
    });
}

void DrawTristripFaceColors(OpenGLDevice& device, StripCache& cache, bool compile, HT_Tristrip* tristrip,
                            const int32_t* list, const TristripArrays& s) {
    // Unlit, so the emitter without normals is used and s.face_normals is not needed. It has no
    // strip_mode to choose.
    EmitterLayout(device, cache, compile, tristrip, list, s, 0x42, GL_FLAT, [&](const int32_t* l, const auto* p) {
        using P = std::remove_cv_t<std::remove_pointer_t<decltype(p)>>;
        PrecisionTwin<P>(EmitTristripFaceColorsNoNormals, EmitTristripFaceColorsNoNormals_D)(l, s.face_rgba, p);
    });
}
