#include "clear_actions.h"

#include <GL/gl.h>

#include "opengl_device.h"

namespace {

HT_Int_Rectangle ClipRectangle(const HT_Window_Record& w) {
    return {w.clip_left, w.clip_right, w.clip_bottom, w.clip_top};
}

}  // namespace

extern "C" {

// The background colour over the clip rectangle: cleared, or painted as a
// rectangle through the stencil clip when the window has a complex region.
void HD_OpenGL_Clear_Window(const HT_Renderer_Data* renderer, const HT_Rendition* rendition) {
    OpenGLDevice& device = DeviceOf(renderer);
    const HT_Window_Record& w = *rendition->data->window;
    const HT_RGB32 background = rendition->data->color->background;
    // What was queued before the clear is drawn before it, not over it.
    device.flush_batches();
    device.set_scissor(ClipRectangle(w));
    device.set_draw_buffer_back();
    if (!w.clip_region) {
        glClearColor(background.r / 255.0f, background.g / 255.0f, background.b / 255.0f, background.a / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    device.ensure_shade_model(GL_FLAT);
    device.set_2d_projection(*rendition, false);
    device.set_color(background);
    if (device.shadow.polygon_stipple != kSolidStippleIndex) device.set_polygon_stipple(kSolidStippleIndex);
    glRecti(w.clip_left, w.clip_bottom, w.clip_right + 1, w.clip_top + 1);
    device.shadow.keys[kProjectionKey] = 0;
}

// The depth buffer over the clip rectangle (not limited by a complex
// region). GL clears depth only while depth writes are on: they are turned
// on for the clear when the host has them off.
void HD_OpenGL_Clear_Z_Rectangle(const HT_Renderer_Data* renderer, const HT_Rendition* rendition) {
    OpenGLDevice& device = DeviceOf(renderer);
    device.flush_batches();
    device.set_scissor(ClipRectangle(*rendition->data->window));
    if (!device.shadow.depth_writes) glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    if (!device.shadow.depth_writes) glDepthMask(GL_FALSE);
}
}

void InstallClearActions(HT_Renderer_Data& r) {
    r.action_at(1700).set(&r, reinterpret_cast<HT_Action_Function>(&HD_OpenGL_Clear_Window), 0);
    r.action_at(1716).set(&r, reinterpret_cast<HT_Action_Function>(&HD_OpenGL_Clear_Z_Rectangle), 0);
}
