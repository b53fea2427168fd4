// The view's input on a real scene document: navigation drags against the
// camera computed independently, adaptive rendering and its restoring,
// keys, cursors and timers, the click tools' geometry and their results,
// and the camera path played back along its curve.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "angles.h"
#include "animation.h"
#include "annotation.h"
#include "app_state.h"
#include "app_test_shell.h"
#include "camera_animation.h"
#include "click_tools.h"
#include "command_dispatcher.h"
#include "layer_list.h"
#include "path_spline.h"
#include "slide.h"
#include "string_resources.h"
#include "test_scene.h"
#include "view_document.h"
#include "view_input.h"
#include "view_projection.h"
#include "viewer_state.h"

namespace {

constexpr float OrbitStep = 0.0175f;

struct InputShell : AppTestShell {
    bool capture = false, shift = false, ctrl = false;
    int32_t cursor = -100, cursorX = 10, cursorY = 10;
    std::vector<int32_t> posted;
    void CaptureMouse(WindowHandle) override { capture = true; }
    bool HasCapture(WindowHandle) override { return capture; }
    void ReleaseCapture(WindowHandle) override { capture = false; }
    void ModifierKeys(bool* s, bool* c, bool* a) override { *s = shift, *c = ctrl, *a = false; }
    void SetViewCursor(int32_t c) override { cursor = c; }
    void CursorInView(int32_t* x, int32_t* y) override { *x = cursorX, *y = cursorY; }
    void PostCommand(WindowHandle, int32_t id, intptr_t) override { posted.push_back(id); }
};

// The direction from the target to the eye for the camera's angles.
void EyeOf(const ViewCamera& c, float out[3]) {
    double a = c.azimuth, e = c.elevation;
    out[0] = float(c.target.x + c.distance * std::sin(e) * std::cos(a));
    out[1] = float(c.target.y + c.distance * std::sin(e) * std::sin(a));
    out[2] = float(c.target.z + c.distance * std::cos(e));
}

struct ViewInputTest : ::testing::Test {
    TestDocument scene{400, 300};
    ViewDocument& d = scene.document;
    InputShell shell;

    void SetUp() override {
        scene.AddLayer("walls", {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 2}, {2, 1, 5}});
        scene.list.UpdateBounds();
        d.UpdateVisibleBounds();
        const float eye[3] = {10, -20, 8}, target[3] = {2, 1, 1};
        d.camera = MakeCamera(eye, target, 300.0f, d.bufferWidth, d.bufferHeight, false);
        d.camera.viewKind = 4;
        d.camera.step = 0.5f;
        d.ProjectAll();
        ResetAppState();
        Viewer().CurrentDocument = &d;
    }
    void TearDown() override {
        ResetAppState();
        d.ClearPath();
    }
    void Drag(std::initializer_list<std::pair<int, int>> points, uint32_t keys = 0) {
        auto it = points.begin();
        OnViewLButtonDown(nullptr, false, it->first, it->second, keys);
        for (++it; it != points.end(); ++it) OnViewMouseMove(nullptr, it->first, it->second, keys);
        OnViewLButtonUp(nullptr, (points.end() - 1)->first, (points.end() - 1)->second, keys);
    }
    // An orbit drag over a slow double-resolution solid frame, one move in.
    void StartSlowDrag() {
        d.renderMode = RenderModeSolid;
        d.SetDoubleResolution(1);
        d.frameValue = 1200;
        OnViewLButtonDown(nullptr, false, 100, 100, 0);
        OnViewMouseMove(nullptr, 105, 100, 0);
    }
    void Click(int x, int y, bool twice = false) {
        OnViewLButtonDown(nullptr, twice, x, y, 0);
        OnViewLButtonUp(nullptr, x, y, 0);
    }
};

void ExpectPoint(const MeshVertex& v, const float p[3], float tolerance, const char* what) {
    EXPECT_NEAR(v.x, p[0], tolerance) << what;
    EXPECT_NEAR(v.y, p[1], tolerance) << what;
    EXPECT_NEAR(v.z, p[2], tolerance) << what;
}

// Orbit: 0.0175 rad a pixel about the target, right turns the azimuth
// back, up lowers the eye towards the horizon... as the angles say.
TEST_F(ViewInputTest, AnOrbitDragTurnsTheEyeAboutTheTargetByItsPixels) {
    ViewCamera before = d.camera;
    Drag({{100, 100}, {110, 95}});
    float a = float(before.azimuth - 10 * OrbitStep), e = float(before.elevation + 5 * OrbitStep);
    EXPECT_NEAR(d.camera.azimuth, a, 1e-5);
    EXPECT_NEAR(d.camera.elevation, e, 1e-5);
    ViewCamera expected = before;
    expected.azimuth = a, expected.elevation = e;
    float eye[3];
    EyeOf(expected, eye);
    ExpectPoint(d.camera.eye, eye, 1e-3f, "eye");
    const float target[3] = {before.target.x, before.target.y, before.target.z};
    ExpectPoint(d.camera.target, target, 0, "target");
    EXPECT_EQ(d.layers->viewHistoryCount, 1);  // the drag went into the history
}

// Rotate: the target turns about the eye by the half field of view / 100
// a pixel.
TEST_F(ViewInputTest, ARotateDragTurnsTheTargetAboutTheEye) {
    Viewer().NavigationSubMode = CmdRotate;
    ViewCamera before = d.camera;
    Drag({{100, 100}, {90, 100}});
    double step = std::atan(double(d.bufferWidth / 2) / before.focal) / 100.0;
    float a = float(before.azimuth + 10 * step);
    EXPECT_NEAR(d.camera.azimuth, a, 1e-5);
    const float eye[3] = {before.eye.x, before.eye.y, before.eye.z};
    ExpectPoint(d.camera.eye, eye, 1e-4f, "eye");
    // target = eye - distance D
    double e = before.elevation;
    const float target[3] = {float(eye[0] - before.distance * std::sin(e) * std::cos(a)),
                             float(eye[1] - before.distance * std::sin(e) * std::sin(a)),
                             float(eye[2] - before.distance * std::cos(e))};
    ExpectPoint(d.camera.target, target, 1e-3f, "target");
}

// Dolly moves eye and target along the line of sight by the camera's step.
TEST_F(ViewInputTest, ADollyDragMovesAlongTheLineOfSight) {
    Viewer().NavigationSubMode = CmdDolly;
    ViewCamera before = d.camera;
    Drag({{100, 100}, {100, 96}});  // 4 pixels up: forward
    float f[3] = {before.target.x - before.eye.x, before.target.y - before.eye.y, before.target.z - before.eye.z};
    float n = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
    const float eye[3] = {before.eye.x + 2.0f * f[0] / n, before.eye.y + 2.0f * f[1] / n,
                          before.eye.z + 2.0f * f[2] / n};
    ExpectPoint(d.camera.eye, eye, 1e-4f, "eye");
}

// Pan: the point under the press stays under the cursor.
TEST_F(ViewInputTest, APanDragKeepsTheTargetUnderTheCursor) {
    Viewer().NavigationMode = DragPan;
    MeshVertex t = d.camera.target;
    ProjectVertex(t, d.camera, true);
    Drag({{100, 100}, {130, 80}});
    MeshVertex moved = MeshVertex{};
    moved.x = t.x, moved.y = t.y, moved.z = t.z;
    ProjectVertex(moved, d.camera, true);
    EXPECT_NEAR(moved.screenX, t.screenX + 30, 0.05);
    EXPECT_NEAR(moved.screenY, t.screenY - 20, 0.05);
}

TEST_F(ViewInputTest, ZoomDragsScaleTheFocalByTheLargerOffset) {
    struct Case {
        int dx, dy;
        float factor;
    } cases[] = {{3, -5, 1 / 1.05f}, {-3, 5, 1.05f},     {5, -5, 1 / 1.05f},
                 {8, 2, 1.08f},      {-8, 2, 1 / 1.08f}, {0, 0, 1.0f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(ZoomDragFactor(c.dx, c.dy), c.factor) << c.dx << " " << c.dy;
    Viewer().NavigationMode = DragZoom;
    float focal = d.camera.focal;
    Drag({{100, 100}, {103, 105}});  // dy upwards -5: zoom out
    EXPECT_FLOAT_EQ(d.camera.focal, focal / 1.05f);
    // Ctrl held makes any left drag a zoom.
    Viewer().NavigationMode = DragOrbit;
    shell.ctrl = true;
    HandleViewerKey(0, true);
    focal = d.camera.focal;
    Drag({{100, 100}, {100, 90}});
    EXPECT_FLOAT_EQ(d.camera.focal, focal * 1.1f);
}

TEST_F(ViewInputTest, AZoomWindowNeedsMoreThanThreePixelsEachWay) {
    Viewer().NavigationMode = DragZoomWindow;
    ViewCamera before = d.camera;
    Drag({{100, 100}, {103, 140}});
    EXPECT_TRUE(d.camera.Equals(before, 0));
    Drag({{100, 100}, {104, 104}});
    EXPECT_GT(d.camera.focal, before.focal * 10);  // an 4 x 4 window fills the view
}

// A slow double-resolution solid frame: the drag draws single resolution
// in wireframe; the release puts both back.
TEST_F(ViewInputTest, ADragLowersTheQualityAndTheReleaseRestoresIt) {
    StartSlowDrag();
    EXPECT_EQ(d.antiAliasing, 0);
    EXPECT_EQ(d.renderMode, RenderModeWireframe);
    OnViewLButtonUp(nullptr, 105, 100, 0);
    EXPECT_EQ(d.antiAliasing, 1);
    EXPECT_EQ(d.renderMode, RenderModeSolid);
    EXPECT_EQ(d.bufferWidth, 800);
    ASSERT_FALSE(shell.redraws.empty());
    EXPECT_TRUE(shell.redraws.back().rerender);
}

// Another window took the capture mid-drag: the drag ends, the render mode
// and double resolution come back, and a later move does nothing.
TEST_F(ViewInputTest, ADragThatLosesTheCaptureEndsAndRestoresTheRendering) {
    StartSlowDrag();
    shell.capture = false;
    OnViewCaptureLost(nullptr);
    EXPECT_EQ(d.renderMode, RenderModeSolid);
    EXPECT_EQ(d.antiAliasing, 1);
    EXPECT_EQ(ViewInput().dragMode, DragIdle);
    EXPECT_EQ(Viewer().LeftButtonDown, 0);
    ViewCamera after = d.camera;
    OnViewMouseMove(nullptr, 150, 100, 0);
    EXPECT_TRUE(d.camera.Equals(after, 0));
}

TEST_F(ViewInputTest, TheWalkthroughMovesFromThePressPointAndShiftLifts) {
    Viewer().ActiveTool = ToolWalkthrough;
    ViewCamera before = d.camera;
    OnViewLButtonDown(nullptr, false, 100, 100, 0);
    OnViewMouseMove(nullptr, 100, 110, 0);  // 10 down: backwards
    float f[2] = {before.target.x - before.eye.x, before.target.y - before.eye.y};
    float n = std::hypot(f[0], f[1]);
    float k = -before.distance * 0.0001f * 10.0f / n;
    const float eye[3] = {before.eye.x + f[0] * k, before.eye.y + f[1] * k, before.eye.z};
    ExpectPoint(d.camera.eye, eye, 1e-4f, "walk");
    EXPECT_EQ(shell.cursor, 132);  // down
    EXPECT_EQ(shell.calls.back(), "timer 2 10");
    shell.shift = true;
    ViewCamera walked = d.camera;
    OnViewMouseMove(nullptr, 100, 95, 0);  // 5 up from the anchor: rises
    float rise = 5 * (d.visibleBounds[5] - d.visibleBounds[4]) * 0.0002f;
    const float lifted[3] = {walked.eye.x, walked.eye.y, walked.eye.z + rise};
    ExpectPoint(d.camera.eye, lifted, 1e-5f, "lift");
    OnViewLButtonUp(nullptr, 100, 95, 0);
    EXPECT_EQ(shell.calls.back(), "kill 2");
}

TEST_F(ViewInputTest, WalkCursorsFollowTheDirectionBySectors) {
    struct Case {
        int dx, dy, cursor;
    } cases[] = {{0, -10, 131},   {0, 10, 132},  {10, 0, 133},   {-10, 0, 134}, {10, -10, 135},
                 {-10, -10, 136}, {10, 10, 137}, {-10, 10, 138}, {10, -4, 133}, {10, -5, 135}};
    for (const Case& c : cases) EXPECT_EQ(WalkCursorFor(c.dx, c.dy), c.cursor) << c.dx << " " << c.dy;
}

TEST_F(ViewInputTest, HouseFacesPostTheirStandardViews) {
    const int32_t expected[16] = {1007, 1010, 1008, 1009, 1006, 1005, 1005, 1009,
                                  1010, 1007, 1010, 1008, 1009, 1006, 1005, 1005};
    for (int f = 0; f < 16; ++f) {
        EXPECT_EQ(HouseSectorToViewCommand(f, 4), expected[f]) << f;
        EXPECT_EQ(HouseSectorToViewCommand(f, 1), 1004) << f;
    }
    EXPECT_EQ(HouseSectorToViewCommand(16, 4), 1004);
    EXPECT_EQ(HouseSectorToViewCommand(-1, 4), 1004);
}

TEST_F(ViewInputTest, KeysPostTheirCommandsAndModifiersChangeTheCursor) {
    HandleViewerKey('R', true);
    EXPECT_EQ(shell.posted, std::vector<int32_t>{CmdRotate});
    HandleViewerKey('Q', true);
    EXPECT_EQ(shell.beeps, 1);
    shell.shift = true;
    HandleViewerKey(0x10, true);  // Shift alone: the cursor only
    EXPECT_EQ(shell.beeps, 1);
    EXPECT_EQ(ViewInput().modifierMode, uint32_t(DragPan));
    EXPECT_EQ(shell.cursor, 104);
    shell.ctrl = true;
    HandleViewerKey(0x11, true);
    EXPECT_EQ(shell.cursor, 110);
    Viewer().ColourScheme = SchemeLight;
    HandleViewerKey(0, true);
    EXPECT_EQ(shell.cursor, 106);
    shell.ctrl = false;
    HandleViewerKey('Z', true);  // Shift+Z
    EXPECT_EQ(shell.posted.back(), CmdZoomWindow);
    // Over the house widget the modifiers do not count.
    ViewInput().modifierMode = ModifierOverHouse;
    HandleViewerKey(0, true);
    EXPECT_EQ(shell.cursor, 0);
}

TEST_F(ViewInputTest, EachModeAndToolHasItsCursor) {
    struct Case {
        uint32_t tool, mode, subMode;
        int32_t points, cursor;
    } cases[] = {
        {ToolNone, 1, CmdOrbit, 0, 102},
        {ToolNone, 1, CmdRotate, 0, 117},
        {ToolNone, 1, CmdDolly, 0, 103},
        {ToolNone, 2, CmdOrbit, 0, 104},
        {ToolNone, 3, CmdOrbit, 0, 109},
        {ToolNone, 4, CmdOrbit, 0, 110},
        {ToolLorvane, 1, CmdOrbit, 0, 114},
        {ToolLorvane, 1, CmdOrbit, 1, 115},
        {ToolLorvane, 1, CmdOrbit, 2, 116},
        {ToolMektic, 1, CmdOrbit, 1, 127},
        {ToolMektic, 1, CmdOrbit, 2, 125},
        {ToolDistance, 1, CmdOrbit, 0, 130},
        {ToolInteractiveMektic, 1, CmdOrbit, 0, 162},
        {ToolWalkthrough, 1, CmdOrbit, 0, 196},
        {ToolAutoMotion, 1, CmdOrbit, 0, 0},
        {ToolAnimationPath, 1, CmdOrbit, 0, 189},
    };
    for (const Case& c : cases) {
        Viewer().ActiveTool = c.tool;
        Viewer().NavigationMode = c.mode;
        Viewer().NavigationSubMode = c.subMode;
        d.ClearPath();
        for (int i = 0; i < c.points; ++i) d.AddPathPoint();
        EXPECT_EQ(ChooseViewCursor(50, 50), c.cursor) << c.tool << " " << c.mode << " " << c.subMode;
    }
    Viewer().ActiveTool = ToolAnnotation;
    for (uint32_t kind : {1166u, 1167u, 1168u}) {
        d.toolStage = kind;
        EXPECT_EQ(ChooseViewCursor(50, 50), kind == 1166 ? 194 : kind == 1167 ? 193 : 195);
    }
    // During auto-rotation Shift shows the pan cursor.
    Viewer().ActiveTool = ToolAutoMotion;
    ViewInput().modifierMode = DragPan;
    EXPECT_EQ(ChooseViewCursor(50, 50), 104);
}

TEST_F(ViewInputTest, AutoRotationTurnsSevenStepsATick) {
    float a = d.camera.azimuth;
    OnViewTimer(nullptr, 1073);
    EXPECT_NEAR(d.camera.azimuth, a - 7 * OrbitStep, 1e-5);
    EXPECT_EQ(shell.calls, (std::vector<std::string>{"kill 1073", "timer 1073 1"}));
}

// From 1.0 rad the orbit swings up to pi / 4, then down to 3 pi / 4, and
// back, one step a tick.
TEST_F(ViewInputTest, AutoOrbitSwingsBetweenItsElevations) {
    d.camera.elevation = 1.0f;
    d.camera.Update(CameraElevationChanged | CameraMoveEye);
    double e = 1.0;
    bool up = true;
    float lowest = 10, highest = -10;
    for (int tick = 0; tick < 200; ++tick) {
        OnViewTimer(nullptr, 1113);
        if (up && e <= PiDouble / 4) up = false;
        else if (!up && e >= 3 * PiDouble / 4) up = true;
        e += up ? -OrbitStep : OrbitStep;
        ASSERT_NEAR(d.camera.elevation, e, 1e-3) << tick;
        lowest = std::min(lowest, d.camera.elevation);
        highest = std::max(highest, d.camera.elevation);
    }
    EXPECT_LT(lowest, PiDouble / 4);
    EXPECT_GT(highest, 3 * PiDouble / 4);
    // Each tick arms the next one a millisecond later.
    EXPECT_EQ(shell.calls.back(), "timer 1113 1");
}

// --- click tools ---

TEST_F(ViewInputTest, LorvaneHalfAngleIsTheOpeningLimited) {
    struct Case {
        double degrees, expected;
    } cases[] = {{80, 67.5}, {-30, 30}, {30, 30}, {0, 1}, {20, 20}, {-20, 20}, {175, 67.5}};
    for (const Case& c : cases) {
        double a = c.degrees * PiDouble / 180;
        // axis from (100, 100) towards 170 degrees, so that the third click
        // crosses the half turn.
        double axis = 170 * PiDouble / 180;
        float h = LorvaneHalfAngle(100, 100, float(100 + 50 * std::cos(axis)), float(100 + 50 * std::sin(axis)),
                                   float(100 + 70 * std::cos(axis + a)), float(100 + 70 * std::sin(axis + a)));
        EXPECT_NEAR(h * 180 / PiDouble, c.expected, 1e-3) << c.degrees;
    }
}

TEST_F(ViewInputTest, TheViewConeIsHitByRegion) {
    float corners[3][2];
    ConeCorners(100, 100, 200, 100, float(PiDouble / 6), corners);
    float r = float(100 / std::cos(PiDouble / 6));
    EXPECT_NEAR(corners[1][0], 100 + r * std::cos(-PiDouble / 6), 1e-3);
    EXPECT_NEAR(corners[2][1], 100 + r * std::sin(PiDouble / 6), 1e-3);
    struct Case {
        int x, y, region;
    } cases[] = {{105, 100, 1},
                 {195, 100, 3},
                 {150, 100, 2},
                 {150, 140, 0},
                 {90, 100, 0},
                 {260, 100, 0},
                 // The ends are hit within the axis length over the square root of 10.
                 {131, 100, 1},
                 {132, 100, 2},
                 {169, 100, 3},
                 {168, 100, 2}};
    for (const Case& c : cases) EXPECT_EQ(HitTestViewCone(corners, 200, 100, c.x, c.y), c.region) << c.x;
}

// Three clicks on the top view: eye, target and opening; the side view
// shows them; dragging near the target lifts the target only; a press
// outside the cone gives the perspective camera.
TEST_F(ViewInputTest, LorvaneThreeClicksGiveTheCameraThroughTheCone) {
    d.SetDoubleResolution(1);
    d.renderMode = RenderModeSolid;
    ASSERT_EQ(DispatchCommand(nullptr, CmdLorvaneTool, 0, 0, false), 0);
    EXPECT_EQ(d.renderMode, RenderModeWireframe);
    EXPECT_EQ(d.camera.viewKind, 1u);
    ViewCamera top = d.camera;
    ClickToolState& tools = ClickTools();
    OnViewMouseMove(nullptr, 60, 60, 0);  // no point yet: nothing follows
    EXPECT_EQ(tools.hasFloating, 0);
    Click(100, 150);
    Click(250, 150);
    OnViewMouseMove(nullptr, 250, 100, 0);
    EXPECT_EQ(tools.hasFloating, 1);
    Click(250, 100);
    ASSERT_EQ(d.pathPointCount, 3);
    double h = std::atan2(50.0, 150.0);
    EXPECT_NEAR(tools.halfAngle, h, 1e-5);
    EXPECT_EQ(d.camera.parallel, 1);
    // The eye and the target are where the clicks were on the top view.
    MeshVertex eye = d.pathPoints[0], target = d.pathPoints[1];
    ProjectVertex(eye, top, true);
    ProjectVertex(target, top, true);
    EXPECT_NEAR(eye.screenX, 100, 0.01);
    EXPECT_NEAR(target.screenX, 250, 0.01);
    EXPECT_NEAR(target.screenY, 150, 0.01);
    // A drag near the target lifts it.
    float corners[3][2];
    ASSERT_TRUE(GetViewConeTriangle(&d, corners));
    MeshVertex t = d.pathPoints[1];
    ProjectVertex(t, d.camera, true);
    float eyeZ = d.pathPoints[0].z, targetZ = d.pathPoints[1].z;
    MeshVertex e0 = d.pathPoints[0];
    ProjectVertex(e0, d.camera, true);
    int tx = int(t.screenX + (e0.screenX > t.screenX ? 3 : -3)), ty = int(t.screenY);  // inside, by the base
    OnViewLButtonDown(nullptr, false, tx, ty, 0);
    EXPECT_EQ(tools.coneRegion, 3u);
    OnViewMouseMove(nullptr, tx, ty - 20, 0);
    OnViewLButtonUp(nullptr, tx, ty - 20, 0);
    EXPECT_EQ(d.pathPoints[0].z, eyeZ);
    // The target rose by the drag's 20 pixels of the side view.
    EXPECT_GT(d.pathPoints[1].z, targetZ);
    MeshVertex lifted = d.pathPoints[1];
    ProjectVertex(lifted, d.camera, true);
    EXPECT_NEAR(lifted.screenY, t.screenY - 20, 0.01);
    EXPECT_NEAR(lifted.screenX, t.screenX, 0.01);
    // Outside the cone: the camera from the eye to the target.
    MeshVertex p0 = d.pathPoints[0], p1 = d.pathPoints[1];
    Click(2, 2);
    EXPECT_EQ(Viewer().ActiveTool, uint32_t(ToolNone));
    EXPECT_EQ(d.camera.parallel, 0);
    const float e[3] = {p0.x, p0.y, p0.z}, g[3] = {p1.x, p1.y, p1.z};
    ExpectPoint(d.camera.eye, e, 0, "eye");
    ExpectPoint(d.camera.target, g, 0, "target");
    EXPECT_NEAR(d.camera.focal, float(d.bufferWidth / 2) / std::tan(float(h)), 1e-2);
    EXPECT_EQ(d.renderMode, RenderModeSolid);
    EXPECT_EQ(d.antiAliasing, 1);
    EXPECT_EQ(d.pathPointCount, 0);
}

TEST_F(ViewInputTest, MekticPlaneGoesThroughTheLineWithTheThirdClickCutAway) {
    ASSERT_EQ(DispatchCommand(nullptr, CmdMekticTool, 0, 0, false), 0);
    ViewCamera top = d.camera;
    struct Case {
        int x0, y0, x1, y1, x2, y2;
    } cases[] = {{100, 100, 300, 200, 150, 50},
                 {100, 100, 300, 200, 250, 250},
                 {200, 50, 200, 250, 100, 150},
                 {200, 50, 200, 250, 300, 150}};
    for (const Case& c : cases) {
        ASSERT_EQ(DispatchCommand(nullptr, CmdMekticTool, 0, 0, false), 0);
        d.sectionCut = 0;
        Click(c.x0, c.y0);
        Click(c.x1, c.y1);
        EXPECT_EQ(ChooseViewCursor(0, 0), 125);
        MeshVertex third = {};
        third.screenX = float(c.x2), third.screenY = float(c.y2);
        UnprojectVertex(third, top, false);
        MeshVertex a = {}, b = {};
        a.screenX = float(c.x0), a.screenY = float(c.y0);
        b.screenX = float(c.x1), b.screenY = float(c.y1);
        UnprojectVertex(a, top, false);
        UnprojectVertex(b, top, false);
        Click(c.x2, c.y2);
        EXPECT_EQ(d.sectionCut, 1);
        EXPECT_EQ(Viewer().ActiveTool, uint32_t(ToolNone));
        const float* p = d.clipPlane;
        // Vertical, through both ends, the third click on the cut side.
        EXPECT_NEAR(p[2], 0, 1e-5);
        EXPECT_NEAR(p[0] * a.x + p[1] * a.y + p[3], 0, 1e-4);
        EXPECT_NEAR(p[0] * b.x + p[1] * b.y + p[3], 0, 1e-4);
        float side = p[0] * third.x + p[1] * third.y + p[3];
        EXPECT_LT(side, 0) << c.x2 << " " << c.y2;
        // Its normal is the line's perpendicular.
        EXPECT_NEAR(p[0] * (b.x - a.x) + p[1] * (b.y - a.y), 0, 1e-4);
    }
}

// The side arrows point away from the cursor, for a vertical line too.
TEST_F(ViewInputTest, MekticArrowsPointAwayFromTheCursor) {
    struct Case {
        float x0, y0, x1, y1, cx, cy;
    } cases[] = {{0, 0, 100, 50, 30, -40}, {0, 0, 100, 50, 30, 80}, {50, 0, 50, 100, 0, 50},
                 {50, 0, 50, 100, 90, 50}, {50, 100, 50, 0, 0, 50}, {0, 10, 100, 10, 40, 0}};
    for (const Case& c : cases) {
        float theta = MekticArrowAngle(c.x0, c.y0, c.x1, c.y1, c.cx, c.cy);
        float mx = (c.x0 + c.x1) / 2, my = (c.y0 + c.y1) / 2;
        // The cursor lies against the arrows' direction.
        float along = (c.cx - mx) * std::cos(theta) + (c.cy - my) * std::sin(theta);
        EXPECT_LT(along, 0) << c.x0 << " " << c.y0 << " " << c.x1 << " " << c.y1 << " " << c.cx;
        float perpendicular = (c.x1 - c.x0) * std::cos(theta) + (c.y1 - c.y0) * std::sin(theta);
        EXPECT_NEAR(perpendicular, 0, 1e-3);
    }
}

TEST_F(ViewInputTest, TheDistanceLabelIsTheDistanceOfThePickedVertices) {
    ASSERT_EQ(DispatchCommand(nullptr, CmdDistance, 0, 0, false), 0);
    const MeshVertex* v = d.layers->layers[0]->vertices;
    Click(int(v[1].screenX), int(v[1].screenY));
    ASSERT_EQ(d.pathPointCount, 1);
    OnViewMouseMove(nullptr, int(v[4].screenX), int(v[4].screenY), 0);
    ASSERT_EQ(ClickTools().hasFloating, 1);
    char label[64];
    FormatDistanceLabel(d.pathPoints[0], ClickTools().floating, 0, label, sizeof label);
    EXPECT_STREQ(label, "5.477");  // (4,0,0) to (2,1,5): sqrt(30)
    // The units run to 20 (string 12219); past them the number stands alone.
    SetStringTableLoader([](uint32_t id, char* buffer, int size) {
        return std::snprintf(buffer, size_t(size), "%s", id == 12219 ? "Parsecs" : "");
    });
    FormatDistanceLabel(d.pathPoints[0], ClickTools().floating, 20, label, sizeof label);
    EXPECT_STREQ(label, "5.477 Parsecs");
    FormatDistanceLabel(d.pathPoints[0], ClickTools().floating, 21, label, sizeof label);
    EXPECT_STREQ(label, "5.477");
    SetStringTableLoader(nullptr);
    // A second press clears the measurement, even on a vertex.
    Click(int(v[4].screenX), int(v[4].screenY));
    EXPECT_EQ(d.pathPointCount, 0);
    // Empty space beeps (no layer is shown)...
    d.layers->layers[0]->visible = 0;
    Click(5, 5);
    EXPECT_EQ(shell.beeps, 1);
    // ... and a double click ends the tool.
    Click(5, 5, true);
    EXPECT_EQ(shell.posted.back(), CmdCancelTool);
}

TEST_F(ViewInputTest, AnAnnotationGoesOnTheSlideItsToolChose) {
    ASSERT_TRUE(d.AddSlide());
    shell.selectedSlide = 0;
    d.camera.panX = 7;
    ASSERT_EQ(DispatchCommand(nullptr, CmdAnnotateArrow, 0, 0, false), 0);
    ASSERT_EQ(d.slideCount, 1);  // the selected slide matches the view
    Click(40, 50);
    shell.selectedSlide = -1;  // the selection moved meanwhile
    Click(140, 90);
    ASSERT_EQ(d.slides[0].annotationCount, 1);
    const Annotation& a = d.slides[0].annotations[0];
    EXPECT_EQ(a.type, 1167u);
    EXPECT_FLOAT_EQ(a.x1, 40 - (d.camera.centreX + 7));
    EXPECT_FLOAT_EQ(a.y2, 90 - d.camera.centreY);
    EXPECT_EQ(Viewer().ActiveTool, uint32_t(ToolNone));
    EXPECT_EQ(shell.calls.back(), "select 0 0");  // the new note, not its slide
    // A slide that no longer matches the view: a new one takes the note.
    shell.selectedSlide = 0;
    d.camera.focal *= 2;
    ASSERT_EQ(DispatchCommand(nullptr, CmdAnnotateEllipse, 0, 0, false), 0);
    ASSERT_EQ(d.slideCount, 2);
    Click(10, 10);
    Click(60, 40);
    EXPECT_EQ(d.slides[0].annotationCount, 1);
    EXPECT_EQ(d.slides[1].annotationCount, 1);
    EXPECT_EQ(shell.calls.back(), "select 1 0");
}

// --- camera path ---

Animation PathAnimation(std::initializer_list<std::initializer_list<float>> points, uint32_t look) {
    Animation a = {};
    a.pointCount = int32_t(points.size());
    a.points = static_cast<MeshVertex*>(std::calloc(points.size(), sizeof(MeshVertex)));
    int i = 0;
    for (auto p : points) {
        auto it = p.begin();
        a.points[i].x = it[0], a.points[i].y = it[1], a.points[i].z = it[2];
        ++i;
    }
    a.heightPoint.z = 1.5f;
    a.lookFlags = look;
    a.imageCount = 100;
    a.modelMatrix[0] = a.modelMatrix[5] = a.modelMatrix[10] = a.modelMatrix[15] = 1;
    return a;
}

TEST_F(ViewInputTest, ATwoPointPathMovesAlongItsSegment) {
    Animation a = PathAnimation({{0, 0, 0}, {10, 20, 0}}, AnimationLooksAhead);
    StartAnimationPlayback(a);
    EXPECT_EQ(Viewer().ActiveTool, uint32_t(ToolAnimationPlayback));
    float distance = d.camera.distance;
    for (int tick = 0; tick < 100; ++tick) {
        OnViewTimer(nullptr, TimerPlayback);
        float t = float(tick) / 100;
        const float eye[3] = {10 * t, 20 * t, 1.5f};
        ExpectPoint(d.camera.eye, eye, 1e-4f, "eye");
        // Looking ahead along the path, level, at its distance.
        float target[3] = {eye[0] + distance / std::sqrt(5.0f), eye[1] + 2 * distance / std::sqrt(5.0f), 1.5f};
        ExpectPoint(d.camera.target, target, 1e-3f, "target");
    }
    EXPECT_EQ(shell.posted.back(), CmdCancelTool);  // ends by itself after 100 ticks
    a.Free();
}

TEST_F(ViewInputTest, PlaybackFollowsTheTensionSpline) {
    Animation a =
        PathAnimation({{5, 5, 0}, {0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 12, 0}}, AnimationLooksAtFirstPoint);
    // The spline of the path without its first point, the point looked at.
    MeshVertex path[4];
    std::memcpy(path, a.points + 1, sizeof path);
    float coefficients[5][3], length = 0;
    PathSplineCoefficients(4, path, coefficients, &length);
    StartAnimationPlayback(a);
    a.Free();  // the playback keeps its own copy
    for (int tick = 0; tick < 100; ++tick) {
        OnViewTimer(nullptr, TimerPlayback);
        MeshVertex expected = {};
        int interval = 2;
        PathSplinePoint(4, path, coefficients, length, float(tick) / 100, &expected, &interval);
        const float eye[3] = {expected.x, expected.y, 1.5f}, target[3] = {5, 5, 1.5f};
        ExpectPoint(d.camera.eye, eye, 1e-4f, "eye");
        ExpectPoint(d.camera.target, target, 0, "target");
        EXPECT_NEAR(d.camera.focal, float(d.bufferWidth / 2) / std::tan(float(PiDouble / 3)), 1e-3);
    }
}

// A press pauses the playback and drags rotate; the release resumes it.
TEST_F(ViewInputTest, APressPausesThePlayback) {
    Animation a = PathAnimation({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, AnimationLooksAhead);
    StartAnimationPlayback(a);
    a.Free();
    shell.calls.clear();
    OnViewLButtonDown(nullptr, false, 100, 100, 0);
    EXPECT_EQ(shell.calls.back(), "kill 5");
    EXPECT_EQ(shell.cursor, 117);
    float azimuth = d.camera.azimuth;
    OnViewMouseMove(nullptr, 90, 100, 0);
    EXPECT_NE(d.camera.azimuth, azimuth);
    OnViewLButtonUp(nullptr, 90, 100, 0);
    EXPECT_EQ(shell.calls.back(), "timer 5 10");
}

// Paths the playback cannot follow leave the camera alone.
TEST_F(ViewInputTest, PathsWithoutACurveDoNotMoveTheCamera) {
    ViewCamera before = d.camera;
    Animation empty = PathAnimation({}, AnimationLooksAhead);
    StepCameraAnimation(empty);
    Animation lookOnly = PathAnimation({{1, 1, 1}, {2, 2, 2}}, AnimationLooksAtFirstPoint);
    StepCameraAnimation(lookOnly);
    Animation noImages = PathAnimation({{1, 1, 1}, {2, 2, 2}}, AnimationLooksAhead);
    noImages.imageCount = 0;
    StepCameraAnimation(noImages);
    EXPECT_TRUE(d.camera.Equals(before, 0));
    empty.Free();
    lookOnly.Free();
    noImages.Free();
}

TEST_F(ViewInputTest, ThePathToolRecordsClicksAndAnAnimation) {
    shell.question = AnswerNo;  // looks ahead
    ASSERT_EQ(DispatchCommand(nullptr, CmdAddAnimation, 0, 0, false), 0);
    Click(100, 100);
    EXPECT_EQ(ChooseViewCursor(0, 0), 189);
    Click(200, 120);
    Click(250, 200);
    Click(250, 200, true);  // the second press of a double click
    EXPECT_EQ(d.pathPointCount, 3);
    EXPECT_EQ(shell.posted.back(), CmdAnimationPoint);
    std::vector<MeshVertex> samples = CameraPathSamples(d.pathPointCount, d.pathPoints, 20);
    ASSERT_EQ(samples.size(), 21u);
    EXPECT_NEAR(samples.front().x, d.pathPoints[0].x, 1e-4);
    EXPECT_NEAR(samples.back().y, d.pathPoints[2].y, 1e-2);
    ASSERT_EQ(DispatchCommand(nullptr, CmdAnimationPoint, 0, 0, false), 0);
    Click(100, 100);  // the height: posts the second step
    EXPECT_EQ(shell.posted.back(), CmdAnimationPoint);
}

}  // namespace

namespace {

// The interactive cut moves the section plane by a hundredth of the
// scene's diagonal a pixel.
TEST_F(ViewInputTest, TheInteractiveCutMovesThePlaneWithTheDrag) {
    ASSERT_EQ(DispatchCommand(nullptr, CmdInteractiveMektic, 0, 0, false), 0);
    ASSERT_EQ(d.sectionCut, 1);
    float before = d.clipPlane[3];
    const float* b = d.layers->bounds;
    double diagonal = std::sqrt(double(b[1] - b[0]) * (b[1] - b[0]) + double(b[3] - b[2]) * (b[3] - b[2]) +
                                double(b[5] - b[4]) * (b[5] - b[4]));
    Drag({{100, 100}, {107, 140}, {104, 10}});
    EXPECT_NEAR(d.clipPlane[3], before + 4 * diagonal * 0.01, 1e-5);
}

struct AnnotationShell : InputShell {
    int32_t slide = 0, annotation = 0;
    bool SelectedAnnotation(int32_t* s, int32_t* a) override {
        *s = slide, *a = annotation;
        return true;
    }
};

// A press in the selected annotation drags it; a press on a corner handle
// moves that corner only.
TEST_F(ViewInputTest, AnnotationsAreDraggedByTheirBodyOrCorner) {
    AnnotationShell notes;
    ASSERT_TRUE(d.AddSlide());
    Annotation a = {};
    a.Set(AnnotationEllipse, -50, -40, 50, 40, nullptr, nullptr, 0, 0, 0, 0);
    d.slides[0].AddAnnotation(a);
    const Annotation& note = d.slides[0].annotations[0];
    ScreenRect body, h1, h2;
    note.GetScreenRects(&body, &d, &h1, &h2, nullptr, 0, 0, 1.0f);
    int cx = (body.left + body.right) / 2, cy = (body.top + body.bottom) / 2;
    OnViewLButtonDown(nullptr, false, cx, cy, 0);
    EXPECT_EQ(ViewInput().dragMode, uint32_t(DragAnnotation));
    OnViewMouseMove(nullptr, cx + 6, cy - 4, 0);
    OnViewLButtonUp(nullptr, cx + 6, cy - 4, 0);
    EXPECT_FLOAT_EQ(note.x1, -44);
    EXPECT_FLOAT_EQ(note.y2, 36);
    note.GetScreenRects(&body, &d, &h1, &h2, nullptr, 0, 0, 1.0f);
    int hx = (h2.left + h2.right) / 2, hy = (h2.top + h2.bottom) / 2;
    OnViewLButtonDown(nullptr, false, hx, hy, 0);
    EXPECT_EQ(ViewInput().annotationHandle, 2u);
    OnViewMouseMove(nullptr, hx + 10, hy + 10, 0);
    OnViewLButtonUp(nullptr, hx + 10, hy + 10, 0);
    EXPECT_FLOAT_EQ(note.x1, -44);
    EXPECT_FLOAT_EQ(note.x2, 66);
    EXPECT_FLOAT_EQ(note.y2, 46);
}

}  // namespace

namespace {

// Step-by-step rendering is off while an animation plays and comes back
// however the playback ends: by its last step or by Esc.
TEST_F(ViewInputTest, ThePlaybackGivesBackStepByStepRenderingHoweverItEnds) {
    for (bool escape : {false, true}) {
        Viewer().StepByStepRendering = 1;
        Animation a = PathAnimation({{0, 0, 0}, {10, 0, 0}}, AnimationLooksAhead);
        a.imageCount = 3;
        StartAnimationPlayback(a);
        a.Free();
        EXPECT_EQ(Viewer().StepByStepRendering, 0);
        if (!escape)
            for (int tick = 0; tick < 3; ++tick) OnViewTimer(nullptr, TimerPlayback);
        ASSERT_EQ(DispatchCommand(nullptr, CmdCancelTool, 0, 0, false), 0);
        EXPECT_EQ(Viewer().ActiveTool, uint32_t(ToolNone));
        EXPECT_EQ(Viewer().StepByStepRendering, 1) << escape;
    }
}

}  // namespace

namespace {

struct SlideShell : InputShell {
    bool SelectedAnnotation(int32_t*, int32_t*) override { return false; }
};

// With only a slide selected, a press on one of its annotations selects
// and drags it; a slide without annotations shows none.
TEST_F(ViewInputTest, ASelectedSlideOffersItsAnnotations) {
    SlideShell slides;
    ASSERT_TRUE(d.AddSlide());
    ASSERT_TRUE(d.AddSlide());
    Annotation a = {};
    a.Set(AnnotationArrow, -30, -30, 30, 30, nullptr, nullptr, 0, 0, 0, 0);
    d.slides[1].AddAnnotation(a);
    int32_t slide = -1, annotation = -1;
    slides.selectedSlide = 0;
    EXPECT_FALSE(GetAnnotationSelection(&slide, &annotation));
    slides.selectedSlide = 5;
    EXPECT_FALSE(GetAnnotationSelection(&slide, &annotation));
    slides.selectedSlide = 1;
    ASSERT_TRUE(GetAnnotationSelection(&slide, &annotation));
    EXPECT_EQ(slide, 1);
    EXPECT_EQ(annotation, -1);
    int cx = int(d.camera.centreX), cy = int(d.camera.centreY);
    OnViewLButtonDown(nullptr, false, cx, cy, 0);
    EXPECT_EQ(ViewInput().dragMode, uint32_t(DragAnnotation));
    // The slide, then its annotation under the press, become the selection.
    EXPECT_EQ(slides.calls, (std::vector<std::string>{"slides 1", "select 1 0"}));
}

}  // namespace

namespace {

// A third click on the axis, or a cursor at a right angle to it, still
// gives a finite cone and camera: the opening stays between one degree
// and 67.5 degrees.
TEST_F(ViewInputTest, AConeOpenedOnItsAxisOrAtARightAngleStaysFinite) {
    float corners[3][2];
    float h = LorvaneHalfAngle(100, 150, 250, 150, 100, 40);  // straight up from the eye
    ConeCorners(100, 150, 250, 150, h, corners);
    for (auto& c : corners) EXPECT_TRUE(std::isfinite(c[0]) && std::isfinite(c[1]));
    EXPECT_NEAR(corners[1][1], 150 - 150 * std::tan(67.5 * PiDouble / 180), 1e-2);
    ASSERT_EQ(DispatchCommand(nullptr, CmdLorvaneTool, 0, 0, false), 0);
    Click(100, 150);
    Click(250, 150);
    Click(300, 150);  // on the axis
    ASSERT_TRUE(GetViewConeTriangle(&d, corners));
    for (auto& c : corners) EXPECT_TRUE(std::isfinite(c[0]) && std::isfinite(c[1]));
    Click(1, 1);
    EXPECT_EQ(Viewer().ActiveTool, uint32_t(ToolNone));
    EXPECT_NEAR(d.camera.focal, float(d.bufferWidth / 2) / std::tan(float(PiDouble / 180)), 1.0);
}

}  // namespace

namespace {

struct MenuShell : InputShell {
    std::vector<int32_t> menus;
    void TrackViewMenu(int32_t menu, int32_t, int32_t) override { menus.push_back(menu); }
};

// The right button: the widget's menu over the widget, the slideshow's
// menu during a slideshow, else the context palette; a left press during
// the slideshow shows the next slide.
TEST_F(ViewInputTest, TheRightButtonOpensTheMenuOfWhereItIs) {
    MenuShell menus;
    ViewInput().modifierMode = ModifierOverHouse;
    OnViewRButtonDown(nullptr, 300, 250);
    ViewInput().modifierMode = 0;
    Viewer().ActiveTool = ToolSlideshow;
    OnViewRButtonDown(nullptr, 100, 100);
    EXPECT_EQ(menus.menus, (std::vector<int32_t>{211, 182}));
    OnViewLButtonDown(nullptr, false, 100, 100, 0);
    EXPECT_EQ(menus.posted, std::vector<int32_t>{CmdSlideshowNext});
    Viewer().ActiveTool = ToolNone;
    OnViewRButtonDown(nullptr, 100, 100);
    EXPECT_EQ(menus.posted.back(), CmdContextPalette);
    EXPECT_EQ(menus.menus.size(), 2u);
}

}  // namespace
