// Cameras of the framework projected by the device, against a pinhole
// model of the test's own; clip planes and lights placed as GL reports
// them; and a lit sphere whose pixels match an analytic shade.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "device_fixture.h"
#include "gl_import_hook.h"
#include "ht_camera.h"
#include "ht_lighting.h"
#include "simple_3d_actions.h"

namespace {

using ProjectionTest = DeviceOnWindow;

constexpr double kPi = 3.14159265358979323846;

// The model computes in doubles and shares no code with the driver, whose camera takes floats.
struct Vec {
    double x, y, z;
};
Vec Sub(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
// The vector must not be null, as the length is divided by without a test.
Vec Unit(Vec a) {
    const double l = std::sqrt(Dot(a, a));
    return {a.x / l, a.y / l, a.z / l};
}

// One camera described once and used twice: RenditionFor turns it into the framework's objects,
// and Expected projects points with it directly. The cases are filled in by position, so the order
// of the fields matters.
struct CameraCase {
    const char* what;
    Vec position, target, up;
    double field_width, field_height;
    bool perspective;
    bool stretch;
    double oblique_x, oblique_y;  // degrees
    Vec dolly;                    // right, up, forward
    // 1 mirrors the picture left to right; 0 is the framework's own convention.
    int32_t handedness;
    // The size is x1 - x0 by y1 - y0, and the rectangle may reach beyond the window.
    int32_t viewport[4];  // x0, x1, y0, y1
};

// The camera's frame: right = up x forward (the framework's left-handed
// convention), true up = forward x right.
struct Frame {
    Vec eye, target, right, up, forward;
    double distance;
};

// The up vector is just a hint and must not be parallel to the line of sight. For a camera at (0,
// 0, -5) looking at the origin, forward is (0, 0, 1), right is (1, 0, 0) and up is (0, 1, 0).
Frame FrameOf(const CameraCase& c) {
    Frame f;
    f.forward = Unit(Sub(c.target, c.position));
    f.right = Unit(Cross(c.up, f.forward));
    f.up = Cross(f.forward, f.right);
    const Vec move = {f.right.x * c.dolly.x + f.up.x * c.dolly.y + f.forward.x * c.dolly.z,
                      f.right.y * c.dolly.x + f.up.y * c.dolly.y + f.forward.y * c.dolly.z,
                      f.right.z * c.dolly.x + f.up.z * c.dolly.y + f.forward.z * c.dolly.z};
    // The dolly moves the eye and the target by the same amount, so the directions found above and
    // the distance stay as they were.
    f.eye = {c.position.x + move.x, c.position.y + move.y, c.position.z + move.z};
    f.target = {c.target.x + move.x, c.target.y + move.y, c.target.z + move.z};
    f.distance = std::sqrt(Dot(Sub(f.target, f.eye), Sub(f.target, f.eye)));
    return f;
}

// Where a pinhole camera shows a world point, in window pixels: the field
// (at the target's distance) fitted into the viewport, its shape kept
// unless it stretches; the obliquity shears by depth from the target.
void Expected(const CameraCase& c, const Frame& f, Vec q, double* wx, double* wy) {
    const Vec d = Sub(q, f.target);
    double x = Dot(d, f.right), y = Dot(d, f.up);
    const double z = Dot(d, f.forward);
    // z is measured from the target, so points in the target's plane do not move. At 20 degrees a
    // point 0.6 beyond it shifts by 0.6 x 0.364 = 0.218.
    x += z * std::tan(c.oblique_x * kPi / 180.0);
    y += z * std::tan(c.oblique_y * kPi / 180.0);
    if (c.perspective) {
        // Depth from the eye. The factor is 1 at the target's distance; with a distance of 5, a
        // point 1 nearer grows by 5 / 4 = 1.25. A point level with the eye would divide by zero.
        const double depth = z + f.distance;
        x *= f.distance / depth;
        y *= f.distance / depth;
    }
    const double vw = c.viewport[1] - c.viewport[0], vh = c.viewport[3] - c.viewport[2];
    double sx = vw / c.field_width, sy = vh / c.field_height;
    // The smaller scale makes the whole field fit. A field of 1 by 3 in a viewport of 48 by 24
    // gives 48 and 8 pixels per unit, so 8 is used both ways.
    if (!c.stretch) sx = sy = std::min(sx, sy);
    if (c.handedness == 1) sx = -sx;
    *wx = (c.viewport[0] + c.viewport[1]) / 2.0 + sx * x;
    *wy = (c.viewport[2] + c.viewport[3]) / 2.0 + sy * y;
}

// The camera is handed back through the reference so that the test can read its fields, and the
// test has to release it when done.
HT_Rendition RenditionFor(const CameraCase& c, HT_Camera*& camera) {
    HT_Rendition r = WindowRendition(64, 64);
    camera = HT_Camera::allocate();
    camera->position[0] = static_cast<float>(c.position.x);
    camera->position[1] = static_cast<float>(c.position.y);
    camera->position[2] = static_cast<float>(c.position.z);
    camera->target[0] = static_cast<float>(c.target.x);
    camera->target[1] = static_cast<float>(c.target.y);
    camera->target[2] = static_cast<float>(c.target.z);
    camera->up[0] = static_cast<float>(c.up.x);
    camera->up[1] = static_cast<float>(c.up.y);
    camera->up[2] = static_cast<float>(c.up.z);
    camera->field_width = static_cast<float>(c.field_width);
    camera->field_height = static_cast<float>(c.field_height);
    camera->perspective = c.perspective;
    camera->stretch = c.stretch;
    camera->set_obliquity(static_cast<float>(c.oblique_x), static_cast<float>(c.oblique_y));
    // The dolly comes after position, target and up are set, matching FrameOf, which reckons the
    // move along the axes of the camera as first placed.
    camera->dolly(static_cast<float>(c.dolly.x), static_cast<float>(c.dolly.y), static_cast<float>(c.dolly.z));
    r.set_view(camera);
    // Handedness and viewport belong to the window record, not to the camera.
    HT_Window_Record* w = r.data->window;
    w->handedness = c.handedness;
    w->viewport_x0 = c.viewport[0], w->viewport_x1 = c.viewport[1];
    w->viewport_y0 = c.viewport[2], w->viewport_y1 = c.viewport[3];
    return r;
}

// A camera at (0, 0, -5) looking at the origin over the whole window.
CameraCase FrontView(bool perspective, double field) {
    // With a field of 2 in 64 pixels, one unit at the target's distance is 32 pixels, which the
    // numbers in later tests rely on.
    return {"", {0, 0, -5}, {0, 0, 0}, {0, 1, 0}, field, field, perspective, false, 0, 0, {0, 0, 0}, 0, {0, 64, 0, 64}};
}

// The matrices and viewport are read back from GL and given to gluProject, so the check covers
// what GL really holds. The model's answer for the same point must agree in both directions.
TEST_F(ProjectionTest, CamerasProjectWherePinholeCamerasDo) {
    // clang-format off
    const CameraCase cases[] = {
        {"perspective, square", {0, 0, -5}, {0, 0, 0}, {0, 1, 0}, 2, 2, true, false, 0, 0, {0, 0, 0}, 0, {0, 64, 0, 64}},
        {"parallel, wide field", {1, 2, 3}, {0, 0.5, 0}, {0, 1, 0}, 4, 3, false, false, 0, 0, {0, 0, 0}, 0, {0, 64, 0, 64}},
        {"perspective, tall field in a wide viewport", {-3, 4, -6}, {1, 0, 1}, {0, 0, 1}, 1, 3, true, false, 0, 0, {0, 0, 0}, 0, {8, 56, 20, 44}},
        {"stretched", {0, 0, -5}, {0, 0, 0}, {0, 1, 0}, 4, 3, true, true, 0, 0, {0, 0, 0}, 0, {0, 64, 16, 48}},
        {"oblique parallel", {0, 0, -5}, {0, 0, 0}, {0, 1, 0}, 2, 2, false, false, 20, -10, {0, 0, 0}, 0, {0, 64, 0, 64}},
        {"dollied perspective", {2, 1, -5}, {0, 0, 0}, {0, 1, 0}, 2, 2, true, false, 0, 0, {0.5, -0.25, 1}, 0, {0, 64, 0, 64}},
        {"mirrored convention", {0, 0, -5}, {0, 0, 0}, {0, 1, 0}, 2, 2, true, false, 0, 0, {0, 0, 0}, 1, {0, 64, 0, 64}},
        {"viewport twice the window", {0, 0, -5}, {0, 0, 0}, {0, 1, 0}, 2, 1, false, false, 0, 0, {0, 0, 0}, 0, {-32, 96, 16, 48}},
    };
    // clang-format on
    const Vec points[] = {{0, 0, 0}, {0.5, 0.25, 0}, {-0.3, 0.4, 0.6}, {0.2, -0.5, -1}, {0.7, 0.1, 0.3}};
    for (const CameraCase& c : cases) {
        HT_Camera* camera = nullptr;
        HT_Rendition r = RenditionFor(c, camera);
        device->set_3d_projection(r, true, false);
        ExpectShadowMatchesGL(*device, c.what);
        GLdouble model[16], projection[16];
        GLint viewport[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, model);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        const Frame f = FrameOf(c);
        for (const Vec& p : points) {
            // The points are offsets from the moved target, which keeps them near the middle of
            // the picture for each camera.
            const Vec q = {f.target.x + p.x, f.target.y + p.y, f.target.z + p.z};
            GLdouble wx, wy, wz;
            ASSERT_TRUE(gluProject(q.x, q.y, q.z, model, projection, viewport, &wx, &wy, &wz)) << c.what;
            double ex, ey;
            Expected(c, f, q, &ex, &ey);
            // The camera holds floats and the model doubles, so a small fraction of a pixel is
            // allowed.
            EXPECT_NEAR(wx, ex, 0.02) << c.what << " point " << p.x << "," << p.y << "," << p.z;
            EXPECT_NEAR(wy, ey, 0.02) << c.what << " point " << p.x << "," << p.y << "," << p.z;
        }
        // Nearer points lie nearer in depth; the near plane is the front.
        GLdouble near_z, far_z, wx, wy;
        // Half a unit from the target towards the eye.
        const Vec ahead = {f.target.x - f.forward.x * 0.5, f.target.y - f.forward.y * 0.5,
                           f.target.z - f.forward.z * 0.5};
        gluProject(ahead.x, ahead.y, ahead.z, model, projection, viewport, &wx, &wy, &near_z);
        gluProject(f.target.x, f.target.y, f.target.z, model, projection, viewport, &wx, &wy, &far_z);
        EXPECT_LT(near_z, far_z) << c.what;
        if (c.perspective) {
            // The near plane lies at a fixed fraction of the distance to the target. A point on it
            // must come out at window depth 0, the front end of GL's default depth range.
            const double n = camera->near_factor * f.distance;
            const Vec at_near = {f.eye.x + f.forward.x * n, f.eye.y + f.forward.y * n, f.eye.z + f.forward.z * n};
            gluProject(at_near.x, at_near.y, at_near.z, model, projection, viewport, &wx, &wy, &near_z);
            EXPECT_NEAR(near_z, 0.0, 1e-4) << c.what;
        }
        // The framework's convention shows faces clockwise, the mirrored one
        // counter-clockwise.
        EXPECT_EQ(device->shadow.front_face, c.handedness == 1 ? GLenum(GL_CCW) : GLenum(GL_CW)) << c.what;
        // The projection is remembered under the id of the window record it was set from.
        EXPECT_EQ(device->shadow.keys[kProjectionKey], r.data->window->id());
        camera->release();
    }
}

TEST_F(ProjectionTest, AMirroringModellingMatrixTurnsTheFrontFace) {
    HT_Camera* camera = nullptr;
    const CameraCase c = FrontView(true, 2);
    HT_Rendition r = RenditionFor(c, camera);
    HT_Matrix* modelling = HT_Matrix::allocate();
    modelling->elements[3][0] = 0.5f;  // a move keeps the face
    r.data->window->set_modelling(modelling);
    device->set_3d_projection(r, true, false);
    EXPECT_EQ(device->shadow.front_face, GLenum(GL_CW));
    HT_Matrix* mirror = HT_Matrix::allocate();
    // Negating one axis makes the determinant negative, which reverses the winding of what is
    // drawn, so the front face has to change with it.
    mirror->elements[0][0] = -1;
    r.data->window->set_modelling(mirror);
    device->set_3d_projection(r, true, false);
    EXPECT_EQ(device->shadow.front_face, GLenum(GL_CCW));
    ExpectShadowMatchesGL(*device, "mirrored modelling");
    // The modelling matrix is applied before the view: the moved origin.
    GLdouble model[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble wx, wy, wz;
    gluProject(0.25, 0, 0, model, projection, viewport, &wx, &wy, &wz);
    // The expected place is 24. This matrix replaces the earlier one, so its move of 0.5 must no
    // longer show.
    EXPECT_NEAR(wx, 32 - 0.25 * 32, 0.02);  // x mirrored
    mirror->release();
    modelling->release();
    camera->release();
}

// The calls work as a pair: classify_clip_planes decides whether GL can do the clipping, and
// set_clip_planes then acts on that.
TEST_F(ProjectionTest, ClipPlanesCutWhatTheyShouldAndTooManyGiveUp) {
    HT_Camera* camera = nullptr;
    const CameraCase c = FrontView(false, 2);
    HT_Rendition r = RenditionFor(c, camera);
    HT_Clip_Plane_Set* planes = new HT_Clip_Plane_Set();
    // GL's own clip planes keep the side where the plane's sum is at least 0, the opposite of this
    // convention, so the sign has to be turned on the way to GL.
    planes->planes = {{1, 0, 0, 0}};  // keeps x <= 0
    r.data->mode->set_clip_planes(planes);
    device->set_3d_projection(r, true, false);
    device->classify_clip_planes(r);
    EXPECT_EQ(device->shadow.clip_plane_class, kClassDrawable);
    device->set_clip_planes(r);
    ExpectShadowMatchesGL(*device, "one plane");
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Red, covering the full field of 2 by 2, so the black half below can come from clipping
    // alone.
    device->set_color({0, 0, 255, 255});
    glBegin(GL_QUADS);
    glVertex3f(-1, -1, 0);
    glVertex3f(1, -1, 0);
    glVertex3f(1, 1, 0);
    glVertex3f(-1, 1, 0);
    glEnd();
    // Column 10 is x = (10.5 - 32) / 32 = -0.67, which the plane keeps; column 54 is +0.70, which
    // it cuts.
    EXPECT_EQ(PixelAt(10, 32), 0xff0000u);  // world x < 0 is on the left
    EXPECT_EQ(PixelAt(54, 32), 0x000000u);

    // One plane more than GL offers.
    planes->planes.assign(static_cast<size_t>(device->shadow.max_clip_planes + 1), {0, 0, 1, 0});
    // The planes changed inside the same object, so the set takes a new id before it is classified
    // again.
    planes->renew_id();
    device->classify_clip_planes(r);
    EXPECT_EQ(device->shadow.clip_plane_class, kClassGiveUp);
    device->set_clip_planes(r);
    // No plane stays on: the driver does not clip with the part that would fit.
    EXPECT_FALSE(device->shadow.clip_planes_on);
    ExpectShadowMatchesGL(*device, "too many planes");
    planes->release();
    camera->release();
}

TEST_F(ProjectionTest, LightsArePlacedInEyeSpaceAsTheirKindsSay) {
    HT_Camera* camera = nullptr;
    CameraCase c = FrontView(true, 2);
    // Off the axis, so that eye space differs from world space and a light left untransformed
    // would be caught.
    c.position = {3, 1, -4};
    HT_Rendition r = RenditionFor(c, camera);
    const Frame f = FrameOf(c);
    HT_Light_Set* set = new HT_Light_Set();
    set->lights.resize(5);
    // The two ambient lights take up no GL light. The other three become GL_LIGHT0 to GL_LIGHT2 in
    // the order of the set.
    set->lights[0] = {HT_AMBIENT_LIGHT, {0.2f, 0.2f, 0.2f}, {}, {}, 0, 0, 0};
    set->lights[1] = {HT_AMBIENT_LIGHT, {0.4f, 0.4f, 0.4f}, {}, {}, 0, 0, 0};
    set->lights[2] = {HT_DISTANT_LIGHT, {1, 0.5f, 0.25f}, {}, {0, 1, 0}, 0, 0, 0};
    set->lights[3] = {HT_POINT_LIGHT, {1, 1, 1}, {1, 2, 3}, {}, HT_LINEAR_ATTENUATION, 0, 0};
    // Both the exponent of 300 and the cone of 2 radians, about 115 degrees, lie beyond what GL
    // accepts for a spot light.
    set->lights[4] = {HT_SPOT_LIGHT, {1, 1, 1}, {0, 0, -2}, {0, 0, 1}, HT_QUADRATIC_ATTENUATION, 300, 2.0f};
    r.data->color->set_lights(set);
    // GL transforms a light's position and direction by the model-view matrix current when they
    // are set, so the projection has to come before the lights.
    device->set_3d_projection(r, true, false);
    device->classify_lights(r);
    ASSERT_EQ(device->shadow.light_class, kClassDrawable);
    device->set_lights(r);
    ExpectShadowMatchesGL(*device, "lights");
    EXPECT_EQ(device->shadow.lights_enabled, 3);

    // Takes a world vector into GL's eye space, where the viewer looks along -z: a vector straight
    // ahead gets a negative third component.
    auto eye = [&](Vec world_direction) {
        return Vec{Dot(world_direction, f.right), Dot(world_direction, f.up), -Dot(world_direction, f.forward)};
    };
    auto expect4 = [](GLenum light, GLenum what, Vec v, double w, const char* name) {
        GLfloat got[4] = {};
        glGetLightfv(light, what, got);
        EXPECT_NEAR(got[0], v.x, 1e-4) << name;
        EXPECT_NEAR(got[1], v.y, 1e-4) << name;
        EXPECT_NEAR(got[2], v.z, 1e-4) << name;
        // A negative w skips the fourth value, since a spot direction has just three.
        if (w >= 0) {
            EXPECT_NEAR(got[3], w, 1e-6) << name;
        }
    };
    // w = 0 marks a direction in GL, and the vector points from the scene to the light.
    expect4(GL_LIGHT0, GL_POSITION, eye({0, 1, 0}), 0, "distant light towards +y");
    expect4(GL_LIGHT0, GL_DIFFUSE, {1, 0.5, 0.25}, 1, "distant colour");
    // A position, unlike a direction, must first be taken relative to the eye.
    const Vec point = eye(Sub({1, 2, 3}, f.eye));
    expect4(GL_LIGHT1, GL_POSITION, {point.x, point.y, point.z}, 1, "point light");
    GLfloat value = 0;
    glGetLightfv(GL_LIGHT1, GL_LINEAR_ATTENUATION, &value);
    EXPECT_EQ(value, 1.0f);
    glGetLightfv(GL_LIGHT1, GL_CONSTANT_ATTENUATION, &value);
    // Constant 0 and linear 1 make the light fall off as 1 / distance.
    EXPECT_EQ(value, 0.0f);
    expect4(GL_LIGHT2, GL_SPOT_DIRECTION, eye({0, 0, 1}), -1, "spot direction");
    glGetLightfv(GL_LIGHT2, GL_SPOT_CUTOFF, &value);
    EXPECT_EQ(value, 90.0f);  // 2 radians, clamped
    glGetLightfv(GL_LIGHT2, GL_SPOT_EXPONENT, &value);
    // GL's largest exponent, in place of 300.
    EXPECT_EQ(value, 128.0f);
    GLfloat ambient[4] = {};
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, ambient);
    // The ambient lights are averaged, not added: (0.2 + 0.4) / 2 = 0.3.
    EXPECT_NEAR(ambient[0], 0.3f, 1e-6);
    EXPECT_NEAR(ambient[3], 1.0f, 1e-6);

    // A primitive without lights between two with the same set: the set
    // is still drawable and lighting comes back.
    HT_Rendition unlit = WindowRendition(64, 64);
    device->classify_lights(unlit);
    EXPECT_EQ(device->shadow.light_class, kClassNone);
    device->disable_lighting();
    device->classify_lights(r);
    EXPECT_EQ(device->shadow.light_class, kClassDrawable);
    device->set_lights(r);
    EXPECT_TRUE(device->shadow.lighting);
    ExpectShadowMatchesGL(*device, "lights again");

    // A spot light's cut-off does not stay on the GL light a later set
    // gives to a distant light.
    HT_Light_Set* distant = new HT_Light_Set();
    // Three lights, so that GL_LIGHT2, which was the spot light, is used again.
    distant->lights.assign(3, set->lights[2]);
    r.data->color->set_lights(distant);
    device->classify_lights(r);
    device->set_lights(r);
    glGetLightfv(GL_LIGHT2, GL_SPOT_CUTOFF, &value);
    // 180 is GL's value for a light without a cone.
    EXPECT_EQ(value, 180.0f);

    set->lights[0].kind = 9;  // a kind GL cannot light
    // Like the clip planes, the set was edited in place and needs a new id. A single light of an
    // unknown kind is enough to give up the whole set.
    set->renew_id();
    r.data->color->set_lights(set);
    device->classify_lights(r);
    EXPECT_EQ(device->shadow.light_class, kClassGiveUp);
    distant->release();
    set->release();
    camera->release();
}

// A square facing the camera at depth z around the line of sight.
HT_Point_Set_Data* SquareAt(double z, double half) {
    // The caller gets the reference and has to release it.
    HT_Point_Set_Data* d = new HT_Point_Set_Data();
    const float h = static_cast<float>(half), fz = static_cast<float>(z);
    d->points = {{-h, -h, fz}, {h, -h, fz}, {h, h, fz}, {-h, h, fz}};
    return d;
}

// What each eye drew: the buffer the driver chose last and where GL's
// matrices put the point watched at the moment of the draw.
struct EyeDraw {
    GLenum buffer;
    double x;
};
// What the two recording functions share: the latest buffer chosen, the point to watch, the draws
// seen so far, and GL's real functions, to which they pass the calls on.
struct EyeDraws {
    GLenum buffer = GL_BACK;
    double watched_z = 0;
    std::vector<EyeDraw> draws;
    void(APIENTRY* draw_buffer)(GLenum) = nullptr;
    void(APIENTRY* draw_arrays)(GLenum, GLint, GLsizei) = nullptr;
};
// Global because functions with GL's signatures have no argument through which to receive it.
EyeDraws g_eyes;

void APIENTRY RecordDrawBuffer(GLenum buffer) {
    g_eyes.buffer = buffer;
    g_eyes.draw_buffer(buffer);
}

void APIENTRY RecordDrawArrays(GLenum mode, GLint first, GLsizei count) {
    // The matrices are read at the draw itself, because the driver changes them between the two
    // eyes.
    GLdouble model[16], projection[16], wx = 0, wy = 0, wz = 0;
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    gluProject(0, 0, g_eyes.watched_z, model, projection, viewport, &wx, &wy, &wz);
    g_eyes.draws.push_back({g_eyes.buffer, wx});
    g_eyes.draw_arrays(mode, first, count);
}

TEST_F(ProjectionTest, EachStereoEyeDrawsItsOwnViewIntoItsOwnBuffer) {
    // The eyes' cameras: with s = separation x field width x 0.08, k = 1 -
    // parallax and the eye angle atan(s / d), the left eye's camera is
    // sheared by minus the angle and moved right by k s, the right eye's
    // the other way. The left eye then sees a square nearer than the
    // target right of one beyond it, as an eye on the left does.
    const CameraCase c = FrontView(true, 2);
    // In numbers: s = 2.5 x 2 x 0.08 = 0.4, k = 0.5 and the angle is 4.57 degrees, so each camera
    // moves by 0.2.
    const double s = 2.5 * c.field_width * 0.08, k = 1 - 0.5;
    const double angle = std::atan2(s, 5.0) * 180.0 / kPi;
    CameraCase left = c, right = c;
    left.oblique_x = -angle, left.dolly = {k * s, 0, 0};
    right.oblique_x = angle, right.dolly = {-k * s, 0, 0};

    HT_Camera* camera = nullptr;
    HT_Rendition r = RenditionFor(c, camera);
    r.data->window->stereo_separation = 2.5f;
    r.data->window->stereo_parallax = 0.5f;
    r.data->mode->flags = HT_MODE_STEREO;
    r.data->color->drawing = {255, 255, 255, 255};
    // Set by hand so that the driver takes its stereo path; cleared again at the end.
    device->stereo_available = true;

    // Mesa offers no stereo format, so both eyes' pictures reach the one
    // back buffer; the calls show which eye the driver drew where.
    g_eyes = EyeDraws();
    GLImportHook buffer_hook("glDrawBuffer", reinterpret_cast<void*>(&RecordDrawBuffer));
    GLImportHook arrays_hook("glDrawArrays", reinterpret_cast<void*>(&RecordDrawArrays));
    ASSERT_TRUE(buffer_hook.Installed() && arrays_hook.Installed());
    // The real functions must be filled in before the first draw, since the recorders call through
    // these pointers.
    g_eyes.draw_buffer = reinterpret_cast<decltype(g_eyes.draw_buffer)>(buffer_hook.Original());
    g_eyes.draw_arrays = reinterpret_cast<decltype(g_eyes.draw_arrays)>(arrays_hook.Original());

    // Each primitive begins with the eye the last one ended on: near, far,
    // far, near begins each square once with either eye.
    const double near_z = -3.5, far_z = 5;
    double left_x[2] = {};
    for (double z : {near_z, far_z, far_z, near_z}) {
        const bool left_first = device->current_eye_left;
        const std::string what =
            std::string(z == near_z ? "near" : "far") + (left_first ? ", left eye first" : ", right eye first");
        g_eyes.watched_z = z;
        g_eyes.draws.clear();
        HT_Polygon polygon = {SquareAt(z, z == near_z ? 0.1 : 0.4)};
        HD_OpenGL_Draw_3D_Polygon(device, &r, &polygon);
        polygon.data->release();

        // One draw for each eye. Checked with ASSERT because the loop below indexes both.
        ASSERT_EQ(g_eyes.draws.size(), 2u) << what;
        // The primitive ends on its second eye, and the next one starts there, which saves a
        // switch.
        EXPECT_NE(device->current_eye_left, left_first) << what;
        for (size_t i = 0; i < 2; ++i) {
            // True for the first draw if the left eye began, and for the second if the right one
            // did.
            const bool left_eye = (i == 0) == left_first;
            const CameraCase& eye = left_eye ? left : right;
            double ex = 0, ey = 0;
            Expected(eye, FrameOf(eye), {0, 0, z}, &ex, &ey);
            EXPECT_EQ(g_eyes.draws[i].buffer, GLenum(left_eye ? GL_BACK_LEFT : GL_BACK_RIGHT)) << what << " draw " << i;
            EXPECT_NEAR(g_eyes.draws[i].x, ex, 0.02) << what << (left_eye ? ": the left eye" : ": the right eye");
            if (left_eye) left_x[z == near_z ? 0 : 1] = g_eyes.draws[i].x;
        }
    }
    // By the model, the left eye has the near square at x = 40.5 and the far one at 22.4, so a
    // margin of 10 is met only with the eyes the right way round.
    EXPECT_GT(left_x[0], left_x[1] + 10) << "the left eye sees the near square right of the far one";
    device->stereo_available = false;
    camera->release();
}

// A sphere of radius 1 at the origin, its triangles wound so that their
// right-handed normal points out, with vertex normals.
void DrawSphere(int32_t rings, int32_t segments) {
    // theta runs down from the +y pole and phi around the y axis. With radius 1 at the origin, the
    // position is its own normal.
    auto vertex = [](double theta, double phi) {
        const double x = std::sin(theta) * std::cos(phi), y = std::cos(theta), z = std::sin(theta) * std::sin(phi);
        glNormal3d(x, y, z);
        glVertex3d(x, y, z);
    };
    glBegin(GL_TRIANGLES);
    for (int32_t i = 0; i < rings; ++i) {
        const double t0 = kPi * i / rings, t1 = kPi * (i + 1) / rings;
        for (int32_t j = 0; j < segments; ++j) {
            const double p0 = 2 * kPi * j / segments, p1 = 2 * kPi * (j + 1) / segments;
            // Two triangles fill each patch. At either pole one of them has two corners in the
            // same place and draws nothing.
            vertex(t0, p0), vertex(t0, p1), vertex(t1, p1);
            vertex(t0, p0), vertex(t1, p1), vertex(t1, p0);
        }
    }
    glEnd();
}

TEST_F(ProjectionTest, ALitSphereShowsTheAnalyticShade) {
    HT_Camera* camera = nullptr;
    const CameraCase c = FrontView(false, 2.5);
    HT_Rendition r = RenditionFor(c, camera);
    HT_Light_Set* set = new HT_Light_Set();
    // Up, left and on the camera's side of the sphere, so the lit part is in view.
    const Vec towards_light = Unit({-1, 1, -2});
    set->lights.resize(2);
    set->lights[0] = {HT_AMBIENT_LIGHT, {0.2f, 0.2f, 0.2f}, {}, {}, 0, 0, 0};
    set->lights[1] = {HT_DISTANT_LIGHT,
                      {1, 1, 1},
                      {},
                      {float(towards_light.x), float(towards_light.y), float(towards_light.z)},
                      0,
                      0,
                      0};
    r.data->color->set_lights(set);
    HT_Material* material = new HT_Material();
    material->kind = 2;
    const float diffuse[3] = {0.8f, 0.6f, 0.2f};
    // Both colours get the same values, so the shade below can use one set for the ambient and the
    // distant light.
    for (int32_t i = 0; i < 3; ++i) material->colors[0][i] = material->colors[1][i] = diffuse[i];
    r.data->color->set_material(material);

    device->set_3d_projection(r, true, false);
    device->classify_lights(r);
    device->set_lights(r);
    device->set_material(r);
    device->ensure_shade_model(GL_SMOOTH);
    ExpectShadowMatchesGL(*device, "before the sphere");
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawSphere(48, 96);
    ExpectShadowMatchesGL(*device, "after the sphere");

    std::vector<unsigned char> pixels(kWidth * kHeight * 4);
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Also writes the picture to disk for viewing; if the file cannot be opened, the test goes on
    // without it. PPM starts with the top row and GL with the bottom one, so the rows are written
    // in reverse, without alpha.
    if (FILE* f = fopen("Z:\\tmp\\sphere.ppm", "wb")) {
        fprintf(f, "P6 %d %d 255\n", kWidth, kHeight);
        for (int32_t y = kHeight - 1; y >= 0; --y)
            for (int32_t x = 0; x < kWidth; ++x) fwrite(&pixels[(y * kWidth + x) * 4], 1, 3, f);
        fclose(f);
    }
    const double pixels_per_unit = kWidth / 2.5;
    int32_t checked = 0, lit = 0;
    for (int32_t py = 0; py < kHeight; py += 3) {
        for (int32_t px = 0; px < kWidth; px += 3) {
            // Samples at pixel centres, with the sphere's centre in the middle of the window.
            const double x = (px + 0.5 - kWidth / 2.0) / pixels_per_unit;
            const double y = (py + 0.5 - kHeight / 2.0) / pixels_per_unit;
            const unsigned char* got = &pixels[static_cast<size_t>(py * kWidth + px) * 4];
            const double rr = x * x + y * y;
            if (rr > 1.05) {
                EXPECT_EQ(got[0] + got[1] + got[2], 0) << px << "," << py << " outside the sphere";
                continue;
            }
            if (rr > 0.9) continue;  // the rim, where triangles and pixels meet unevenly
            // Seen from -z: the visible point has z < 0; screen right is +x.
            const Vec n = {x, y, -std::sqrt(1 - rr)};
            const double lambert = std::max(0.0, Dot(n, towards_light));
            if (lambert > 0.3) ++lit;
            for (int32_t ch = 0; ch < 3; ++ch) {
                // Ambient 0.2 plus the distant light, times the material. Facing the light, red
                // comes to 0.16 + 0.8 = 0.96, or about 245 of 255.
                const double shade = std::min(1.0, diffuse[ch] * 0.2 + diffuse[ch] * lambert);
                // The tolerance covers colours interpolated across flat triangles and rounded to 8
                // bits.
                EXPECT_NEAR(got[ch], shade * 255.0, 8.0) << px << "," << py << " channel " << ch;
            }
            ++checked;
        }
    }
    // Without these two counts, a loop that skipped its samples or a picture with ambient light
    // alone could pass unnoticed.
    EXPECT_GT(checked, 100);
    EXPECT_GT(lit, 20) << "the picture shows no lit side";
    material->release();
    set->release();
    camera->release();
}

}  // namespace
