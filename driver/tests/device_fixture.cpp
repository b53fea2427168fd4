/*
 * Gives the driver tests a real window with an OpenGL device bound to it, ways to read the back
 * buffer, a small 3D scene, and a check of the device's state shadow against GL. SetUp leaves a
 * picture open, so a test can draw at once; NextPicture closes it and opens another, and TearDown
 * closes the last. After drawing, a test reads pixels back or calls ExpectShadowMatchesGL, which
 * asks GL for each state and compares it with what the device believes it has set. These queries
 * need the device's context to be current.
 */
#include "device_fixture.h"

#include "lighting_rules.h"
#include "stipple_tables.h"

// The order matters: the device is bound to an existing window before it is established, and the
// first picture is begun before the context is checked. A failed assertion returns early, and
// gtest then skips the test body but still runs TearDown.
void DeviceOnWindow::SetUp() {
    window = std::make_unique<HarnessWindow>(kWidth, kHeight);
    ASSERT_NE(window->window(), nullptr);
    device = new OpenGLDevice();
    ASSERT_NE(device, nullptr);
    window->Bind(*device);
    device->establish();
    device->begin_picture(nullptr);
    ASSERT_EQ(wglGetCurrentContext(), device->gl_context);
}

// Copes with a SetUp that stopped halfway: the device may be null, and the picture is ended only
// when its context is current. The device is released before the window it draws to goes away.
void DeviceOnWindow::TearDown() {
    if (device) {
        if (wglGetCurrentContext() == device->gl_context) device->end_picture();
        device->release();
    }
    window.reset();
}

// Ending the picture also draws what the batcher still has queued, so tests call this before they
// read batched primitives back.
void DeviceOnWindow::NextPicture() {
    device->end_picture();
    device->begin_picture(nullptr);
}

// Gives the pixel as 0xRRGGBB, with y counted from the bottom of the window.
uint32_t DeviceOnWindow::PixelAt(int32_t x, int32_t y) {
    glFinish();
    unsigned char px[4] = {0, 0, 0, 0};
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    return static_cast<uint32_t>(px[0] << 16 | px[1] << 8 | px[2]);
}

// The bytes go straight into the integers in the order red, green, blue, alpha, so on Windows'
// little-endian machines red is the lowest byte. Pure red is 0xFF in the low bits here but
// 0xFF0000 from PixelAt, so the two do not compare directly.
std::vector<uint32_t> DeviceOnWindow::BackBuffer() {
    glFinish();
    std::vector<uint32_t> pixels(kWidth * kHeight);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// Goes straight to GL, so the current scissor and depth mask still limit what is cleared.
void DeviceOnWindow::ClearBuffers() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// The mask drops alpha, the top byte in BackBuffer's layout, so opaque black does not count as
// lit.
int32_t DeviceOnWindow::LitPixels(const std::vector<uint32_t>& pixels) {
    int32_t lit = 0;
    for (uint32_t p : pixels) lit += (p & 0xFFFFFF) != 0;
    return lit;
}

// Where two pictures first differ, and in how many pixels.
std::string Difference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    // Only the length the two pictures share is compared. The coordinates assume rows of 64
    // pixels: index 130 is reported as (2, 2).
    int32_t count = 0;
    std::string first;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] == b[i]) continue;
        if (count++ == 0)
            first = " first at (" + std::to_string(i % 64) + ", " + std::to_string(i / 64) +
                    "): " + std::to_string(a[i] & 0xFFFFFF) + " against " + std::to_string(b[i] & 0xFFFFFF);
    }
    return " differing pixels " + std::to_string(count) + first;
}

// A parallel camera at z = -5 with a field of 2 by 2, one white distant light and a material. The
// light and material are only made ready here; they reach the rendition through Light.
Scene3D::Scene3D() {
    camera->position[2] = -5;
    camera->field_width = camera->field_height = 2;
    camera->perspective = false;
    rendition.set_view(camera);
    lights->lights.push_back({HT_DISTANT_LIGHT, {1, 1, 1}, {}, {0, 0, -1}, 0, 0, 0});
    material->kind = 1;
    rendition.data->color->drawing = {40, 220, 90, 255};
    rendition.data->color->contrast = {200, 30, 30, 255};
}

Scene3D::~Scene3D() {
    material->release();
    lights->release();
    camera->release();
}

// Sets or takes off lights and material together. The scene keeps its own pointers, so lighting
// can be switched back and forth within a test.
void Scene3D::Light(bool on) {
    rendition.data->color->set_lights(on ? lights : nullptr);
    rendition.data->color->set_material(on ? material : nullptr);
}

namespace {

bool Enabled(GLenum capability) { return glIsEnabled(capability) == GL_TRUE; }

// A negative first component in the shadow marks a colour as not known, and nothing is compared
// then. query_kind matters only for the light model's ambient colour; other values read the front
// material's colour named by which.
void ExpectColor4(GLenum query_kind, GLenum which, const float shadowed[4], const char* what, const char* where) {
    if (shadowed[0] < 0) return;
    GLfloat got[4] = {};
    if (query_kind == GL_LIGHT_MODEL_AMBIENT) {
        glGetFloatv(GL_LIGHT_MODEL_AMBIENT, got);
    } else {
        glGetMaterialfv(GL_FRONT, which, got);
    }
    for (int32_t i = 0; i < 4; ++i) EXPECT_NEAR(got[i], shadowed[i], 1e-5) << what << " [" << i << "] " << where;
}

}  // namespace

// Compares only what the shadow claims to know; its markers for unknown values skip the matching
// query. Most mismatches are reported without stopping, so one call can list several, each with
// the caller's where.
void ExpectShadowMatchesGL(const OpenGLDevice& device, const char* where) {
    const GLStateShadow& s = device.shadow;
    EXPECT_EQ(Enabled(GL_DEPTH_TEST), s.depth_test != 0) << "depth test " << where;
    GLboolean mask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    EXPECT_EQ(mask == GL_TRUE, s.depth_writes) << "depth writes " << where;
    EXPECT_EQ(Enabled(GL_ALPHA_TEST), s.alpha_test) << "alpha test " << where;
    GLint value = 0;
    glGetIntegerv(GL_ALPHA_TEST_FUNC, &value);
    EXPECT_EQ(static_cast<uint32_t>(value), s.alpha_function) << "alpha function " << where;
    GLfloat f = 0;
    glGetFloatv(GL_ALPHA_TEST_REF, &f);
    EXPECT_NEAR(f, s.alpha_reference, 1e-6) << "alpha reference " << where;
    // GL keeps colours as fractions, so they are scaled by 255, and 0.51 allows just over half a
    // step of rounding.
    if (!IsZeroColor(s.color)) {
        GLfloat c[4] = {};
        glGetFloatv(GL_CURRENT_COLOR, c);
        const uint8_t want[4] = {s.color.r, s.color.g, s.color.b, s.color.a};
        for (int32_t i = 0; i < 4; ++i) EXPECT_NEAR(c[i] * 255.0f, want[i], 0.51f) << "colour " << i << " " << where;
    }
    glGetIntegerv(GL_SHADE_MODEL, &value);
    EXPECT_EQ(static_cast<uint32_t>(value), s.shade_model) << "shade model " << where;
    // kFacetFrontFace is the shadow's own marker and no GL winding, so there is nothing to compare
    // it with.
    if (s.front_face != kFacetFrontFace) {
        glGetIntegerv(GL_FRONT_FACE, &value);
        EXPECT_EQ(static_cast<uint32_t>(value), s.front_face) << "front face " << where;
    }
    EXPECT_EQ(Enabled(GL_STENCIL_TEST), s.stencil_test) << "stencil test " << where;
    EXPECT_EQ(Enabled(GL_BLEND), s.blending) << "blending " << where;
    EXPECT_EQ(Enabled(GL_POINT_SMOOTH), s.smoothing) << "point smoothing " << where;
    EXPECT_EQ(Enabled(GL_LINE_SMOOTH), s.smoothing) << "line smoothing " << where;
    EXPECT_EQ(Enabled(GL_POLYGON_OFFSET_FILL), s.polygon_offset) << "polygon offset " << where;
    glGetFloatv(GL_POLYGON_OFFSET_UNITS, &f);
    EXPECT_EQ(f, static_cast<float>(s.polygon_offset_units)) << "polygon offset units " << where;

    // A row of the stipple is 32 bits, 4 bytes, so this alignment adds no padding and the mask can
    // be compared as one block.
    GLubyte stipple[kStippleMaskBytes] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glGetPolygonStipple(stipple);
    const uint8_t* mask_bytes =
        SelectStippleMask(s.polygon_stipple, device.stipple_masks, device.complemented_stipple_masks);
    // Comparing memory with a null mask would crash, so this one assertion ends the function and
    // the checks after it do not run.
    ASSERT_NE(mask_bytes, nullptr) << where;
    EXPECT_EQ(memcmp(stipple, mask_bytes, kStippleMaskBytes), 0) << "polygon stipple " << where;
    const LineStipple& entry = device.line_stipples[s.line_stipple];
    // GL raises a factor below 1 to 1, so a query would not give back such a table entry.
    if (entry.factor > 0) {
        glGetIntegerv(GL_LINE_STIPPLE_PATTERN, &value);
        EXPECT_EQ(value, entry.pattern) << "line stipple pattern " << where;
        glGetIntegerv(GL_LINE_STIPPLE_REPEAT, &value);
        EXPECT_EQ(value, entry.factor) << "line stipple factor " << where;
    }
    if (s.line_width >= 1) {
        glGetFloatv(GL_LINE_WIDTH, &f);
        EXPECT_EQ(f, static_cast<float>(s.line_width)) << "line width " << where;
    }
    EXPECT_EQ(Enabled(GL_SCISSOR_TEST), s.scissor_test) << "scissor test " << where;
    const int32_t* r = s.scissor;
    // The shadow holds left, right, bottom, top with both ends included, GL a corner and a size:
    // {10, 20, 10, 20} becomes a box at (10, 10) of 11 by 11. Four zeros mean no rectangle to
    // compare.
    if (r[0] || r[1] || r[2] || r[3]) {
        GLint box[4] = {};
        glGetIntegerv(GL_SCISSOR_BOX, box);
        EXPECT_EQ(box[0], r[0]) << where;
        EXPECT_EQ(box[1], r[2]) << where;
        EXPECT_EQ(box[2], r[1] - r[0] + 1) << where;
        EXPECT_EQ(box[3], r[3] - r[2] + 1) << where;
    }
    EXPECT_EQ(Enabled(GL_CULL_FACE), s.cull_face) << "cull face " << where;
    glGetIntegerv(GL_CULL_FACE_MODE, &value);
    EXPECT_EQ(static_cast<uint32_t>(value), s.cull_face_mode) << "cull face mode " << where;
    EXPECT_EQ(Enabled(GL_VERTEX_ARRAY), s.vertex_array) << "vertex array " << where;
    EXPECT_EQ(Enabled(GL_NORMAL_ARRAY), s.normal_array) << "normal array " << where;
    EXPECT_EQ(Enabled(GL_COLOR_ARRAY), s.color_array) << "colour array " << where;
    EXPECT_EQ(Enabled(GL_TEXTURE_COORD_ARRAY), s.texcoord_array) << "texcoord array " << where;
    if (s.draw_buffer_back) {
        glGetIntegerv(GL_DRAW_BUFFER, &value);
        EXPECT_EQ(value, GL_BACK) << "draw buffer " << where;
    }
    EXPECT_EQ(Enabled(GL_LIGHTING), s.lighting) << "lighting " << where;
    EXPECT_EQ(Enabled(GL_COLOR_MATERIAL), s.color_material) << "colour material " << where;
    EXPECT_EQ(Enabled(GL_NORMALIZE), s.normalize) << "normalize " << where;
    ExpectColor4(GL_LIGHT_MODEL_AMBIENT, 0, s.light_model_ambient, "light-model ambient", where);
    ExpectColor4(0, GL_DIFFUSE, s.material_diffuse, "diffuse", where);
    ExpectColor4(0, GL_AMBIENT, s.material_ambient, "ambient", where);
    ExpectColor4(0, GL_SPECULAR, s.material_specular, "specular", where);
    ExpectColor4(0, GL_EMISSION, s.material_emission, "emission", where);
    if (s.material_shininess >= 0) {
        glGetMaterialfv(GL_FRONT, GL_SHININESS, &f);
        EXPECT_EQ(f, GLShininess(s.material_shininess)) << "shininess " << where;
    }
    EXPECT_EQ(Enabled(GL_TEXTURE_2D), s.texture_2d) << "texture 2D " << where;
    // A plane is on only when planes are switched on as a whole and its number is below the
    // enabled count; with the switch off all of them must be off, whatever the count.
    for (int32_t i = 0; i < s.max_clip_planes; ++i)
        EXPECT_EQ(Enabled(GL_CLIP_PLANE0 + i), s.clip_planes_on && i < s.clip_planes_enabled)
            << "clip plane " << i << " " << where;
    // Lights are enabled from 0 without gaps: with a count of 2, lights 0 and 1 are on and the
    // rest off.
    for (int32_t i = 0; i < s.max_lights; ++i)
        EXPECT_EQ(Enabled(GL_LIGHT0 + i), i < s.lights_enabled) << "light " << i << " " << where;
}

// The clip edges are inclusive and the viewport's far edges are not: a width of 64 gives a
// clip_right of 63 and a viewport_x1 of 64. Tests that change settings per case take a fresh one
// each time, so that nothing carries over.
HT_Rendition WindowRendition(int32_t width, int32_t height) {
    HT_Rendition r;
    HT_Window_Record* w = r.data->window;
    w->clip_left = 0, w->clip_right = width - 1, w->clip_bottom = 0, w->clip_top = height - 1;
    w->viewport_x0 = 0, w->viewport_x1 = width, w->viewport_y0 = 0, w->viewport_y1 = height;
    w->depth_buffering = true;
    return r;
}
