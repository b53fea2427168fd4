// The device's shadowed setters: each draws the pending batches before
// GL's state changes (the scissor excepted), makes the GL call and keeps
// the shadow equal to what GL holds.
#include <GL/gl.h>

#include "gl_extension_table.h"
#include "opengl_device.h"
#include "primitive_batch.h"

// Makes this the batch that flush_triangle_batch draws and points it back at the device. A batch
// held before is replaced without being drawn, so flush it first if its triangles are still
// wanted; null just clears the pointer.
void OpenGLDevice::set_triangle_batch(PrimitiveBatch* batch) {
    triangle_batch = batch;
    if (batch) batch->device = this;
}

void OpenGLDevice::set_line_batch(PrimitiveBatch* batch) {
    line_batch = batch;
    if (batch) batch->device = this;
}

void OpenGLDevice::flush_line_batch() {
    PrimitiveBatch* batch = line_batch;
    if (!batch) return;
    // Cleared first: drawing the batch may come back here.
    line_batch = nullptr;
    batch->Flush();
}

void OpenGLDevice::flush_triangle_batch() {
    PrimitiveBatch* batch = triangle_batch;
    if (!batch) return;
    // Cleared before Flush, as for lines: a setter called while the batch draws flushes again, and
    // with the pointer still set that would recurse without end.
    triangle_batch = nullptr;
    batch->Flush();
}

void OpenGLDevice::set_color(HT_RGB32 c) {
    // A colour of 0 is never taken as known: whatever changed GL's colour
    // behind the shadow (a colour array) stored 0.
    if (SameColor(c, shadow.color) && !IsZeroColor(c)) return;
    // Pending vertices without colours of their own take GL's current colour when they are drawn,
    // so they have to go out before it changes.
    flush_batches();
    shadow.color = c;
    glColor4ub(c.r, c.g, c.b, c.a);
}

// Does not flush: a caller with batches pending under the old rectangle has to draw them first, as
// set_3d_projection does.
void OpenGLDevice::set_scissor(const HT_Int_Rectangle& r) {
    if (!shadow.scissor_test) {
        glEnable(GL_SCISSOR_TEST);
        shadow.scissor_test = true;
    }
    int32_t* s = shadow.scissor;
    if (s[0] == r.left && s[1] == r.right && s[2] == r.bottom && s[3] == r.top) return;
    s[0] = r.left, s[1] = r.right, s[2] = r.bottom, s[3] = r.top;
    // Both edges belong to the rectangle, while GL wants a corner and a size: left 10 and right 19
    // give a width of 10. A right edge of 9 gives a width of 0, which clips everything away.
    glScissor(r.left, r.bottom, r.right - r.left + 1, r.top - r.bottom + 1);
}

void OpenGLDevice::set_polygon_stipple(const int32_t& index) {
    const uint8_t* mask = SelectStippleMask(index, stipple_masks, complemented_stipple_masks);
    if (!mask) return;  // no such pattern: GL keeps the mask it has
    flush_batches();
    shadow.polygon_stipple = index;
    glPolygonStipple(mask);
}

// Sends the mode even when it is unchanged, and so always ends the current batch.
// ensure_shade_model is the variant that compares first.
void OpenGLDevice::set_shade_model(uint32_t mode) {
    flush_batches();
    shadow.shade_model = mode;
    glShadeModel(mode);
}

void OpenGLDevice::set_line_width(const int32_t& width) {
    flush_batches();
    // GL refuses a width of 0 or less and keeps its old one: 1 pixel.
    const int32_t sent = width < 1 ? 1 : width;
    shadow.line_width = sent;
    glLineWidth(static_cast<GLfloat>(sent));
}

void OpenGLDevice::ensure_line_width(int32_t width) {
    // Clamped before the comparison because the shadow holds the clamped width. A request for 0
    // with 1 already set would otherwise differ every time and flush for nothing.
    const int32_t wanted = width < 1 ? 1 : width;
    if (shadow.line_width != wanted) set_line_width(wanted);
}

void OpenGLDevice::set_line_stipple(const int32_t& style) {
    // The style indexes line_stipples directly, so one outside the table is ignored and GL keeps
    // its pattern. Only the pattern is set here; GL_LINE_STIPPLE is not enabled.
    if (style < 0 || style >= kLineStippleCount) return;
    flush_batches();
    shadow.line_stipple = style;
    const LineStipple& entry = line_stipples[style];
    glLineStipple(entry.factor, entry.pattern);
}

// Tests the shadow before each call because these helpers flush even when nothing changes. With
// the arrays already right, the current batch can go on growing.
void OpenGLDevice::use_plain_vertex_array() {
    if (shadow.color_array) disable_color_array();
    if (shadow.normal_array) disable_normal_array();
    if (!shadow.vertex_array) enable_vertex_array();
}

// Leaves the single lights, their count and their key alone, so that set_lights can switch the
// same set back on cheaply.
void OpenGLDevice::disable_lighting() {
    flush_batches();
    shadow.lighting = false;
    glDisable(GL_LIGHTING);
    if (shadow.normalize) {
        flush_batches();
        shadow.normalize = false;
        glDisable(GL_NORMALIZE);
    }
    set_color_material(false);
}

void OpenGLDevice::set_color_material(bool on) {
    if (shadow.color_material == on) return;
    flush_batches();
    shadow.color_material = on;
    // While it is on, the colours drawn become GL's ambient and diffuse
    // material: the shadow no longer knows them, and the next material is
    // sent whatever the shadow held.
    for (int32_t i = 0; i < 4; ++i) shadow.material_ambient[i] = shadow.material_diffuse[i] = -1;
    // The two resets work together: the 0 key gets set_material past its early return, and the -1
    // colours get SendMaterial past its comparison.
    shadow.keys[kMaterialKey] = 0;
    if (!on) {
        glDisable(GL_COLOR_MATERIAL);
        return;
    }
    // Comes before the enable, since GL starts copying the current colour into the tracked
    // material as soon as tracking is on. In the other order it could go to whatever was tracked
    // before.
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
}

namespace {

// One shadowed capability: flushes, records and switches when it differs.
void Switch(OpenGLDevice& device, bool& flag, GLenum capability, bool on) {
    if (flag == on) return;
    // Flushes while flag and GL still hold the old state the batch was collected under. The flag
    // is written afterwards, so it matches the GL call below even if drawing the batch changed it.
    device.flush_batches();
    flag = on;
    if (on) {
        glEnable(capability);
    } else {
        glDisable(capability);
    }
}

}  // namespace

void OpenGLDevice::set_depth_test(bool on) {
    // The shadow keeps this one as a number, not a bool, and any value but 0 counts as on; that is
    // why it does not go through Switch.
    if ((shadow.depth_test != 0) == on) return;
    flush_batches();
    shadow.depth_test = on ? 1 : 0;
    if (on) {
        glEnable(GL_DEPTH_TEST);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
}

// The mask also governs glClear: while writes are off, a clear leaves the depth buffer as it is.
void OpenGLDevice::set_depth_writes(bool on) {
    if (shadow.depth_writes == on) return;
    flush_batches();
    shadow.depth_writes = on;
    glDepthMask(on ? GL_TRUE : GL_FALSE);
}

void OpenGLDevice::set_blending(bool on) { Switch(*this, shadow.blending, GL_BLEND, on); }

// One flag covers points and lines, so the two are always switched together. GL smooths through
// alpha, so the effect also needs blending, which is set separately.
void OpenGLDevice::set_smoothing(bool on) {
    if (shadow.smoothing == on) return;
    flush_batches();
    shadow.smoothing = on;
    if (on) {
        glEnable(GL_POINT_SMOOTH);
        glEnable(GL_LINE_SMOOTH);
    } else {
        glDisable(GL_POINT_SMOOTH);
        glDisable(GL_LINE_SMOOTH);
    }
}

// Units of 0 only switch the offset off; the last units stay in GL and in the shadow. In the
// sequence 2, 0, 2 the second 2 therefore needs just the enable, not another glPolygonOffset.
void OpenGLDevice::set_polygon_offset(int32_t units) {
    if (units == 0) {
        Switch(*this, shadow.polygon_offset, GL_POLYGON_OFFSET_FILL, false);
        return;
    }
    Switch(*this, shadow.polygon_offset, GL_POLYGON_OFFSET_FILL, true);
    if (shadow.polygon_offset_units != units) {
        flush_batches();
        shadow.polygon_offset_units = units;
        glPolygonOffset(1.0f, static_cast<GLfloat>(units));
    }
}

void OpenGLDevice::set_stencil_test(bool on) { Switch(*this, shadow.stencil_test, GL_STENCIL_TEST, on); }

void OpenGLDevice::set_cull_face(bool on) { Switch(*this, shadow.cull_face, GL_CULL_FACE, on); }

void OpenGLDevice::set_texture_2d(bool on) { Switch(*this, shadow.texture_2d, GL_TEXTURE_2D, on); }

void OpenGLDevice::set_normalize(bool on) { Switch(*this, shadow.normalize, GL_NORMALIZE, on); }

void OpenGLDevice::set_draw_buffer_back() {
    // In stereo toggle_stereo_eye chooses the buffer, and GL_BACK would draw into both eyes. The
    // toggle also clears the flag, so the first call after stereo selects GL_BACK again.
    if (stereo_drawing || shadow.draw_buffer_back) return;
    flush_batches();
    shadow.draw_buffer_back = true;
    glDrawBuffer(GL_BACK);
}

namespace {

// One shadowed client array: records and switches when it differs.
void SwitchArray(bool& flag, GLenum array, bool on) {
    if (flag == on) return;
    flag = on;
    if (on) {
        glEnableClientState(array);
    } else {
        glDisableClientState(array);
    }
}

}  // namespace

void OpenGLDevice::enable_vertex_array() {
    flush_batches();
    SwitchArray(shadow.vertex_array, GL_VERTEX_ARRAY, true);
}

void OpenGLDevice::disable_vertex_array() { SwitchArray(shadow.vertex_array, GL_VERTEX_ARRAY, false); }

void OpenGLDevice::enable_normal_array() { SwitchArray(shadow.normal_array, GL_NORMAL_ARRAY, true); }

void OpenGLDevice::disable_normal_array() {
    flush_batches();
    SwitchArray(shadow.normal_array, GL_NORMAL_ARRAY, false);
}

void OpenGLDevice::enable_color_array() { SwitchArray(shadow.color_array, GL_COLOR_ARRAY, true); }

void OpenGLDevice::disable_color_array() {
    flush_batches();
    SwitchArray(shadow.color_array, GL_COLOR_ARRAY, false);
}

void OpenGLDevice::enable_texcoord_array() { SwitchArray(shadow.texcoord_array, GL_TEXTURE_COORD_ARRAY, true); }

void OpenGLDevice::disable_texcoord_array() { SwitchArray(shadow.texcoord_array, GL_TEXTURE_COORD_ARRAY, false); }

void OpenGLDevice::set_front_face(uint32_t mode) {
    flush_batches();
    shadow.front_face = mode;
    glFrontFace(mode);
    // Remembers the last winding other than the one for facets, so that it is still known after
    // facets have been drawn.
    if (mode != kFacetFrontFace) shadow.ordinary_front_face = mode;
}

void OpenGLDevice::ensure_front_face(uint32_t mode) {
    if (shadow.front_face != mode) set_front_face(mode);
}

void OpenGLDevice::ensure_shade_model(uint32_t mode) {
    if (shadow.shade_model != mode) set_shade_model(mode);
}

// Relies on the matrices set_stereo_projection stored, index 0 for the left eye and 1 for the
// right. The modelview and the draw buffer change together, so that each eye's view lands in its
// own buffer.
void OpenGLDevice::toggle_stereo_eye() {
    current_eye_left = !current_eye_left;
    glMatrixMode(GL_MODELVIEW);
    if (current_eye_left) {
        glLoadMatrixf(eye_modelviews[0]);
        glDrawBuffer(GL_BACK_LEFT);
    } else {
        glLoadMatrixf(eye_modelviews[1]);
        glDrawBuffer(GL_BACK_RIGHT);
    }
    // GL draws into one eye's buffer now, not GL_BACK.
    shadow.draw_buffer_back = false;
}

namespace {
constexpr GLenum kFacetNormalArrayState = 0x85D1;
constexpr GLenum kFacetColorArrayState = 0x85D2;
}  // namespace

// The facet array flags live in GLExtensions(), not in a device's shadow. With no device at hand
// these four functions cannot flush, so that is left to the caller.
void EnableFacetNormalArray() {
    GLExtensionState& ext = GLExtensions();
    if (ext.facet_normal_array_on) return;
    ext.facet_normal_array_on = true;
    glEnableClientState(kFacetNormalArrayState);
}

void DisableFacetNormalArray() {
    GLExtensionState& ext = GLExtensions();
    if (!ext.facet_normal_array_on) return;
    ext.facet_normal_array_on = false;
    glDisableClientState(kFacetNormalArrayState);
}

void EnableFacetColorArray() {
    GLExtensionState& ext = GLExtensions();
    if (ext.facet_color_array_on) return;
    ext.facet_color_array_on = true;
    glEnableClientState(kFacetColorArrayState);
}

void DisableFacetColorArray() {
    GLExtensionState& ext = GLExtensions();
    if (!ext.facet_color_array_on) return;
    ext.facet_color_array_on = false;
    glDisableClientState(kFacetColorArrayState);
}
