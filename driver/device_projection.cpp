// The 3D projection of a rendition's camera and window, and the eye set-up
// of stereo drawing.
#include <GL/gl.h>
#include <cmath>

#include "counted_helpers.h"
#include "ht_camera.h"
#include "opengl_device.h"
#include "projection_math.h"

namespace {

// Without a camera only the viewport, the window size and the handedness are filled in here; the
// camera fields stay as ProjectionInput leaves them.
ProjectionInput ProjectionInputOf(const HT_Rendition_Data& r, int32_t window_width, int32_t window_height) {
    ProjectionInput in;
    const HT_Window_Record& w = *r.window;
    if (const HT_Camera* c = r.camera) {
        in.perspective = c->perspective;
        in.stretch = c->stretch;
        in.near_factor = c->near_factor;
        in.field_width = c->field_width;
        in.field_height = c->field_height;
        in.depth_factor = c->depth_factor;
        in.distance = c->distance();
    }
    in.viewport[0] = w.viewport_x0;
    in.viewport[1] = w.viewport_x1;
    in.viewport[2] = w.viewport_y0;
    in.viewport[3] = w.viewport_y1;
    in.window_width = window_width;
    in.window_height = window_height;
    in.handedness = w.handedness;
    return in;
}

const float* ViewElements(const HT_Window_Record& w) {
    static const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    return w.view ? &w.view->elements[0][0] : kIdentity;
}

// The modelling matrix when there is one that is not the identity.
const float* ModellingElements(const HT_Window_Record& w) {
    // A null result covers both no matrix and the identity, so callers skip the multiplication in
    // either case.
    if (!w.modelling) return nullptr;
    const float* m = &w.modelling->elements[0][0];
    return IsIdentity(m) ? nullptr : m;
}

}  // namespace

// Loads the scissor, depth test, viewport, projection and modelview for one rendition. The flush
// has to come first: set_scissor does not flush, and the matrices are sent directly, so pending
// batches would otherwise be drawn with the new view.
void OpenGLDevice::set_3d_projection(const HT_Rendition& rendition, bool with_depth, bool facet_front_face) {
    const HT_Rendition_Data& r = *rendition.data;
    const HT_Window_Record& w = *r.window;
    flush_batches();
    set_scissor({w.clip_left, w.clip_right, w.clip_bottom, w.clip_top});
    set_common_state(rendition);
    set_depth_test(with_depth && w.depth_buffering);

    const ProjectionInput in = ProjectionInputOf(r, window_width, window_height);
    const ProjectionResult projection = ComputeProjection(in);
    glViewport(projection.viewport[0], projection.viewport[1], projection.viewport[2], projection.viewport[3]);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(projection.matrix);

    // The member keeps the view alone, because set_clip_planes loads it to place its planes. The
    // product with the modelling matrix goes into `loaded`, which is what GL draws with.
    ComputeModelview(ViewElements(w), in.perspective, in.distance, modelview);
    float loaded[16];
    const float* modelling = ModellingElements(w);
    if (modelling) {
        MultiplyMatrices(modelview, modelling, loaded);
    } else {
        for (int32_t i = 0; i < 16; ++i) loaded[i] = modelview[i];
    }

    if (facet_front_face) {
        ensure_front_face(kFacetFrontFace);
    } else {
        // A modelling matrix can mirror the model and so reverse the winding of its faces, which
        // is why the combined matrix is passed when there is one.
        ensure_front_face(FrontFaceFor(modelling ? loaded : nullptr, w.handedness));
    }

    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(loaded);
    // A projection set without depth is recorded as 0, so it is not taken for the window's full 3D
    // projection later.
    shadow.keys[kProjectionKey] = with_depth ? w.id() : 0;
}

// Same view and modelling product as set_3d_projection, but written to `out` without touching GL
// or the `modelview` member. That lets both eyes be computed while one of them is loaded.
void OpenGLDevice::compute_eye_modelview(const HT_Rendition& eye, float out[16]) const {
    const HT_Rendition_Data& r = *eye.data;
    const HT_Window_Record& w = *r.window;
    const bool perspective = r.camera ? r.camera->perspective : true;
    const float distance = r.camera ? r.camera->distance() : 0.0f;
    float view[16];
    ComputeModelview(ViewElements(w), perspective, distance, view);
    if (const float* modelling = ModellingElements(w)) {
        MultiplyMatrices(view, modelling, out);
    } else {
        for (int32_t i = 0; i < 16; ++i) out[i] = view[i];
    }
}

// Gives each eye a copy of the rendition with its own camera. Call it before
// set_stereo_projection, which stores the window id that the check below compares with. Without a
// camera the eyes stay plain copies.
void OpenGLDevice::prepare_stereo_eyes(const HT_Rendition& rendition) {
    for (HT_Rendition*& eye : eye_renditions) {
        if (!eye) eye = new HT_Rendition(rendition);
        if (eye) *eye = rendition;
    }
    stereo_rendition_id = rendition.data->id();
    const HT_Window_Record& w = *rendition.data->window;
    const HT_Camera* camera = rendition.data->camera;
    if (!camera) return;

    // The eye cameras are kept from primitive to primitive and made again only when another
    // window's projection was last recorded or one of them is missing.
    if (shadow.keys[kProjectionKey] != w.id() || !eye_cameras[0] || !eye_cameras[1]) {
        const float d = camera->distance();
        const float s = w.stereo_separation * camera->field_width * 0.08f;
        const float k = 1.0f - w.stereo_parallax;
        // With a separation of 1, a field width of 10 and a distance of 8, s is 0.8 and the angle
        // about 5.7 degrees. A parallax of 0.25 makes k 0.75, so the left eye turns by -5.7
        // degrees and dollies by +0.6, the right eye the reverse.
        const float theta_degrees = static_cast<float>(std::atan2(s, d) * 180.0 / 3.14159265358979323846);
        for (int32_t e = 0; e < 2; ++e) {
            // Works on a copy, so the rendition's own camera keeps its angle and position. If the
            // copy fails, the eye keeps the camera it had.
            HT_Camera* eye_camera = static_cast<HT_Camera*>(camera->copy());
            if (!eye_camera) continue;
            const float sign = e == 0 ? -1.0f : 1.0f;
            eye_camera->set_obliquity(camera->oblique_x + sign * theta_degrees, camera->oblique_y);
            eye_camera->dolly(-sign * k * s, 0, 0);
            if (eye_cameras[e]) eye_cameras[e]->release();
            eye_cameras[e] = eye_camera;
        }
    }
    // The eye renditions were made R again above: each takes its eye's
    // camera, whether made now or kept from the last primitive.
    for (int32_t e = 0; e < 2; ++e) {
        HT_Rendition* eye = eye_renditions[e];
        if (!eye || !eye_cameras[e]) continue;
        eye->set_view(eye_cameras[e]);
        // No antialiasing in stereo.
        if (eye->data->mode->flags != 0) {
            // The data record is made writable before the mode inside it, since the mode is
            // reached through it. Eyes whose flags are already 0 skip this and keep their records.
            HT_Rendition_Data* data = HT_Make_Writable(eye->data);
            if (data && HT_Make_Writable(data->mode)) data->mode->flags = 0;
        }
    }
}

// Loads the current eye's projection and stores the modelviews of both, so that toggle_stereo_eye
// can change eyes by loading a matrix alone.
void OpenGLDevice::set_stereo_projection(const HT_Rendition& rendition, bool facet_front_face) {
    HT_Rendition* current = eye_renditions[current_eye_left ? 0 : 1];
    set_3d_projection(current ? *current : rendition, true, facet_front_face);
    if (eye_renditions[0]) compute_eye_modelview(*eye_renditions[0], eye_modelviews[0]);
    if (eye_renditions[1]) compute_eye_modelview(*eye_renditions[1], eye_modelviews[1]);
    // Replaces the key set_3d_projection stored for the eye's window with that of the original
    // rendition, the one prepare_stereo_eyes tests.
    shadow.keys[kProjectionKey] = rendition.data->window->id();
}
