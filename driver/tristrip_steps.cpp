/*
 * Answers what a tristrip's data holds and whether GL can draw it, and sets the culling, texture,
 * contrast and stipple state around the drawing. The tests come first, and TristripGivesUp reads
 * classes the device must have worked out already. The setters keep GL and the device's shadow in
 * step and draw pending batches before changes that would affect them. BeginTristripStipple and
 * EndTristripStipple belong together around a draw.
 */
#include "tristrip_steps.h"

#include <windows.h>
#include <GL/gl.h>

#include "counted_helpers.h"
#include "face_passes.h"
#include "opengl_device.h"
#include "tristrip_connectivity.h"

namespace {
// Patterns 0 to 72 are drawn here; 73 and up, like negative ones, go to the fallback.
constexpr int32_t kFirstFallbackPattern = 73;
}

int32_t TristripFaces(const HT_Tristrip_Data& d) {
    const int32_t n = d.point_count();
    if (n < 3) return -1;
    // Without a list each point after the second closes a face: 5 points make 3.
    if (d.connectivity.empty()) return n - 2;
    return TristripFaceCount(d.connectivity, n);
}

bool TristripHasFaceNormals(const HT_Tristrip_Data& d, int32_t faces) {
    return faces > 0 && d.face_normals.size() >= static_cast<size_t>(faces);
}

bool TristripHasVertexNormals(const HT_Tristrip_Data& d) {
    return d.vertex_normals.size() == static_cast<size_t>(d.point_count());
}

bool TristripHasParameters(const HT_Tristrip_Data& d) { return !d.vertex_parameters.empty(); }

// Lights count only when normals are used, and the texture class is read only when there are
// parameters, so a caller may leave out the classifications it does not need.
bool TristripGivesUp(const OpenGLDevice& device, const HT_Rendition& r, const HT_Tristrip_Data& d, bool normals) {
    const int32_t pattern = r.data->face->pattern;
    if (pattern < 0 || pattern >= kFirstFallbackPattern) return true;
    if (device.shadow.clip_plane_class == kClassGiveUp) return true;
    if (normals && device.shadow.light_class == kClassGiveUp) return true;
    if (!TristripHasParameters(d)) return false;
    if (d.vertex_parameters.size() != 3 * static_cast<size_t>(d.point_count())) return true;
    return device.shadow.texture_class == kClassGiveUp;
}

void SetTristripCulling(OpenGLDevice& device, bool on) {
    // Batched faces must be drawn before the culled side changes. With culling off the side does
    // not matter and is left alone.
    if (on && device.shadow.cull_face_mode != GL_BACK) {
        device.flush_batches();
        device.shadow.cull_face_mode = GL_BACK;
        glCullFace(GL_BACK);
    }
    device.set_cull_face(on);
}

bool SetTristripTexture(OpenGLDevice& device, const HT_Rendition& r, bool textured) {
    // A bind that fails ends untextured just like no request, so callers must go by the result and
    // not by what they asked for.
    if (textured && device.bind_texture(r)) {
        device.flush_batches();
        return true;
    }
    device.set_texture_2d(false);
    return false;
}

void SetTristripContrastState(OpenGLDevice& device, const HT_Rendition& r) {
    device.flush_batches();
    if (device.shadow.lighting) device.disable_lighting();
    device.set_texture_2d(false);
    device.set_color(RenditionContrastColor(r));
    EnsurePolygonStipple(device, kSolidStippleIndex);
    device.ensure_shade_model(GL_FLAT);
}

void BeginTristripStipple(OpenGLDevice& device, const HT_Rendition& r) {
    const int32_t pattern = r.data->face->pattern;
    // The complement cannot clash with a plain pattern: 0 to 72 become -1 to -73, so 5 is passed
    // as -6.
    EnsurePolygonStipple(device, (r.data->mode->pattern_mode & 2) ? ~pattern : pattern);
    if (pattern == kSolidStippleIndex) return;
    device.flush_batches();
    glEnable(GL_POLYGON_STIPPLE);
}

void EndTristripStipple(OpenGLDevice& device, const HT_Rendition& r) {
    // Tests the same pattern as the begin step, so both must get the same rendition.
    if (r.data->face->pattern == kSolidStippleIndex) return;
    device.flush_batches();
    glDisable(GL_POLYGON_STIPPLE);
}
