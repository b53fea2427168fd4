// The camera: angles from eye and target, keyboard steps, pan, fit, zoom,
// comparison and recentring on the visible geometry.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "angles.h"
#include "bounding_box.h"
#include "command_ids.h"
#include "test_scene.h"
#include "view_projection.h"

namespace {

struct EyeCase {
    float eye[3];
    float previousAzimuth;
    float azimuth, elevation;
};

class CameraAngles : public ::testing::TestWithParam<EyeCase> {};

TEST_P(CameraAngles, DerivedFromEyeAndTarget) {
    const EyeCase& c = GetParam();
    ViewCamera camera = {};
    SetPosition(camera.eye, c.eye);
    camera.azimuth = c.previousAzimuth;
    camera.Update(CameraFromEyeTarget);
    EXPECT_NEAR(camera.azimuth, c.azimuth, 1e-6f);
    EXPECT_NEAR(camera.elevation, c.elevation, 1e-6f);
    EXPECT_NEAR(camera.distance, std::sqrt(c.eye[0] * c.eye[0] + c.eye[1] * c.eye[1] + c.eye[2] * c.eye[2]), 1e-5f);
    // The derived direction leads from the target back to the eye.
    camera.eye = {};
    camera.Update(CameraMoveEye);
    EXPECT_NEAR(camera.eye.x, c.eye[0], 1e-5f);
    EXPECT_NEAR(camera.eye.y, c.eye[1], 1e-5f);
    EXPECT_NEAR(camera.eye.z, c.eye[2], 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Directions, CameraAngles,
                         ::testing::Values(EyeCase{{0, 0, 5}, 0.7f, 0.7f, 0.0f},    // straight above: azimuth kept
                                           EyeCase{{3, 0, 0}, 0.0f, 0.0f, HalfPi},  // level with the target
                                           EyeCase{{-3, 0, 0}, 0.0f, -Pi, HalfPi},  // wrapped, sign kept
                                           EyeCase{{0, 2, 0}, 0.0f, HalfPi, HalfPi},
                                           EyeCase{{0, -2, 0}, 0.0f, 3 * HalfPi, HalfPi},
                                           EyeCase{{1, 1, -1.4142135f}, 0.0f, Pi / 4, 3 * Pi / 4}));

TEST(Camera, OrbitRotateAndDollySteps) {
    const float eye[3] = {10, 0, 0}, target[3] = {0, 0, 0};
    ViewCamera camera = MakeCamera(eye, target, 100, 200, 100, false);
    camera.RotateByCommand(CmdOrbit, CmdStepRight, 10, 99.0f);  // step angle ignored
    EXPECT_NEAR(camera.azimuth, 0.175f, 1e-6f);
    EXPECT_NEAR(camera.eye.y, 10 * std::sin(0.175f), 1e-4f);  // the eye went round
    EXPECT_EQ(camera.target.x, 0.0f);

    camera.RotateByCommand(CmdRotate, CmdStepUp, 2, 0.1f);  // the target turns about the eye
    EXPECT_NEAR(camera.elevation, HalfPi - 0.2f, 1e-6f);
    EXPECT_NE(camera.target.z, 0.0f);

    camera.step = 0.5f;
    MeshVertex eyeBefore = camera.eye, targetBefore = camera.target;
    float distance = camera.distance;
    camera.RotateByCommand(CmdDolly, CmdStepDown, 4, 0.0f);  // 2 units towards the target
    float towards[3] = {targetBefore.x - eyeBefore.x, targetBefore.y - eyeBefore.y, targetBefore.z - eyeBefore.z};
    const MeshVertex* moved[2] = {&camera.eye, &camera.target};
    const MeshVertex* before[2] = {&eyeBefore, &targetBefore};
    for (int k = 0; k < 2; ++k) {
        EXPECT_NEAR(moved[k]->x, before[k]->x + 2 * towards[0] / distance, 1e-5f);
        EXPECT_NEAR(moved[k]->y, before[k]->y + 2 * towards[1] / distance, 1e-5f);
        EXPECT_NEAR(moved[k]->z, before[k]->z + 2 * towards[2] / distance, 1e-5f);
    }
    EXPECT_EQ(camera.distance, distance);
    // Steps up move back, away from the target, by as much.
    camera.RotateByCommand(CmdDolly, CmdStepUp, 4, 0.0f);
    for (int k = 0; k < 2; ++k) {
        EXPECT_NEAR(moved[k]->x, before[k]->x, 1e-5f);
        EXPECT_NEAR(moved[k]->y, before[k]->y, 1e-5f);
        EXPECT_NEAR(moved[k]->z, before[k]->z, 1e-5f);
    }
    // Sideways dolly steps and other commands do nothing.
    ViewCamera unchanged = camera;
    camera.RotateByCommand(CmdDolly, CmdStepRight, 4, 0.0f);
    camera.RotateByCommand(CmdOrbit, 1030, 4, 0.0f);
    EXPECT_EQ(camera.eye.x, unchanged.eye.x);
    EXPECT_TRUE(camera.Equals(unchanged, 0));
}

TEST(Camera, PanMovesTheTargetPointByThePixels) {
    for (bool parallel : {false, true}) {
        const float eye[3] = {6, -8, 4}, target[3] = {1, 1, 1};
        ViewCamera camera = MakeCamera(eye, target, 250, 400, 300, parallel);
        float azimuth = camera.azimuth, distance = camera.distance;
        camera.Pan(15, -9);
        MeshVertex old = {};
        SetPosition(old, target);
        ProjectVertex(old, camera, true);
        EXPECT_NEAR(old.screenX, 200 + 15, 1e-2f);
        EXPECT_NEAR(old.screenY, 150 - 9, 1e-2f);
        camera.Update(CameraFromEyeTarget);
        EXPECT_NEAR(camera.azimuth, azimuth, 1e-5f);
        EXPECT_NEAR(camera.distance, distance, 1e-4f);
    }
}

TEST(Camera, FitSceneByMode) {
    TestDocument scene(640, 480);
    scene.list.bounds[0] = 0, scene.list.bounds[1] = 10;
    scene.list.bounds[2] = 0, scene.list.bounds[3] = 10;
    scene.list.bounds[4] = 0, scene.list.bounds[5] = 5;
    ViewCamera& camera = scene.document.camera;
    camera.FitScene(scene.document.Projection(), CmdFitMode1126);
    EXPECT_EQ(camera.target.x, 5.0f);
    EXPECT_EQ(camera.target.y, 5.0f);
    EXPECT_EQ(camera.target.z, 2.5f);
    EXPECT_EQ(camera.eye.x, 15.0f);
    EXPECT_EQ(camera.eye.y, -5.0f);
    EXPECT_EQ(camera.eye.z, 5.0f);
    EXPECT_NEAR(camera.focal, 320 / std::tan(0.5235987755982988), 1e-3);
    EXPECT_NEAR(camera.distance, std::sqrt(100 + 100 + 6.25f), 1e-4f);

    camera.FitScene(scene.document.Projection(), CmdFitMode1127);
    EXPECT_EQ(camera.eye.x, 55.0f);
    float focal = camera.focal;
    MeshVertex eye = camera.eye;
    camera.FitScene(scene.document.Projection(), 1000);  // other modes only recentre
    EXPECT_EQ(camera.focal, focal);
    EXPECT_EQ(camera.eye.x, eye.x);
}

bool CameraIsFinite(const ViewCamera& c) {
    const float values[] = {c.focal,    c.eye.x,   c.eye.y,     c.eye.z, c.target.x, c.target.y, c.target.z,
                            c.distance, c.azimuth, c.elevation, c.step,  c.basis[0], c.basis[3]};
    for (float v : values) {
        if (!std::isfinite(v)) return false;
    }
    return c.distance > 0.0f;
}

TEST(Camera, EmptyOrPointScenesLeaveTheCameraFinite) {
    TestDocument scene(640, 480);
    ViewCamera& camera = scene.document.camera;
    // No geometry: bounds are still empty.
    camera.Init(&scene.list, 640, 480);
    camera.FitScene(scene.document.Projection(), CmdFitMode1126);
    EXPECT_TRUE(CameraIsFinite(camera));
    EXPECT_GT(camera.step, 0.0f);
    MeshVertex origin = {};
    ProjectVertex(origin, camera, true);
    EXPECT_TRUE(std::isfinite(origin.screenX) && std::isfinite(origin.screenY));

    // A single point: eye and target must not coincide.
    scene.AddLayer("dot", {{3, 4, 5}});
    scene.list.UpdateBounds();
    camera.FitScene(scene.document.Projection(), CmdFitMode1125);
    EXPECT_TRUE(CameraIsFinite(camera));
    EXPECT_NEAR(camera.target.x, 3.0f, 1e-6f);
}

TEST(Camera, ZoomOutStopsAtSeventyPixels) {
    struct {
        float focal, factor, expected;
    } cases[] = {{70.0f, 0.5f, 70.0f}, {70.5f, 0.5f, 35.25f}, {10.0f, 2.0f, 20.0f}, {70.0f, 1.0f, 70.0f}};
    for (const auto& c : cases) {
        ViewCamera camera = {};
        camera.focal = c.focal;
        camera.Zoom(c.factor);
        EXPECT_EQ(camera.focal, c.expected) << c.focal << " x " << c.factor;
    }
}

TEST(Camera, EqualsWithHalvedFocal) {
    const float eye[3] = {1, 2, 3}, target[3] = {0, 0, 0};
    ViewCamera a = MakeCamera(eye, target, 100, 200, 100, false);
    ViewCamera b = a;
    EXPECT_TRUE(a.Equals(b, 0));
    EXPECT_FALSE(a.Equals(b, 1));
    b.focal = 200;
    EXPECT_TRUE(a.Equals(b, 1));
    b = a;
    b.panX = 40;  // pan is not compared
    EXPECT_TRUE(a.Equals(b, 0));
    b.parallel = 1;
    EXPECT_FALSE(a.Equals(b, 0));
}

TEST(Camera, FitVisibleLayersMovesTheTargetOntoTheSightLine) {
    TestDocument scene(200, 100);
    // Shown vertices around (2, 3, 0), one off screen far to the right.
    Layer* layer = scene.AddLayer("shown", {{1, 3, -1}, {3, 3, 1}, {500, 3, 0}});
    scene.AddLayer("hidden", {{-9, 3, 9}})->visible = 0;
    scene.list.UpdateScreen(scene.document.Projection());
    ASSERT_GT(layer->vertices[2].screenX, 200.0f);
    ViewCamera& camera = scene.document.camera;  // eye (0,-10,0) looking along +Y
    camera.FitVisibleLayers(scene.document.Projection());
    EXPECT_NEAR(camera.target.x, 0.0f, 1e-5f);
    EXPECT_NEAR(camera.target.y, 3.0f, 1e-5f);
    EXPECT_NEAR(camera.target.z, 0.0f, 1e-5f);
}

TEST(Camera, FitVisibleLayersCountsTheWholeDoubleResolutionBuffer) {
    TestDocument scene(400, 200);
    scene.document.viewWidth = 200;
    scene.document.viewHeight = 100;
    scene.document.antiAliasing = 1;
    // Both vertices on screen, one of them outside the view-sized corner.
    scene.AddLayer("shown", {{0, 5, 0}, {0.5f, 10, -0.5f}});
    scene.list.UpdateScreen(scene.document.Projection());
    ViewCamera& camera = scene.document.camera;
    camera.FitVisibleLayers(scene.document.Projection());
    EXPECT_NEAR(camera.target.y, 7.5f, 1e-5f);
}

}  // namespace
