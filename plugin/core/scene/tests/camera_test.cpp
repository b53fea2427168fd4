// The camera: angles from eye and target, keyboard steps, pan, fit, zoom,
// comparison and recentring on the visible geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>
#include <vector>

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

struct FitCase {
    const char* name;
    float bounds[6];  // empty when xmin > xmax
};

// The box the fit must show: the scene's bounds, or the unit box the
// camera falls back on for an empty scene and around a single point.
void ShownBox(const FitCase& c, float box[6]) {
    const float unit[6] = {-0.5f, 0.5f, -0.5f, 0.5f, -0.5f, 0.5f};
    bool empty = c.bounds[0] > c.bounds[1];
    bool point = !empty && c.bounds[0] == c.bounds[1] && c.bounds[2] == c.bounds[3] && c.bounds[4] == c.bounds[5];
    for (int i = 0; i < 6; ++i) box[i] = empty ? unit[i] : point ? c.bounds[i] + unit[i] : c.bounds[i];
}

// Twice the area of the convex hull of the points (gift wrapping).
float HullArea(const std::vector<std::pair<float, float>>& points) {
    size_t start = 0, n = points.size();
    for (size_t i = 1; i < n; ++i) {
        if (points[i].first < points[start].first) start = i;
    }
    float area = 0.0f;
    size_t current = start;
    for (size_t guard = 0; guard <= n; ++guard) {
        size_t next = (current + 1) % n;
        for (size_t i = 0; i < n; ++i) {
            float ax = points[next].first - points[current].first, ay = points[next].second - points[current].second;
            float bx = points[i].first - points[current].first, by = points[i].second - points[current].second;
            if (ax * by - ay * bx < 0.0f) next = i;
        }
        area += points[current].first * points[next].second - points[next].first * points[current].second;
        current = next;
        if (current == start) break;
    }
    return std::fabs(area);
}

// Every fit mode shows the whole box, from above, inside the frame with a
// margin, large enough to see and never edge-on: the box's eight corners
// are projected through the camera's own projection, perspective and
// parallel, into a landscape and a portrait buffer.
TEST(Camera, FitShowsTheWholeBoxFromAbove) {
    const float E = FLT_MAX;
    const FitCase cases[] = {
        {"cube", {0, 10, 0, 10, 0, 10}},
        {"flat plan", {-300, 500, 20, 420, 7, 7}},
        {"flat strip along Y", {0, 0.5f, 0, 80, 0, 0}},
        {"tall tower", {0, 1, 0, 1, 0, 40}},
        {"long row along X", {0, 200, 0, 2, 0, 2}},
        {"vertical line", {5, 5, 5, 5, 0, 30}},
        {"point", {3, 3, 4, 4, 5, 5}},
        {"empty scene", {E, -E, E, -E, E, -E}},
    };
    const int buffers[][2] = {{640, 480}, {300, 600}};
    for (const FitCase& c : cases) {
        for (const auto& buffer : buffers) {
            const int w = buffer[0], h = buffer[1];
            for (uint8_t parallel : {0, 1}) {
                float distances[3];
                int m = 0;
                for (uint32_t mode : {CmdFitMode1125, CmdFitMode1126, CmdFitMode1127}) {
                    SCOPED_TRACE(testing::Message() << c.name << ", " << w << " x " << h << ", mode " << mode
                                                    << (parallel ? ", parallel" : ", perspective"));
                    TestDocument scene(w, h);
                    for (int i = 0; i < 6; ++i) scene.list.bounds[i] = c.bounds[i];
                    ViewCamera& camera = scene.document.camera;
                    camera.parallel = parallel;
                    camera.FitScene(scene.document.Projection(), mode);
                    distances[m++] = camera.distance;
                    // From above the +X -Y side.
                    EXPECT_GT(camera.eye.z, camera.target.z);
                    EXPECT_LT(camera.elevation, 60.0f * Pi / 180.0f);
                    EXPECT_GT(camera.eye.x, camera.target.x);
                    EXPECT_LT(camera.eye.y, camera.target.y);
                    float box[6];
                    ShownBox(c, box);
                    std::vector<std::pair<float, float>> corners;
                    float left = FLT_MAX, right = -FLT_MAX, top = FLT_MAX, bottom = -FLT_MAX;
                    for (int k = 0; k < 8; ++k) {
                        MeshVertex v = {};
                        v.x = box[k & 1], v.y = box[2 + (k >> 1 & 1)], v.z = box[4 + (k >> 2 & 1)];
                        ProjectVertex(v, camera, true);
                        if (!parallel) {
                            EXPECT_GT(v.depth, 0.0f) << "corner " << k << " behind the eye";
                        }
                        corners.emplace_back(v.screenX, v.screenY);
                        left = std::min(left, v.screenX), right = std::max(right, v.screenX);
                        top = std::min(top, v.screenY), bottom = std::max(bottom, v.screenY);
                    }
                    // Inside the frame with a margin of 3% of each side.
                    EXPECT_GE(left, 0.03f * w);
                    EXPECT_LE(right, 0.97f * w);
                    EXPECT_GE(top, 0.03f * h);
                    EXPECT_LE(bottom, 0.97f * h);
                    // A real part of the frame: it fills most of one side.
                    EXPECT_GT(std::max((right - left) / w, (bottom - top) / h), 0.5f);
                    // Not edge-on: the outline's area is a fair part of the
                    // box's two longest sides seen square on, at the
                    // target's scale (a box with one side only is a line).
                    float sides[3] = {box[1] - box[0], box[3] - box[2], box[5] - box[4]};
                    std::sort(sides, sides + 3);
                    float scale = camera.focal / camera.distance;
                    if (sides[1] > 0.0f) {
                        EXPECT_GT(HullArea(corners) * 0.5f / (scale * scale * sides[2] * sides[1]), 0.3f);
                    }
                    if (mode == CmdFitMode1126 && !parallel) {
                        EXPECT_NEAR(camera.focal, (w / 2) / std::tan(Pi / 6), 1e-2f);
                    }
                }
                // In perspective wide stands closest, telephoto farthest.
                if (!parallel) {
                    EXPECT_LT(distances[0], distances[1]) << c.name;
                    EXPECT_LT(distances[1], distances[2]) << c.name;
                }
            }
        }
    }
}

// Other modes only turn the camera to the scene's centre.
TEST(Camera, OtherFitModesOnlyRecentre) {
    TestDocument scene(640, 480);
    const float bounds[6] = {0, 10, 0, 10, 0, 5};
    for (int i = 0; i < 6; ++i) scene.list.bounds[i] = bounds[i];
    ViewCamera& camera = scene.document.camera;
    MeshVertex eye = camera.eye;
    float focal = camera.focal;
    camera.FitScene(scene.document.Projection(), 1000);
    EXPECT_EQ(camera.focal, focal);
    EXPECT_EQ(camera.eye.x, eye.x);
    EXPECT_EQ(camera.eye.z, eye.z);
    EXPECT_EQ(camera.target.x, 5.0f);
    EXPECT_EQ(camera.target.z, 2.5f);
    EXPECT_NEAR(camera.distance, std::sqrt(25.0f + 15.0f * 15.0f + 2.5f * 2.5f), 1e-4f);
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
