#include "tristrip_action.h"

#include <windows.h>
#include <GL/gl.h>

#include "counted_helpers.h"
#include "gl_extension_table.h"
#include "hd_standard_draw.h"
#include "opengl_device.h"
#include "primitive_batch.h"
#include "shared_gl_registry.h"
#include "strip_cache.h"
#include "strip_drawing.h"
#include "tristrip_connectivity.h"
#include "tristrip_layouts.h"
#include "tristrip_steps.h"

namespace {

// The contrast colour under a patterned strip, never compiled.
void ContrastPass(OpenGLDevice& device, const HT_Rendition& r, HT_Tristrip* strip, const TristripArrays& s,
                  StripCache& cache, bool cull) {
    SetTristripContrastState(device, r);
    DrawTristripArrays(device, cache, strip, strip->data->connectivity.data(), s, false, cull, nullptr, nullptr,
                       nullptr);
}

// Lit strips of one colour with vertex normals and single points: a
// triangle list the pending triangle batch takes, drawn when it is.
void BatchPath(OpenGLDevice& device, HT_Tristrip* strip, StripCache& cache) {
    device.ensure_shade_model(GL_SMOOTH);
    if (device.shadow.texcoord_array) device.disable_texcoord_array();
    // Only what differs: switching the vertex array on draws the pending
    // batches, which would end the run this strip joins.
    if (!device.shadow.normal_array) device.enable_normal_array();
    if (device.shadow.color_array) device.disable_color_array();
    if (!device.shadow.vertex_array) device.enable_vertex_array();
    if (!cache.HasIndexLists(kBatchTriangleList)) cache.PrepareBatchTriangles(device, *strip);
    device.flush_line_batch();
    QueueCachedPrimitive(device, &cache, true, kBatchTriangles);
}

enum class Normals { kNone, kVertex, kFace };

// Draws the strip the way its attributes and lighting ask.
void DrawWay(OpenGLDevice& device, StripCache& cache, bool compile, HT_Tristrip* strip, const TristripArrays& s,
             bool textured, Normals normals, bool cull) {
    const int32_t* list = strip->data->connectivity.data();
    const bool v = normals == Normals::kVertex, f = normals == Normals::kFace;
    if (!textured && !s.vertex_rgba && !s.face_rgba && v && !s.double_points) return BatchPath(device, strip, cache);
    device.flush_batches();
    if (textured) {
        if (v) return DrawTristripTexturedVertexNormals(device, cache, compile, strip, list, s, false, cull);
        if (f) return DrawTristripTexturedFaceNormals(device, cache, compile, strip, list, s, false);
        return DrawTristripTextured(device, cache, compile, strip, list, s, false, cull);
    }
    if (s.vertex_rgba) {
        if (v) DrawTristripVertexNormalsVertexColors(device, cache, compile, strip, list, s, false, cull);
        if (f) DrawTristripFaceNormalsVertexColors(device, cache, compile, strip, list, s, false);
        if (!v && !f) DrawTristripVertexColors(device, cache, compile, strip, list, s, false, cull);
    } else if (s.face_rgba) {
        if (v) DrawTristripVertexNormalsFaceColors(device, cache, compile, strip, list, s, false);
        if (f) DrawTristripFaceNormalsFaceColors(device, cache, compile, strip, list, s, false);
        if (!v && !f) DrawTristripFaceColors(device, cache, compile, strip, list, s);
    } else {
        if (v) return DrawTristripVertexNormals(device, cache, compile, strip, list, s, false, cull);
        if (f) return DrawTristripFaceNormals(device, cache, compile, strip, list, s, false);
        return DrawTristripPlain(device, cache, compile, strip, list, s, false, cull);
    }
    // GL's current colour came from the strip's colours.
    device.shadow.color = {0, 0, 0, 0};
}

}  // namespace

extern "C" void HD_OpenGL_Draw_3D_Tristrip(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                                           const HT_Tristrip* handle) {
    OpenGLDevice& device = DeviceOf(renderer);
    HT_Tristrip* strip = const_cast<HT_Tristrip*>(handle);
    const HT_Rendition& r = *rendition;
    // No batch is drawn here: consecutive strips of the batch path stay in
    // one pending triangle batch.
    if (!strip->data) return;
    const int32_t faces = TristripFaces(*strip->data);
    if (faces < 0) return;
    if (GLExtensions().facet_normal && TristripHasFaceNormals(*strip->data, faces))
        return HD_OpenGL_Draw_3D_Tristrip_Facets(renderer, rendition, handle);

    UsePlainBackBuffer(device);
    const bool vertex_normals = TristripHasVertexNormals(*strip->data);
    const bool has_normals = vertex_normals || TristripHasFaceNormals(*strip->data, faces);
    const bool has_parameters = TristripHasParameters(*strip->data);
    device.classify_clip_planes(r);
    if (has_normals) device.classify_lights(r);
    if (has_parameters) device.classify_texture(r);
    if (TristripGivesUp(device, r, *strip->data, has_normals)) {
        device.flush_batches();
        return HD_Standard_Draw_3D_Tristrip(renderer, rendition, handle);
    }
    Set3DProjection(device, r, false);
    device.set_clip_planes(r);
    // Every way but the whole run of points walks a list: a strip given
    // without one gets the natural one now, before the cache is looked up,
    // so that the cache is keyed by the id the strip keeps from now on.
    if (strip->data->connectivity.empty() && !MakeNaturalConnectivity(strip)) return;
    HT_Tristrip_Data& d = *strip->data;
    const bool cull = r.data->mode->cull_back_faces && has_normals;
    SetTristripCulling(device, cull);

    DriverLockHold hold(Registry().lock);
    StripCache* cache = StripCacheFor(d);
    if (!cache) return;
    const TristripArrays s = ReadTristripArrays(d, faces, *cache);
    const int32_t pattern_mode = r.data->mode->pattern_mode;
    if (r.data->face->pattern != kSolidStippleIndex && (pattern_mode & 1))
        ContrastPass(device, r, strip, s, *cache, cull);
    BeginTristripStipple(device, r);

    // A textured strip ignores its colours: they do not become its material.
    const bool textured = SetTristripTexture(device, r, s.parameters && device.shadow.texture_class == kClassDrawable);
    const bool lit = has_normals && device.shadow.light_class == kClassDrawable;
    SetStripLighting(device, r, lit, !textured && (s.vertex_rgba || s.face_rgba));
    // Vertex normals when smooth shading is wanted, else the face normals;
    // a flat strip whose only normals are vertex normals is lit by them
    // rather than left undrawn.
    Normals normals = Normals::kNone;
    if (lit) {
        const bool smooth = r.data->mode->shading != 1;
        normals = s.vertex_normals && (smooth || !s.face_normals) ? Normals::kVertex : Normals::kFace;
    }
    DrawWay(device, *cache, device.use_display_lists, strip, s, textured, normals, cull);
    // A strip just batched is drawn here, with its stipple.
    EndTristripStipple(device, r);
}
