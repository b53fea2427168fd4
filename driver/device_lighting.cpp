// User clip planes, lights and the material of a rendition, loaded into GL
// only when the record's id differs from the one last loaded.
#include <GL/gl.h>

#include "gl_state_shadow.h"
#include "ht_camera.h"
#include "lighting_rules.h"
#include "opengl_device.h"

namespace {

// Exact comparison, with no tolerance: one differing component makes the colour count as new. The
// -1 that set_color_material stores as "unknown" therefore never equals a colour between 0 and 1.
bool SameColor4(const float a[4], const float b[4]) {
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3];
}

}  // namespace

// Has to run before set_clip_planes for the same rendition, which draws with planes only when the
// class stored here is kClassDrawable.
void OpenGLDevice::classify_clip_planes(const HT_Rendition& rendition) {
    shadow.clip_plane_class = ClassifyClipPlanes(rendition.data->mode->clip_planes, shadow.max_clip_planes);
}

void OpenGLDevice::set_clip_planes(const HT_Rendition& rendition) {
    const HT_Clip_Plane_Set* set = rendition.data->mode->clip_planes;
    if (shadow.clip_plane_class != kClassDrawable || !set) {
        if (shadow.clip_planes_on) disable_clip_planes();
        return;
    }
    // GL keeps the plane equations while the planes are disabled, so an id that matches the key
    // needs no reload, at most the enables in the branch below.
    if (shadow.keys[kClipPlaneKey] != set->id()) {
        flush_batches();
        if (shadow.clip_planes_on) disable_clip_planes();
        // Planes are given in the view's space: GL takes them through the
        // modelview current when they are set.
        glMatrixMode(GL_MODELVIEW);
        // `modelview` is the view without the modelling matrix, while GL's current matrix may
        // include it. Loading it for the planes and popping afterwards leaves the matrix for
        // drawing as it was.
        glPushMatrix();
        glLoadMatrixf(modelview);
        for (int32_t i = 0; i < set->count(); ++i) {
            const HT_Clip_Plane& p = set->planes[static_cast<size_t>(i)];
            // GL keeps the points where the equation gives 0 or more, so negating all four terms
            // keeps the other side. A plane (1, 0, 0, -5) is sent as (-1, 0, 0, 5) and leaves the
            // points with x <= 5.
            const GLdouble equation[4] = {-p.a, -p.b, -p.c, -p.d};
            glClipPlane(GL_CLIP_PLANE0 + i, equation);
            glEnable(GL_CLIP_PLANE0 + i);
        }
        glPopMatrix();
        shadow.clip_planes_enabled = set->count();
        shadow.clip_planes_on = true;
        shadow.keys[kClipPlaneKey] = set->id();
    } else if (!shadow.clip_planes_on) {
        flush_batches();
        for (int32_t i = 0; i < shadow.clip_planes_enabled; ++i) glEnable(GL_CLIP_PLANE0 + i);
        shadow.clip_planes_on = true;
    }
}

void OpenGLDevice::classify_lights(const HT_Rendition& rendition) {
    const HT_Light_Set* set = rendition.data->color->lights;
    if (!set || set->count() < 1) {
        shadow.light_class = kClassNone;
        return;
    }
    // A set already loaded into GL is one GL can draw, whatever class the
    // primitives in between had.
    if (shadow.keys[kLightKey] == set->id()) {
        shadow.light_class = kClassDrawable;
        return;
    }
    shadow.light_class = ClassifyLightSet(set, shadow.max_lights);
}

// Leaves lighting as it stands when there is no light set. It does not look at light_class itself,
// so the caller has to act on what classify_lights stored.
void OpenGLDevice::set_lights(const HT_Rendition& rendition) {
    const HT_Rendition_Data& r = *rendition.data;
    const HT_Light_Set* set = r.color->lights;
    if (!set) return;
    if (shadow.keys[kLightKey] == set->id()) {
        if (!shadow.lighting) {
            flush_batches();
            // disable_lighting turns off only GL_LIGHTING and keeps the count and the key, so a
            // set that is still loaded comes back without its parameters being sent again.
            for (int32_t i = 0; i < shadow.lights_enabled; ++i) glEnable(GL_LIGHT0 + i);
            glEnable(GL_LIGHTING);
            shadow.lighting = true;
        }
    } else {
        flush_batches();
        glDisable(GL_LIGHTING);
        shadow.lighting = false;
        // Goes by the old count, before it is reset: after a set of 5 lights a set of 2 disables
        // lights 0 to 4 and then enables 0 and 1. Otherwise lights 2 to 4 would go on shining.
        for (int32_t i = 0; i < shadow.lights_enabled; ++i) glDisable(GL_LIGHT0 + i);
        shadow.lights_enabled = 0;

        static const float kIdentity[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
        const float(*view)[4] = r.window->view ? r.window->view->elements : kIdentity;
        const HT_Camera* camera = r.camera;
        // A distance of 0 stands for both a missing camera and a parallel one.
        const float distance = camera && camera->perspective ? camera->distance() : 0.0f;
        const GLLightSetup setup = ComputeLightSetup(*set, view, distance);

        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        // GL multiplies light positions and spot directions by the current modelview.
        // ComputeLightSetup has already been given the view, so the identity keeps it from being
        // applied twice.
        glLoadIdentity();
        int32_t n = 0;
        for (const GLLightParameters& p : setup.lights) {
            // Lights beyond what GL offers are dropped, and n, not the size of the set, is what
            // gets enabled and recorded.
            if (n >= shadow.max_lights) break;
            const GLenum light = GL_LIGHT0 + n;
            glLightfv(light, GL_DIFFUSE, p.diffuse);
            glLightfv(light, GL_SPECULAR, p.specular);
            if (p.has_attenuation) {
                glLightf(light, GL_CONSTANT_ATTENUATION, p.attenuation[0]);
                glLightf(light, GL_LINEAR_ATTENUATION, p.attenuation[1]);
                glLightf(light, GL_QUADRATIC_ATTENUATION, p.attenuation[2]);
            }
            glLightfv(light, GL_POSITION, p.position);
            if (p.is_spot) {
                glLightfv(light, GL_SPOT_DIRECTION, p.spot_direction);
                glLightf(light, GL_SPOT_EXPONENT, p.spot_exponent);
                glLightf(light, GL_SPOT_CUTOFF, p.spot_cutoff);
            } else {
                // A light that was a spot for an earlier set shines all round.
                glLightf(light, GL_SPOT_CUTOFF, 180.0f);
            }
            ++n;
        }
        glPopMatrix();
        shadow.lights_enabled = n;
        if (!SameColor4(setup.ambient, shadow.light_model_ambient)) {
            glLightModelfv(GL_LIGHT_MODEL_AMBIENT, setup.ambient);
            for (int32_t i = 0; i < 4; ++i) shadow.light_model_ambient[i] = setup.ambient[i];
        }
        for (int32_t i = 0; i < n; ++i) glEnable(GL_LIGHT0 + i);
        glEnable(GL_LIGHTING);
        shadow.lighting = true;
        shadow.keys[kLightKey] = set->id();
    }
    // Done on both paths, since disable_lighting also switches normalizing off. Lighting needs
    // unit normals, and a scaling modelview would change their length.
    if (normalize_allowed) set_normalize(true);
}

namespace {

// Sends one material colour only when it differs from the shadow. The flush comes before the GL
// call, so that pending primitives are drawn with the material they were batched under.
void SendMaterial(OpenGLDevice& device, GLenum which, const float wanted[4], float shadowed[4]) {
    if (SameColor4(wanted, shadowed)) return;
    device.flush_batches();
    glMaterialfv(GL_FRONT_AND_BACK, which, wanted);
    for (int32_t i = 0; i < 4; ++i) shadowed[i] = wanted[i];
}

}  // namespace

void OpenGLDevice::set_material(const HT_Rendition& rendition) {
    const HT_Rendition_Data& r = *rendition.data;
    const HT_Material* material = r.color->material;
    if (!material) return;
    // Under colour material the ambient and diffuse follow the colours
    // drawn: they are not sent, and stay unknown to the shadow.
    const bool tracked = shadow.color_material;
    // Comes before the id check because the drawing colour can change while the material stays the
    // same. A drawing colour of (255, 51, 0, 255) becomes (1.0, 0.2, 0.0, 1.0).
    if (material->kind == 1 && !tracked) {
        const HT_RGB32 c = r.color->drawing;
        const float drawing[4] = {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
        SendMaterial(*this, GL_DIFFUSE, drawing, shadow.material_diffuse);
        SendMaterial(*this, GL_AMBIENT, drawing, shadow.material_ambient);
    }
    // set_color_material sets this key to 0 each time it switches, which forces the full load
    // below once the ambient and diffuse are no longer known.
    if (shadow.keys[kMaterialKey] == material->id()) return;
    flush_batches();
    const MaterialColors colors = MaterialColorsOf(*material);
    if (colors.has_diffuse && !tracked) SendMaterial(*this, GL_DIFFUSE, colors.diffuse, shadow.material_diffuse);
    if (colors.has_ambient && !tracked) SendMaterial(*this, GL_AMBIENT, colors.ambient, shadow.material_ambient);
    if (colors.has_specular) SendMaterial(*this, GL_SPECULAR, colors.specular, shadow.material_specular);
    // The shadow holds the material's own value, not the one GLShininess returns, so both sides of
    // the comparison are on the same scale. The flush above covers this direct GL call.
    if (colors.shininess != shadow.material_shininess) {
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, GLShininess(colors.shininess));
        shadow.material_shininess = colors.shininess;
    }
    if (colors.has_emission) SendMaterial(*this, GL_EMISSION, colors.emission, shadow.material_emission);
    shadow.keys[kMaterialKey] = material->id();
}
