// The initial GL state of a new context, the state every primitive sets
// first (stencil clip region, antialiasing, polygon offset) and the 2D
// projection.
#include <GL/gl.h>

#include "heidi_global.h"
#include "ht_geometry.h"
#include "opengl_device.h"

void OpenGLDevice::load_stipples() {
    BuildLineStipples(line_stipples);
    BuildStippleMasks(HEIDI.face_patterns, stipple_masks, complemented_stipple_masks);
}

// Needs the device's context current on the calling thread. GL and the shadow are set side by
// side, because later setters and tests rely on the shadow to tell what GL holds.
void OpenGLDevice::init_gl_state() {
    GLint limit = 0;
    glGetIntegerv(GL_MAX_CLIP_PLANES, &limit);
    shadow.max_clip_planes = limit;
    // Reset so that a failed query leaves 0 rather than the clip plane count as the light limit.
    limit = 0;
    glGetIntegerv(GL_MAX_LIGHTS, &limit);
    shadow.max_lights = limit;
    load_stipples();

    glClearColor(0, 0, 0, 0);
    glClearStencil(0);
    glClearDepth(1.0);
    // Only bit 0 of the stencil is used: 1 inside the clip region, 0 outside. With the test on,
    // drawing passes where the bit is 1 and leaves the stencil unchanged.
    glStencilMask(1);
    glStencilFunc(GL_EQUAL, 1, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    // Each switch below is made in GL whatever the shadow holds, so the two
    // agree from here on.
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_SCISSOR_TEST);
    shadow.scissor_test = true;
    glDisable(GL_STENCIL_TEST);
    shadow.stencil_test = false;
    glDisable(GL_NORMALIZE);
    shadow.normalize = false;
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_POLYGON_OFFSET_FILL);
    shadow.polygon_offset = false;
    glPolygonOffset(1.0f, 0.0f);
    shadow.polygon_offset_units = 0;
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_DEPTH_TEST);
    shadow.depth_test = 0;
    glDepthMask(GL_TRUE);
    shadow.depth_writes = true;
    glAlphaFunc(GL_ALWAYS, 0.0f);
    shadow.alpha_function = GL_ALWAYS;
    shadow.alpha_reference = 0.0f;
    glEnable(GL_ALPHA_TEST);
    glDisable(GL_ALPHA_TEST);
    shadow.alpha_test = false;
    set_front_face(GL_CCW);
    glCullFace(GL_BACK);
    shadow.cull_face_mode = GL_BACK;
    glEnable(GL_CULL_FACE);
    glDisable(GL_CULL_FACE);
    shadow.cull_face = false;
    set_shade_model(GL_FLAT);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_POINT_SMOOTH);
    glDisable(GL_LINE_SMOOTH);
    shadow.smoothing = false;
    glDisable(GL_BLEND);
    shadow.blending = false;
    set_line_width(1);
    set_line_stipple(0);
    glDisable(GL_LINE_STIPPLE);
    set_polygon_stipple(kSolidStippleIndex);
    glDisable(GL_POLYGON_STIPPLE);
    disable_clip_planes();
    glDisable(GL_COLOR_MATERIAL);
    shadow.color_material = false;
    disable_lighting();
    glFlush();
    GdiFlush();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Rows of pixel data are taken as tightly packed: an RGB row of 5 pixels is 15 bytes, where
    // GL's default alignment of 4 would expect 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // GL's default minifying filter needs mipmaps, and a texture without them would count as
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glDisable(GL_TEXTURE_2D);
    shadow.texture_2d = false;
    shadow.draw_buffer_back = true;
    gl_state_ready = true;
}

// Queued primitives are flushed first, so they are still cut by the planes they were queued under.
// The count in clip_planes_enabled is kept; only clip_planes_on is cleared.
void OpenGLDevice::disable_clip_planes() {
    flush_batches();
    for (int32_t i = 0; i < shadow.clip_planes_enabled; ++i) glDisable(GL_CLIP_PLANE0 + i);
    shadow.clip_planes_on = false;
}

void OpenGLDevice::set_common_state(const HT_Rendition& rendition) {
    const HT_Rendition_Data& r = *rendition.data;
    const HT_Contour_Set_Data* region = r.window->clip_region;
    if (region) {
        // The stencil is redrawn only for a region with another id. Turning the test off below
        // leaves the key alone, so coming back to the same region just turns the test on again.
        if (!shadow.stencil_test || shadow.keys[kStencilClipKey] != region->id()) set_stencil_clip(rendition);
    } else {
        set_stencil_test(false);
    }

    // GL smoothing puts edge coverage into alpha, which shows only with blending on. Antialiasing
    // therefore forces blending, whatever the alpha_blending option says.
    if (r.mode->flags & HT_MODE_ANTIALIAS) {
        set_blending(true);
        set_smoothing(true);
    } else {
        set_blending(current_options().alpha_blending);
        set_smoothing(false);
    }

    set_polygon_offset(r.face->depth_offset);
}

void OpenGLDevice::set_stencil_clip(const HT_Rendition& rendition) {
    // The test must be on before the region is rendered: GL does not write the stencil from drawn
    // primitives while it is off.
    set_stencil_test(true);
    const HT_Contour_Set_Data* region = rendition.data->window->clip_region;
    if (region && shadow.keys[kStencilClipKey] != region->id()) {
        render_clip_region(rendition);
        shadow.keys[kStencilClipKey] = region->id();
    }
}

// Draws the region's triangles into the stencil alone, as 1 on a cleared 0, then restores the
// masks and the stencil test. Depth test, culling, lighting and the vertex arrays stay off, so the
// next primitive has to set what it needs.
void OpenGLDevice::render_clip_region(const HT_Rendition& rendition) {
    HT_Contour_Set_Data* region = rendition.data->window->clip_region;
    if (!region) return;
    // Held until the end, so the region stays alive through the flush and the triangulation.
    region->retain();
    flush_batches();

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one pixel with the origin at the bottom left, so the region's window coordinates
    // are used as they are.
    glOrtho(0, window_width, 0, window_height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The matrices no longer hold the last 3D projection: the next
    // primitive loads its own.
    shadow.keys[kProjectionKey] = 0;

    glClear(GL_STENCIL_BUFFER_BIT);
    glStencilFunc(GL_ALWAYS, 1, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glColorMask(0, 0, 0, 0);
    // Set directly in GL, not in the shadow, which keeps the host's setting for the restore below.
    glDepthMask(GL_FALSE);
    // A failed depth test would keep the old stencil value, and culling would drop triangles of
    // one winding; either would leave holes in the region.
    set_depth_test(false);
    set_cull_face(false);
    // User clip planes would cut the region's triangles: they come back
    // with the next 3D primitive's clip planes.
    if (shadow.clip_planes_on) disable_clip_planes();
    if (shadow.lighting) disable_lighting();
    disable_texcoord_array();
    disable_normal_array();
    disable_color_array();
    disable_vertex_array();

    const std::vector<int32_t> triangles = region->triangulate();
    const int32_t point_count = static_cast<int32_t>(region->points.size());
    glBegin(GL_TRIANGLES);
    for (int32_t index : triangles) {
        // Indices outside the point list are skipped, so nothing is read beyond it.
        if (index < 0 || index >= point_count) continue;
        const HT_Point& p = region->points[static_cast<size_t>(index)];
        const GLfloat v[3] = {p.x, p.y, 0.0f};
        glVertex3fv(v);
    }
    glEnd();

    glColorMask(1, 1, 1, 1);
    // Depth writes as the shadow has them: the host may have turned them off.
    glDepthMask(shadow.depth_writes ? GL_TRUE : GL_FALSE);
    glStencilFunc(GL_EQUAL, 1, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    region->release();
}

void OpenGLDevice::set_2d_projection(const HT_Rendition& rendition, bool with_depth) {
    // Comes first because it may render the clip region, which loads its own matrices and changes
    // the depth test; the steps below then set the 2D values over them.
    set_common_state(rendition);
    set_cull_face(false);
    if (shadow.lighting) disable_lighting();
    set_texture_2d(false);
    set_draw_buffer_back();
    glViewport(0, 0, window_width, window_height);

    GLfloat m[16] = {};
    // Maps window pixels to GL's -1 to 1 range: with a width of 800, m[0] is 0.0025, so x = 0 goes
    // to -1, 400 to 0 and 800 to 1.
    m[0] = 2.0f / static_cast<GLfloat>(window_width);
    m[5] = 2.0f / static_cast<GLfloat>(window_height);
    m[12] = -1;
    m[13] = -1;
    m[15] = 1;
    const bool depth = with_depth && rendition.data->window->depth_buffering;
    if (depth) {
        set_depth_test(true);
        // Depth is mapped the same way: z = 0 goes to -1 and z = depth_scale to 1. Without depth,
        // m[10] and m[14] stay 0 and z has no effect.
        m[10] = static_cast<GLfloat>(2.0 / shadow.depth_scale);
        m[14] = -1;
    } else {
        set_depth_test(false);
    }
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(m);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    flush_batches();
    if (shadow.clip_planes_on) disable_clip_planes();
    // With depth asked for, the key is the window id negated in 32 bits (id 5 gives 4294967291),
    // even when the window has depth buffering off. Otherwise it is 0, as after the clip region's
    // own matrices.
    shadow.keys[kProjectionKey] =
        with_depth ? static_cast<uint32_t>(-static_cast<int64_t>(rendition.data->window->id())) : 0;
}
