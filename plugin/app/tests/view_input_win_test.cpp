// The view worked with synthetic input under Wine: mouse and key messages
// posted to the viewer's windows and timers run by the viewer thread's
// own message loop, the results checked against cameras computed here and
// the overlays looked at in the view's picture.
#include <gtest/gtest.h>

#include <windows.h>
#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "angles.h"
#include "animation.h"
#include "annotation.h"
#include "city_table.h"
#include "click_tools.h"
#include "clipboard_win32.h"
#include "command_dispatcher.h"
#include "command_table.h"
#include "comment_window_win32.h"
#include "draw_window_win32.h"
#include "drawing_scene.h"
#include "heap_text.h"
#include "hidden_test_window.h"
#include "layer_list.h"
#include "panel_editor_win32.h"
#include "panel_editors.h"
#include "panel_pages.h"
#include "panel_paint_win32.h"
#include "panel_selection.h"
#include "panel_trees.h"
#include "path_spline.h"
#include "scheme_colours.h"
#include "screen_photo_win32.h"
#include "slide.h"
#include "test_image.h"
#include "test_scene.h"
#include "test_wait.h"
#include "user_settings.h"
#include "view_document.h"
#include "view_input.h"
#include "view_projection.h"
#include "viewer_link_win32.h"
#include "viewer_settings.h"
#include "viewer_state.h"
#include "viewer_windows_win32.h"
#include "window_picture_win32.h"

namespace {

constexpr float OrbitStep = 0.0175f;
constexpr UINT RunOnViewer = WM_APP + 77;

// Runs on the viewer thread when it takes a marker message from its queue,
// that is after everything posted before it was handled; and records the
// camera at every playback tick.
struct ViewerHook {
    HHOOK hook = nullptr;
    HANDLE done = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    std::vector<MeshVertex> tickEyes;
    static ViewerHook*& Current() {
        static ViewerHook* current = nullptr;
        return current;
    }
    static LRESULT CALLBACK Proc(int code, WPARAM wParam, LPARAM lParam) {
        auto* msg = reinterpret_cast<MSG*>(lParam);
        ViewerHook* self = Current();
        if (code == HC_ACTION && wParam == PM_REMOVE && self) {
            if (msg->message == RunOnViewer) {
                (*reinterpret_cast<std::function<void()>*>(msg->lParam))();
                msg->message = WM_NULL;
                SetEvent(self->done);
            } else if (msg->message == WM_TIMER && msg->wParam == TimerPlayback && Viewer().CurrentDocument) {
                self->tickEyes.push_back(Viewer().CurrentDocument->camera.eye);
            }
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    explicit ViewerHook(DWORD thread) {
        Current() = this;
        hook = SetWindowsHookExA(WH_GETMESSAGE, Proc, nullptr, thread);
    }
    ~ViewerHook() {
        UnhookWindowsHookEx(hook);
        Current() = nullptr;
        CloseHandle(done);
    }
};

struct ViewInputWin : ::testing::Test {
    ViewerLink link{GetModuleHandleA(nullptr)};
    TestDocument scene{545, 431};
    DrawingScene drawing;
    ViewDocument& d = scene.document;
    std::unique_ptr<ViewerHook> hook;

    void SetUp() override {
        UserSettingsKey(ViewerSettingsKey).DeleteValue("WindowPlacement");
        Layer* layer = scene.AddLayer("square", {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {0, 0, 2}});
        layer->AddTriangle(0, 2, 1, 0x00FFFF, 0);
        layer->AddTriangle(0, 3, 2, 0x00FFFF, 0);
        scene.list.UpdateBounds();
        d.ComputeNormals();
        d.baseVisible = 0;
        drawing.scene = &d;
        drawing.colourScheme = 1085;
        // The new viewer never appears under a cursor that an earlier test
        // left over its widget or panel.
        SetCursorPos(2000, 2000);
        ASSERT_TRUE(link.Start());
        hook = std::make_unique<ViewerHook>(link.threadId);
        ASSERT_NE(hook->hook, nullptr);
        link.SendDrawing(&drawing);
        const float eye[3] = {6, -8, 5}, target[3] = {0, 0, 0};
        ViewCamera camera = MakeCamera(eye, target, 600.0f, d.bufferWidth, d.bufferHeight, false);
        camera.viewKind = 4;
        link.SendCamera(&camera);
        link.SendRedraw();
    }
    void TearDown() override {
        hook.reset();
        link.Stop();
    }
    // Runs f on the viewer thread after everything posted so far.
    void OnViewer(std::function<void()> f = [] {}) {
        PostMessageA(link.drawWindow, RunOnViewer, 0, LPARAM(&f));
        ASSERT_EQ(WaitForSingleObject(hook->done, TestWaitLimitMs), WAIT_OBJECT_0);
    }
    void Post(UINT message, int x, int y, WPARAM keys = 0) {
        PostMessageA(link.drawWindow, message, keys, MAKELPARAM(x, y));
    }
    void Command(int32_t id) { PostMessageA(link.drawWindow, WM_COMMAND, WPARAM(id), 0); }
    void Click(int x, int y) {
        Post(WM_LBUTTONDOWN, x, y, MK_LBUTTON);
        Post(WM_LBUTTONUP, x, y);
    }
    // The cursor on a point of the draw window, once the viewer thread has
    // taken the mouse moves that the display server sent it on the way:
    // those come after posted messages, so a press posted before they are
    // handled would meet the state of wherever the cursor was before (over
    // the orientation widget, a press is the widget's).
    void PlaceCursor(int x, int y) {
        POINT p = {x, y};
        ClientToScreen(link.drawWindow, &p);
        SetCursorPos(p.x, p.y);
        WaitUntil([&] {
            POINT c;
            GetCursorPos(&c);
            return c.x == p.x && c.y == p.y;
        });
        OnViewer([] {
            MSG m;
            while (PeekMessageA(&m, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) DispatchMessageA(&m);
        });
    }
    // Waits until the viewer thread reports the condition.
    bool WaitFor(std::function<bool()> condition) {
        return WaitUntil([&] {
            bool met = false;
            OnViewer([&] { met = condition(); });
            return met;
        });
    }
    // The layout of a page of the panel as the viewer paints it.
    PanelLayout PageLayout(int32_t page) {
        PanelLayout layout;
        OnViewer([&] {
            RECT client;
            GetClientRect(link.drawWindow, &client);
            LayOutPanelPage(PanelRoot(page), client.bottom, layout);
        });
        return layout;
    }
    std::vector<uint32_t> Picture(const char* name, int* width, int* height) {
        std::vector<uint32_t> image = PrintClientPixels(link.drawWindow, width, height);
        SaveTestImage(name, image, *width, *height);
        return image;
    }
};

// A scripted orbit drag whose moves all wait in the queue: the latest is
// handled, the camera turns by the whole offset; the drag draws single
// resolution in wireframe and the release restores both.
TEST_F(ViewInputWin, AScriptedDragGivesTheComputedCameraAndTheReleaseRestoresRendering) {
    ViewCamera before;
    OnViewer([&] {
        d.renderMode = RenderModeSolid;
        d.SetDoubleResolution(1);
        before = d.camera;
    });
    Post(WM_LBUTTONDOWN, 200, 200, MK_LBUTTON);
    OnViewer([&] {
        d.frameValue = 5000;  // a slow frame
        Viewer().WireframeToggle = 1;
    });
    Post(WM_MOUSEMOVE, 203, 199, MK_LBUTTON);
    Post(WM_MOUSEMOVE, 207, 197, MK_LBUTTON);
    Post(WM_MOUSEMOVE, 212, 193, MK_LBUTTON);
    uint8_t during = 9;
    uint32_t modeDuring = 0;
    OnViewer([&] {
        during = d.antiAliasing;
        modeDuring = d.renderMode;
    });
    EXPECT_EQ(during, 0);
    EXPECT_EQ(modeDuring, RenderModeWireframe);
    Post(WM_LBUTTONUP, 212, 193);
    ViewCamera after;
    OnViewer([&] { after = d.camera; });
    EXPECT_NEAR(after.azimuth, before.azimuth - 12 * OrbitStep, 1e-5);
    EXPECT_NEAR(after.elevation, before.elevation + 7 * OrbitStep, 1e-5);
    double a = after.azimuth, e = after.elevation;
    EXPECT_NEAR(after.eye.x, before.target.x + before.distance * std::sin(e) * std::cos(a), 1e-3);
    EXPECT_NEAR(after.eye.y, before.target.y + before.distance * std::sin(e) * std::sin(a), 1e-3);
    EXPECT_NEAR(after.eye.z, before.target.z + before.distance * std::cos(e), 1e-3);
    EXPECT_FLOAT_EQ(after.target.x, before.target.x);
    OnViewer([&] {
        EXPECT_EQ(d.renderMode, RenderModeSolid);
        EXPECT_EQ(d.antiAliasing, 1);
        EXPECT_EQ(d.bufferWidth, 2 * d.viewWidth);
        EXPECT_EQ(ViewInput().dragMode, DragIdle);
    });
}

// Another window takes the capture in the middle of a drag (the cancel
// mode message releases it): the drag ends and the rendering comes back.
TEST_F(ViewInputWin, ADragThatLosesTheCaptureEndsCleanly) {
    OnViewer([&] {
        d.renderMode = RenderModeSolid;
        d.SetDoubleResolution(1);
    });
    Post(WM_LBUTTONDOWN, 200, 200, MK_LBUTTON);
    Post(WM_MOUSEMOVE, 220, 200, MK_LBUTTON);
    PostMessageA(link.drawWindow, WM_CANCELMODE, 0, 0);
    OnViewer([&] {
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_EQ(d.antiAliasing, 1);
        EXPECT_EQ(d.renderMode, RenderModeSolid);
        EXPECT_EQ(Viewer().LeftButtonDown, 0);
        EXPECT_EQ(ViewInput().dragMode, DragIdle);
    });
    ViewCamera still;
    OnViewer([&] { still = d.camera; });
    Post(WM_MOUSEMOVE, 260, 200, MK_LBUTTON);
    OnViewer([&] { EXPECT_TRUE(d.camera.Equals(still, 0)); });
}

// Keys go through the accelerator lookup with the modifiers held; the
// cursor follows the navigation mode and the modifier override.
TEST_F(ViewInputWin, KeysAndCursors) {
    RECT r;
    GetWindowRect(link.drawWindow, &r);
    SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    auto cursor = [&] {
        int32_t shown = -100;
        OnViewer([&] {
            SendMessageA(link.drawWindow, WM_SETCURSOR, WPARAM(link.drawWindow), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
            shown = ViewCursorShown();
        });
        return shown;
    };
    EXPECT_EQ(cursor(), 102);  // orbit
    PostMessageA(link.mainWindow, WM_KEYDOWN, 'R', 0);
    ASSERT_TRUE(WaitFor([] { return Viewer().NavigationSubMode == CmdRotate; }));
    EXPECT_EQ(cursor(), 117);
    auto hold = [&](bool shift, bool ctrl) {
        OnViewer([=] {
            BYTE keys[256];
            GetKeyboardState(keys);
            keys[VK_SHIFT] = shift ? 0x80 : 0;
            keys[VK_CONTROL] = ctrl ? 0x80 : 0;
            SetKeyboardState(keys);
        });
    };
    hold(true, false);
    PostMessageA(link.mainWindow, WM_KEYDOWN, VK_SHIFT, 0);
    EXPECT_EQ(cursor(), 104);  // Shift: pan
    hold(true, true);
    PostMessageA(link.mainWindow, WM_KEYDOWN, VK_CONTROL, 0);
    EXPECT_EQ(cursor(), 110);  // both: zoom window
    hold(true, false);
    PostMessageA(link.mainWindow, WM_KEYDOWN, 'Z', 0);  // Shift+Z
    ASSERT_TRUE(WaitFor([] { return Viewer().NavigationMode == 4; }));
    hold(false, false);
    PostMessageA(link.mainWindow, WM_KEYUP, VK_SHIFT, 0);
    EXPECT_EQ(cursor(), 110);  // the mode now, not the key
    Command(CmdDistance);
    EXPECT_EQ(cursor(), 130);
    Command(CmdCancelTool);
    Command(CmdWalkthrough);
    EXPECT_EQ(cursor(), 196);
    Command(CmdCancelTool);
    Command(CmdPan);
    EXPECT_EQ(cursor(), 104);
}

// The automatic motions step the camera on every tick of their timers:
// seven orbit steps a tick, and for the auto-orbit one vertical step
// towards pi / 4 first.
TEST_F(ViewInputWin, AutoMotionTimersStepTheCamera) {
    float a0 = 0, e0 = 0;
    OnViewer([&] {
        d.camera.elevation = 1.0f;
        d.camera.Update(CameraElevationChanged | CameraMoveEye);
        a0 = d.camera.azimuth;
        e0 = d.camera.elevation;
    });
    Command(CmdAutoOrbit);
    ASSERT_TRUE(WaitFor([&] { return std::fabs(d.camera.azimuth - a0) > 10 * 7 * OrbitStep; }));
    Command(CmdCancelTool);
    float a = 0, e = 0;
    OnViewer([&] {
        a = d.camera.azimuth;
        e = d.camera.elevation;
    });
    double turned = std::remainder(double(a0) - a, 2 * PiDouble);
    double ticks = turned / (7 * OrbitStep);
    EXPECT_NEAR(ticks, std::round(ticks), 1e-2);
    // The swing between pi / 4 and 3 pi / 4, tick by tick.
    double expected = e0;
    bool up = true;
    for (int k = 0; k < int(std::round(ticks)); ++k) {
        if (up && expected <= PiDouble / 4) up = false;
        else if (!up && expected >= 3 * PiDouble / 4) up = true;
        expected += up ? -OrbitStep : OrbitStep;
    }
    EXPECT_NEAR(e, expected, 1e-3);
    // Auto-rotation keeps the elevation.
    OnViewer([&] { a0 = d.camera.azimuth; });
    Command(CmdAutoRotation);
    ASSERT_TRUE(WaitFor([&] { return std::fabs(d.camera.azimuth - a0) > 5 * 7 * OrbitStep; }));
    Command(CmdAutoRotation);  // the same command again ends it
    ASSERT_TRUE(WaitFor([] { return Viewer().ActiveTool == ToolNone; }));
    OnViewer([&] { EXPECT_FLOAT_EQ(d.camera.elevation, e); });
}

// A path recorded with the tool and played back: the camera at every tick
// is on the tension spline through the recorded points.
TEST_F(ViewInputWin, ARecordedPathPlaysAlongTheSpline) {
    std::atomic<bool> stop{false};
    std::thread answerer([&] {
        WaitUntil([&] {
            HWND box = FindProcessWindow("#32770");
            if (box) PostMessageA(box, WM_COMMAND, IDNO, 0);  // looks ahead
            return box || stop;
        });
    });
    Command(CmdAddAnimation);
    ASSERT_TRUE(WaitFor([] { return Viewer().ActiveTool == ToolAnimationPath; }));
    stop = true;
    answerer.join();
    Click(100, 100);
    Click(300, 140);
    Post(WM_MOUSEMOVE, 380, 300);
    Click(380, 300);
    Click(200, 330);
    int width = 0, height = 0;
    OnViewer([&] { EXPECT_EQ(d.pathPointCount, 4); });
    Picture("view_input_path_preview", &width, &height);
    std::vector<MeshVertex> recorded;
    OnViewer([&] { recorded.assign(d.pathPoints, d.pathPoints + d.pathPointCount); });
    Command(CmdAnimationPoint);  // to the height
    Click(200, 150);             // the height posts the last step
    ASSERT_TRUE(WaitFor([&] { return Viewer().ActiveTool == ToolNone && d.animationCount == 1; }));
    float h = 0;
    OnViewer([&] {
        h = d.animations[0].heightPoint.z;
        d.renderMode = RenderModeWireframe;  // quick frames
    });
    PostMessageA(link.drawWindow, PlayAnimationMessage, 0, 0);
    ASSERT_TRUE(WaitFor([] { return Viewer().ActiveTool == ToolAnimationPlayback; }));
    ASSERT_TRUE(WaitFor([] { return Viewer().ActiveTool == ToolNone; }));
    // Tick k shows the camera of step k - 1.
    ASSERT_EQ(hook->tickEyes.size(), 100u);
    float coefficients[5][3], length = 0;
    PathSplineCoefficients(4, recorded.data(), coefficients, &length);
    for (int k = 1; k < 100; ++k) {
        MeshVertex expected = {};
        int interval = 2;
        PathSplinePoint(4, recorded.data(), coefficients, length, float(k - 1) / 100, &expected, &interval);
        EXPECT_NEAR(hook->tickEyes[k].x, expected.x, 1e-4) << k;
        EXPECT_NEAR(hook->tickEyes[k].y, expected.y, 1e-4) << k;
        EXPECT_FLOAT_EQ(hook->tickEyes[k].z, h) << k;
    }
}

// A path of two points moves along its segment.
TEST_F(ViewInputWin, ATwoPointPathMovesAlongItsSegment) {
    OnViewer([&] {
        Animation a = {};
        a.pointCount = 2;
        a.points = static_cast<MeshVertex*>(std::calloc(2, sizeof(MeshVertex)));
        a.points[1].x = 4, a.points[1].y = 2;
        a.heightPoint.z = 0.5f;
        a.lookFlags = AnimationLooksAhead;
        a.imageCount = 50;
        a.modelMatrix[0] = a.modelMatrix[5] = a.modelMatrix[10] = a.modelMatrix[15] = 1;
        d.AddAnimation(a);
        a.Free();
        d.renderMode = RenderModeWireframe;
    });
    // An index past the animations plays nothing.
    PostMessageA(link.drawWindow, PlayAnimationMessage, 0, 1);
    PostMessageA(link.drawWindow, PlayAnimationMessage, 0, -1);
    OnViewer([] { EXPECT_EQ(Viewer().ActiveTool, uint32_t(ToolNone)); });
    PostMessageA(link.drawWindow, PlayAnimationMessage, 0, 0);
    ASSERT_TRUE(WaitFor([] { return Viewer().ActiveTool == ToolAnimationPlayback; }));
    ASSERT_TRUE(WaitFor([] { return Viewer().ActiveTool == ToolNone; }));
    ASSERT_EQ(hook->tickEyes.size(), 50u);
    for (int k = 1; k < 50; ++k) {
        float t = float(k - 1) / 50;
        EXPECT_NEAR(hook->tickEyes[k].x, 4 * t, 1e-4) << k;
        EXPECT_NEAR(hook->tickEyes[k].y, 2 * t, 1e-4) << k;
    }
}

// Three clicks on the top view: the perspective camera from the first
// click to the second, opened by the third.
TEST_F(ViewInputWin, LorvaneThreeClicks) {
    Command(CmdLorvaneTool);
    ViewCamera top;
    OnViewer([&] { top = d.camera; });
    EXPECT_EQ(top.viewKind, 1u);
    Click(150, 250);
    Click(350, 250);
    Post(WM_MOUSEMOVE, 350, 180);
    int width = 0, height = 0;
    OnViewer();
    Picture("view_input_lorvane_cone", &width, &height);
    Click(350, 180);
    OnViewer();
    Picture("view_input_lorvane_side", &width, &height);
    MeshVertex eye = {}, target = {};
    OnViewer([&] {
        ASSERT_EQ(d.pathPointCount, 3);
        eye = d.pathPoints[0];
        target = d.pathPoints[1];
    });
    Click(3, 3);  // outside the cone: done
    ASSERT_TRUE(WaitFor([] { return Viewer().ActiveTool == ToolNone; }));
    ViewCamera c;
    OnViewer([&] { c = d.camera; });
    ProjectVertex(eye, top, true);
    ProjectVertex(target, top, true);
    EXPECT_NEAR(eye.screenX, 150, 0.01);
    EXPECT_NEAR(eye.screenY, 250, 0.01);
    EXPECT_NEAR(target.screenX, 350, 0.01);
    EXPECT_FLOAT_EQ(c.eye.x, eye.x);
    EXPECT_FLOAT_EQ(c.target.y, target.y);
    EXPECT_EQ(c.parallel, 0);
    EXPECT_NEAR(c.focal, float(d.bufferWidth / 2) / std::tan(std::atan2(70.0f, 200.0f)), 0.05);
}

// Mektic: the plane through the line, the third click cut away; the side
// arrows shown before the third click.
TEST_F(ViewInputWin, MekticThreeClicks) {
    Command(CmdMekticTool);
    ViewCamera top;
    OnViewer([&] { top = d.camera; });
    Click(270, 60);
    Click(270, 380);  // a vertical line on the screen
    Post(WM_MOUSEMOVE, 400, 200);
    int width = 0, height = 0;
    OnViewer();
    std::vector<uint32_t> image = Picture("view_input_mektic_side", &width, &height);
    // The arrows point away from the cursor: tool-coloured pixels left of
    // the line, none right of it.
    auto toolPixels = [&](int x0, int x1) {
        int n = 0;
        for (int y = 50; y < 80; ++y)
            for (int x = x0; x < x1; ++x) n += image[size_t(y) * width + x] == 0xFFD00E ? 1 : 0;
        return n;
    };
    EXPECT_GT(toolPixels(255, 268), 0);
    EXPECT_EQ(toolPixels(273, 290), 0);
    Click(400, 200);
    ASSERT_TRUE(WaitFor([] { return Viewer().ActiveTool == ToolNone; }));
    MeshVertex third = {};
    third.screenX = 400, third.screenY = 200;
    UnprojectVertex(third, top, false);
    OnViewer([&] {
        EXPECT_EQ(d.sectionCut, 1);
        EXPECT_NEAR(d.clipPlane[2], 0, 1e-5);
        const float p[3] = {third.x, third.y, third.z};
        EXPECT_LT(d.clipPlane[0] * p[0] + d.clipPlane[1] * p[1] + d.clipPlane[3], 0);
    });
}

// The distance label is the distance of the two picked vertices; an
// annotation goes on the slide its tool chose.
TEST_F(ViewInputWin, DistanceAndAnnotation) {
    MeshVertex a = {}, b = {};
    OnViewer([&] {
        d.layers->modelUnit = 6;
        a = d.layers->layers[0]->vertices[1];
        b = d.layers->layers[0]->vertices[4];
    });
    Command(CmdDistance);
    Click(int(a.screenX), int(a.screenY));
    Post(WM_MOUSEMOVE, int(b.screenX), int(b.screenY));
    int width = 0, height = 0;
    OnViewer([&] {
        ASSERT_EQ(ClickTools().hasFloating, 1);
        char label[64];
        FormatDistanceLabel(d.pathPoints[0], ClickTools().floating, 6, label, sizeof label);
        EXPECT_STREQ(label, "2.449 Meters");  // (1,-1,0) to (0,0,2): sqrt(6)
    });
    Picture("view_input_distance", &width, &height);
    Post(WM_LBUTTONDBLCLK, 5, 5, MK_LBUTTON);
    ASSERT_TRUE(WaitFor([] { return Viewer().ActiveTool == ToolNone; }));

    Command(CmdAddSlide);
    Command(CmdAnnotateEllipse);
    ASSERT_TRUE(WaitFor([] { return Viewer().ActiveTool == ToolAnnotation; }));
    Click(100, 100);
    Post(WM_MOUSEMOVE, 200, 160);
    OnViewer();
    Picture("view_input_annotation", &width, &height);
    Click(200, 160);
    ASSERT_TRUE(WaitFor([] { return Viewer().ActiveTool == ToolNone; }));
    OnViewer([&] {
        ASSERT_GE(d.slideCount, 1);
        int32_t last = d.slideCount - 1;
        EXPECT_EQ(d.slides[last].annotationCount, 1);
        EXPECT_EQ(d.slides[last].annotations[0].type, 1168u);
    });
    // The new note is the selection. With its slide selected instead, a
    // press on the note selects it again and drags it.
    int32_t last = -1;
    float x1 = 0, y1 = 0;
    OnViewer([&] {
        last = d.slideCount - 1;
        int32_t slide = -1, note = -1;
        ASSERT_TRUE(PanelSelectedAnnotation(&slide, &note));
        EXPECT_EQ(slide, last);
        EXPECT_EQ(note, 0);
        PanelSlidesChanged(last);
        ASSERT_FALSE(PanelSelectedAnnotation(&slide, &note));
        x1 = d.slides[last].annotations[0].x1;
        y1 = d.slides[last].annotations[0].y1;
    });
    // Right of the open panel's strip, inside the note's frame.
    Post(WM_LBUTTONDOWN, 196, 130, MK_LBUTTON);
    Post(WM_MOUSEMOVE, 216, 140, MK_LBUTTON);
    Post(WM_LBUTTONUP, 216, 140);
    OnViewer([&] {
        int32_t slide = -1, note = -1;
        ASSERT_TRUE(PanelSelectedAnnotation(&slide, &note));
        EXPECT_EQ(slide, last);
        EXPECT_EQ(note, 0);
        EXPECT_FLOAT_EQ(d.slides[last].annotations[0].x1, x1 + 20);
        EXPECT_FLOAT_EQ(d.slides[last].annotations[0].y1, y1 + 10);
    });
}
}  // namespace

namespace {

// The orientation widget: hovering a face makes it hot, a press shows its
// standard view; the sun marker dragged turns the sun; the right button
// opens the widget's menu, whose item switches the light symbol.
TEST_F(ViewInputWin, TheOrientationWidget) {
    int32_t left = 0, top = 0, fx = -1, fy = -1, face = -1;
    OnViewer([&] {
        ViewDocument* house = Viewer().HouseDocument;
        ASSERT_NE(house, nullptr);
        ASSERT_GE(house->layers->layerCount, 4);
        left = d.viewWidth - house->viewWidth;
        top = d.viewHeight - house->viewHeight;
        // A pixel whose face is what the pick finds there.
        const Layer* faces = house->layers->layers[0];
        for (int32_t y = 5; y < house->viewHeight && face < 0; y += 2)
            for (int32_t x = 5; x < house->viewWidth && face < 0; x += 2) {
                int index = -1;
                if (faces->PickTriangle(x, y, &index) != FLT_MAX && index >= 0) face = index, fx = x, fy = y;
            }
    });
    ASSERT_GE(face, 0);
    Post(WM_MOUSEMOVE, left + fx, top + fy);
    OnViewer([&] {
        EXPECT_EQ(ViewInput().modifierMode, ModifierOverHouse);
        EXPECT_EQ(ViewInput().houseHotItem, face);
    });
    int32_t command = HouseSectorToViewCommand(face, 4);
    // Resting there shows the tooltip of the view a press would show; the
    // press takes it away.
    POINT onFace = {left + fx, top + fy};
    ClientToScreen(link.drawWindow, &onFace);
    SetCursorPos(onFace.x, onFace.y);
    Post(WM_MOUSEMOVE, left + fx, top + fy);
    auto tooltip = [] { return FindProcessWindow("HastrelViewerToolTipWindowClass"); };
    ASSERT_TRUE(WaitFor([&] { return tooltip() != nullptr; }));
    std::string shownText;
    OnViewer([&] {
        // The tooltip's thread keeps its text while its window exists.
        HWND tip = tooltip();
        const char* text = tip ? reinterpret_cast<const char*>(GetWindowLongPtrA(tip, GWLP_USERDATA)) : nullptr;
        if (text) shownText = text;
    });
    char expected[CommandTextSize];
    EXPECT_EQ(shownText, FormatCommandTooltip(command, expected));
    Post(WM_LBUTTONDOWN, left + fx, top + fy, MK_LBUTTON);
    Post(WM_LBUTTONUP, left + fx, top + fy);
    static const uint32_t Codes[] = {1, 6, 3, 8, 7, 2};  // top, bottom, front, back, left, right
    ASSERT_TRUE(WaitFor([&] { return d.camera.viewKind == Codes[command - CmdViewTop]; }));
    EXPECT_TRUE(WaitFor([&] { return tooltip() == nullptr; }));
    SetCursorPos(2000, 2000);

    // The sun marker, with the light symbol shown.
    Command(CmdViewPerspective);
    uint8_t shown = 0;
    OnViewer([&] { shown = d.lightVisible; });
    if (shown != 1) Command(CmdLightVisible);
    int32_t sx = 0, sy = 0;
    float azimuth = 0;
    OnViewer([&] {
        ASSERT_EQ(d.lightVisible, 1);
        const MeshVertex& marker = Viewer().HouseDocument->layers->layers[2]->vertices[0];
        sx = left + int32_t(marker.screenX);
        sy = top + int32_t(marker.screenY);
        azimuth = d.light.azimuth;
    });
    Post(WM_MOUSEMOVE, sx, sy);
    OnViewer([&] { EXPECT_EQ(ViewInput().houseHotItem, -2); });
    Post(WM_LBUTTONDOWN, sx, sy, MK_LBUTTON);
    Post(WM_MOUSEMOVE, sx - 10, sy - 3, MK_LBUTTON);
    Post(WM_LBUTTONUP, sx - 10, sy - 3);
    OnViewer([&] {
        double turned = std::remainder(double(d.light.azimuth) - azimuth, 2 * PiDouble);
        EXPECT_NEAR(turned, -10 * 0.0349, 1e-4);  // left: the sun turns back by 10 steps
    });

    // The right button over the widget: its menu, answered by the keys.
    Post(WM_MOUSEMOVE, left + fx, top + fy);
    std::atomic<bool> stop{false};
    std::thread chooser([&] {
        WaitUntil([&] {
            HWND menu = FindProcessWindow("#32768");
            if (menu) {
                PostMessageA(menu, WM_KEYDOWN, VK_DOWN, 0);
                PostMessageA(menu, WM_KEYDOWN, VK_RETURN, 0);
            }
            return menu || stop;
        });
    });
    Post(WM_RBUTTONDOWN, left + fx, top + fy, MK_RBUTTON);
    bool switched = WaitFor([&] { return d.lightVisible == 0; });
    stop = true;
    chooser.join();
    EXPECT_TRUE(switched);
}
}  // namespace

namespace {

// The orientation widget merged into the view's corner shows its house and
// marker over the scene, never its own background: a wall across the whole
// view shows through the corner around the house, in the software and the
// OpenGL modes alike.
TEST_F(ViewInputWin, TheOrientationWidgetShowsTheSceneAroundItsHouse) {
    uint32_t background = 0;
    int32_t left = 0, top = 0;
    OnViewer([&] {
        // Square to the line of sight from the eye (6, -8, 5), behind the
        // target, reaching far beyond the view on every side.
        Layer* wall = scene.AddLayer("wall", {{-101.8f, -197.6f, -201.5f},
                                              {218.2f, 42.4f, -201.5f},
                                              {98.2f, 202.4f, 198.5f},
                                              {-221.8f, -37.6f, 198.5f}});
        wall->AddTriangle(0, 1, 2, 0x00FFFF, 0);
        wall->AddTriangle(0, 2, 3, 0x00FFFF, 0);
        scene.list.UpdateBounds();
        d.ComputeNormals();
        d.ProjectAll();
        GetSchemeColours(&background, nullptr, nullptr);
        background = (background & 0xFF) << 16 | (background & 0xFF00) | (background >> 16 & 0xFF);
        left = d.viewWidth - Viewer().HouseDocument->viewWidth;
        top = d.viewHeight - Viewer().HouseDocument->viewHeight;
    });
    for (const uint32_t mode : {RenderModeSolid, RenderModeOpenGL}) {
        SCOPED_TRACE(mode);
        std::vector<uint32_t> prints[2];
        int width = 0, height = 0;
        for (const uint8_t house : {1, 0}) {
            OnViewer([&] {
                d.renderMode = mode;
                Viewer().ShowHouse = house;
            });
            prints[house ? 0 : 1] = Picture(house ? "widget_over_wall" : "wall_alone", &width, &height);
        }
        ASSERT_EQ(prints[0].size(), prints[1].size());
        int64_t houseOnly = 0, backgroundOverWall = 0;
        for (int y = std::max(top, 0); y < height; ++y) {
            for (int x = std::max(left, 0); x < width; ++x) {
                const uint32_t shown = prints[0][size_t(y) * width + x], bare = prints[1][size_t(y) * width + x];
                if (shown != bare) ++houseOnly;
                if (shown == background && bare != background) ++backgroundOverWall;
            }
        }
        EXPECT_GT(houseOnly, 50) << "the house is drawn in the corner";
        EXPECT_EQ(backgroundOverWall, 0);
    }
    OnViewer([] { Viewer().ShowHouse = 1; });
}

// White pixels of a band across the middle third of the picture, where
// the square and the widget never reach.
int WhiteInBand(const std::vector<uint32_t>& image, int width, int top, int bottom) {
    int white = 0;
    for (int y = std::max(top, 0); y < bottom; ++y)
        for (int x = width / 3; x < 2 * width / 3; ++x) white += image[size_t(y) * width + x] == 0xFFFFFF ? 1 : 0;
    return white;
}

// The slideshow writes the slide's name with its place at the top of the
// view and the page foot at its bottom, white on the dark background, and
// neither without them.
TEST_F(ViewInputWin, TheSlideshowShowsTheSlidesNameAndThePageFoot) {
    OnViewer([&] {
        ASSERT_TRUE(d.AddSlide());
        std::snprintf(d.slides[0].name, SlideNameSize, "Hall");
        d.slideshowManual = 1;
        d.showHeader = 0;
    });
    for (bool texts : {false, true}) {
        if (texts) {
            Command(CmdStopSlideshow);
            OnViewer([&] {
                d.showHeader = 1;
                d.headerText = HeapCopy("Drawn by the viewer");
            });
        }
        Command(CmdLaunchSlideshow);
        ASSERT_TRUE(WaitFor([&] { return Viewer().ActiveTool == ToolSlideshow && d.currentSlide == 0; }));
        OnViewer([] { RequestRedraw(false, true, false); });
        int width = 0, height = 0;
        std::vector<uint32_t> print = Picture(texts ? "slideshow_texts" : "slideshow_plain", &width, &height);
        int top = WhiteInBand(print, width, 5, 25), foot = WhiteInBand(print, width, height - 25, height - 5);
        if (texts) {
            EXPECT_GT(top, 10);
            EXPECT_GT(foot, 10);
        } else {
            EXPECT_EQ(top + foot, 0);
        }
    }
    Command(CmdStopSlideshow);
    ASSERT_TRUE(WaitFor([] { return Viewer().ActiveTool == ToolNone; }));
}

// The clipboard's bitmap as 0x00RRGGBB pixels, top row first.
std::vector<uint32_t> ClipboardPicture(int* width, int* height) {
    std::vector<uint32_t> pixels;
    *width = *height = 0;
    if (!OpenClipboard(nullptr)) return pixels;
    if (HBITMAP bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP))) {
        BITMAP b = {};
        GetObjectA(bitmap, sizeof b, &b);
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = b.bmWidth;
        info.bmiHeader.biHeight = -b.bmHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        pixels.resize(size_t(b.bmWidth) * size_t(b.bmHeight));
        HDC screen = GetDC(nullptr);
        GetDIBits(screen, bitmap, 0, UINT(b.bmHeight), pixels.data(), &info, DIB_RGB_COLORS);
        ReleaseDC(nullptr, screen);
        for (uint32_t& p : pixels) p &= 0xFFFFFF;
        *width = b.bmWidth, *height = b.bmHeight;
    }
    CloseClipboard();
    return pixels;
}

// The clipboard takes the last frame, without the panel drawn over it, in
// the software modes, and what OpenGL drew into the window.
TEST_F(ViewInputWin, TheClipboardTakesTheLastFrameWithoutTheOverlays) {
    constexpr uint32_t Background = 0x202F54;  // the dark scheme
    for (int32_t mode : {CmdRenderSolid, CmdRenderOpenGL}) {
        Command(mode);
        Command(mode == CmdRenderSolid ? CmdPanelPreferences : CmdTogglePanel);
        OnViewer([&] {
            Viewer().ShowPattern = 0;
            RequestRedraw(true, true, false);
        });
        bool copied = false;
        int32_t viewWidth = 0, viewHeight = 0;
        OnViewer([&] {
            copied = CopyViewToClipboard();
            viewWidth = d.viewWidth, viewHeight = d.viewHeight;
        });
        ASSERT_TRUE(copied) << mode;
        int width = 0, height = 0;
        std::vector<uint32_t> picture = ClipboardPicture(&width, &height);
        SaveTestImage(mode == CmdRenderSolid ? "clipboard_solid" : "clipboard_opengl", picture, width, height);
        ASSERT_EQ(width, viewWidth) << mode;
        ASSERT_EQ(height, viewHeight) << mode;
        EXPECT_EQ(picture[size_t(height / 2) * width + 20], Background) << mode;         // under the panel's strip
        EXPECT_NE(picture[size_t(height / 2) * width + width / 2], Background) << mode;  // the square
    }
}

// The walkthrough goes on while the button is held away from the press
// point: its timer sets the cursor where it is, which makes the next move.
TEST_F(ViewInputWin, TheWalkthroughGoesOnWhileTheButtonIsHeld) {
    PlaceCursor(200, 260);
    Command(CmdWalkthrough);
    ViewCamera start;
    OnViewer([&] { start = d.camera; });
    Post(WM_LBUTTONDOWN, 200, 200, MK_LBUTTON);
    Post(WM_MOUSEMOVE, 200, 260, MK_LBUTTON);
    float firstStep = 0;
    OnViewer([&] { firstStep = std::hypot(d.camera.eye.x - start.eye.x, d.camera.eye.y - start.eye.y); });
    ASSERT_GT(firstStep, 0);
    // Steps of the same length follow without any posted move.
    ASSERT_TRUE(WaitFor(
        [&] { return std::hypot(d.camera.eye.x - start.eye.x, d.camera.eye.y - start.eye.y) > 1.5f * firstStep; }));
    Post(WM_LBUTTONUP, 200, 260);
    OnViewer([&] { EXPECT_EQ(GetCapture(), nullptr); });
}
}  // namespace

namespace {

// The Layers page painted over the view, checked against its own layout:
// the layer's check box is the strip's checked cell, its swatch the
// layer's colour.
TEST_F(ViewInputWin, TheLayersPageIsPaintedWhereItsLayoutPlacesIt) {
    Command(CmdPanelLayers);
    PanelLayout layout = PageLayout(1);
    std::vector<uint32_t> checkedCell(13 * 13);
    OnViewer([&] {
        ASSERT_EQ(Viewer().PanelPage, 1);
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < 13; ++x) {
                COLORREF c = GetPixel(ViewerWin().imageDC, 1 + x, 20 + y);
                checkedCell[size_t(y * 13 + x)] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
            }
    });
    int width = 0, height = 0;
    std::vector<uint32_t> image = Picture("panel_layers_page", &width, &height);
    const PanelItem *box = nullptr, *swatch = nullptr, *text = nullptr;
    for (const PanelItem& item : layout.items) {
        if (!item.node || item.node->value != 0 || !(item.node->flags & PanelLayer)) continue;
        if (item.kind == ItemCheckBox) box = &item;
        if (item.kind == ItemSwatch) swatch = &item;
        if (item.kind == ItemText) text = &item;
    }
    ASSERT_TRUE(box && swatch && text);
    EXPECT_TRUE(box->state & ItemChecked);
    int differing = 0;
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 13; ++x)
            differing +=
                image[size_t((box->rect[1] + y) * width + box->rect[0] + x)] != checkedCell[size_t(y * 13 + x)];
    EXPECT_EQ(differing, 0);
    for (int y = swatch->rect[1]; y < swatch->rect[3]; ++y)
        for (int x = swatch->rect[0]; x < swatch->rect[2]; ++x)
            EXPECT_EQ(image[size_t(y * width + x)], 0xFFFF00u) << x << "," << y;  // the triangles' yellow
    // Its shadow below and right of it.
    EXPECT_EQ(image[size_t(swatch->rect[3] * width + swatch->rect[2])], 0xA4A4A4u);
    // The label's black pixels lie in its box.
    int black = 0;
    for (int y = text->rect[1]; y < text->rect[3]; ++y)
        for (int x = text->rect[0]; x < text->rect[2]; ++x) black += image[size_t(y * width + x)] == 0;
    EXPECT_GE(black, 6);
}

// Clicking the layer's check box hides the layer in the next frame.
TEST_F(ViewInputWin, ClickingALayersCheckBoxHidesItInTheNextFrame) {
    Command(CmdPanelLayers);
    PanelLayout layout = PageLayout(1);
    const PanelItem* box = nullptr;
    for (const PanelItem& item : layout.items)
        if (item.kind == ItemCheckBox && item.node->value == 0) box = &item;
    ASSERT_NE(box, nullptr);
    auto yellowRightOfPanel = [&](const char* name) {
        int width = 0, height = 0, count = 0;
        std::vector<uint32_t> image = Picture(name, &width, &height);
        for (int y = 0; y < height; ++y)
            for (int x = PanelRight + 1; x < width; ++x) count += image[size_t(y * width + x)] == 0xFFFF00u;
        return count;
    };
    EXPECT_GT(yellowRightOfPanel("panel_layer_shown"), 1000);
    Click(box->rect[0] + 6, box->rect[1] + 6);
    OnViewer([&] { EXPECT_EQ(d.layers->layers[0]->visible, 0); });
    EXPECT_EQ(yellowRightOfPanel("panel_layer_hidden"), 0);
    Click(box->rect[0] + 6, box->rect[1] + 6);
    OnViewer([&] { EXPECT_EQ(d.layers->layers[0]->visible, 1); });
}

// A right click on the "Slide" header offers the slides' menu.
TEST_F(ViewInputWin, ARightClickOnTheSlideHeaderOpensTheSlidesMenu) {
    Command(CmdPanelPresentation);
    PanelLayout layout = PageLayout(2);
    const PanelItem* header = nullptr;
    for (const PanelItem& item : layout.items)
        if (item.kind == ItemPicture && (item.node->flags & PanelSlide) && item.node->value == -1) header = &item;
    ASSERT_NE(header, nullptr);
    std::vector<UINT> ids;
    std::thread reader([&] {
        WaitUntil([&] {
            HWND menu = FindProcessWindow("#32768");
            if (!menu) return false;
            HMENU items = reinterpret_cast<HMENU>(SendMessageA(menu, MN_GETHMENU, 0, 0));
            for (int k = 0; items && k < GetMenuItemCount(items); ++k) ids.push_back(GetMenuItemID(items, k));
            PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
            return true;
        });
    });
    Post(WM_RBUTTONDOWN, header->rect[0] + 8, header->rect[1] + 8, MK_RBUTTON);
    Post(WM_RBUTTONUP, header->rect[0] + 8, header->rect[1] + 8);
    reader.join();  // the menu was read and closed (or never came)
    OnViewer([&] {});
    const std::vector<UINT> slides = {1065, 1066, 1067, 0, 1155, 1156, 0, 1124, 1160, 0, 1170};
    EXPECT_EQ(ids, slides);
}
}  // namespace

namespace {

// Answers the next dialog of this process once it is shown (and has set
// its own text): its edit (181) takes text, then button is pressed.
std::thread AnswerDialog(std::atomic<bool>& stop, const char* text, int button) {
    return std::thread([&stop, text, button] {
        WaitUntil([&] {
            HWND dialog = FindProcessWindow("#32770");
            if (!dialog || !IsWindowVisible(dialog)) return bool(stop);
            SetDlgItemTextA(dialog, 181, text);
            PostMessageA(dialog, WM_COMMAND, WPARAM(button), 0);
            return true;
        });
    });
}

// The information dialog edits the document's text; the note shows it and
// goes away at a second command, a click, or a new drawing.
TEST_F(ViewInputWin, TheInformationTextIsEditedAndShownInTheNote) {
    const struct {
        const char* typed;
        int button;
        const char* kept;  // null: no text
    } cases[] = {{"First line\r\nsecond", IDOK, "First line\r\nsecond"},
                 {"ignored", IDCANCEL, "First line\r\nsecond"},
                 {"", IDOK, nullptr},
                 {"Note", IDOK, "Note"}};
    for (const auto& c : cases) {
        std::atomic<bool> stop{false};
        std::thread answer = AnswerDialog(stop, c.typed, c.button);
        Command(CmdInformation);
        answer.join();  // the answer is queued before the check
        OnViewer([&] {
            if (c.kept) EXPECT_STREQ(d.informationText, c.kept) << c.typed;
            else EXPECT_EQ(d.informationText, nullptr) << c.typed;
        });
    }
    OnViewer([&] { EXPECT_EQ(d.modified, 1); });

    Command(CmdShowComment);
    HWND note = nullptr;
    OnViewer([&] { note = CommentWindow(); });
    ASSERT_NE(note, nullptr);
    RECT placed;
    GetWindowRect(note, &placed);
    MapWindowPoints(nullptr, link.drawWindow, reinterpret_cast<POINT*>(&placed), 2);
    RECT client;
    GetClientRect(link.drawWindow, &client);
    EXPECT_EQ(placed.left, client.right - 297);
    EXPECT_EQ(placed.top, 10);
    int width = 0, height = 0;
    std::vector<uint32_t> image = PrintClientPixels(note, &width, &height);
    SaveTestImage("comment_note", image, width, height);
    ASSERT_GT(width, 20);
    EXPECT_EQ(image[size_t(3 * width + 3)], 0xFFFF96u);  // the note's yellow
    int black = 0;
    for (uint32_t p : image) black += p == 0;
    EXPECT_GT(black, 20);  // the text
    Command(CmdShowComment);
    OnViewer([&] { EXPECT_EQ(CommentWindow(), nullptr); });
    EXPECT_FALSE(IsWindow(note));
    // A click on the note closes it.
    Command(CmdShowComment);
    OnViewer([&] { note = CommentWindow(); });
    ASSERT_NE(note, nullptr);
    PostMessageA(note, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
    OnViewer([&] { EXPECT_EQ(CommentWindow(), nullptr); });
    // Opening the dialog closes a shown note before the text is replaced.
    Command(CmdShowComment);
    std::atomic<bool> stop{false};
    std::thread answer = AnswerDialog(stop, "", IDOK);
    Command(CmdInformation);
    answer.join();
    OnViewer([&] {
        EXPECT_EQ(CommentWindow(), nullptr);
        EXPECT_EQ(d.informationText, nullptr);
    });
}

// A new drawing closes the note, which showed the previous document's text.
TEST_F(ViewInputWin, ANewDrawingClosesTheNote) {
    OnViewer([&] { d.informationText = HeapCopy("old text"); });
    Command(CmdShowComment);
    OnViewer([&] { EXPECT_NE(CommentWindow(), nullptr); });
    link.SendDrawing(&drawing);
    OnViewer([&] { EXPECT_EQ(CommentWindow(), nullptr); });
}
}  // namespace

namespace {

// Works the next label or value editor of the draw window: its text set,
// then each key (or a press at the given draw-window point) posted.
struct EditorScript {
    std::thread worker;
    EditorScript(HWND view, const char* text, std::vector<WPARAM> keys, POINT press = {-1, -1}) {
        worker = std::thread([view, text, keys, press] {
            WaitUntil([&] {
                HWND found = FindWindowExA(view, nullptr, "Edit", nullptr);
                if (!found || !IsWindowVisible(found)) return false;
                SetWindowTextA(found, text);
                for (WPARAM key : keys) PostMessageA(found, WM_KEYDOWN, key, 0);
                if (press.x >= 0) PostMessageA(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
                return true;
            });
        });
    }
    // Waits until the script is queued (or the editor never came).
    ~EditorScript() { worker.join(); }
};

// Renaming a slide: the label editor over the slide's text confirmed by
// Enter or a click outside, cancelled by Esc; an empty text beeps and
// keeps the editor open.
TEST_F(ViewInputWin, TheLabelEditorRenamesTheSlide) {
    OnViewer([&] {
        ASSERT_TRUE(d.AddSlide());
        std::snprintf(d.slides[0].name, sizeof d.slides[0].name, "%s", "Hall");
        Shell().SlidesChanged(0);
    });
    Command(CmdPanelPresentation);
    PanelLayout layout = PageLayout(2);
    const PanelItem* text = nullptr;
    for (const PanelItem& item : layout.items)
        if (item.kind == ItemText && (item.node->flags & PanelSlide) && item.node->value == 0) text = &item;
    ASSERT_NE(text, nullptr);
    Click(text->rect[0] + 3, text->rect[1] + 3);  // selects the slide
    const struct {
        const char* typed;
        std::vector<WPARAM> keys;
        POINT press;
        const char* name;
    } cases[] = {{"Garden", {VK_RETURN}, {-1, -1}, "Garden"},
                 {"Ignored", {VK_ESCAPE}, {-1, -1}, "Garden"},
                 {"Outside", {}, {400, 300}, "Outside"},
                 {"", {VK_RETURN, VK_ESCAPE}, {-1, -1}, "Outside"}};
    for (const auto& c : cases) {
        {
            EditorScript script(link.drawWindow, c.typed, c.keys, c.press);
            Command(CmdRenameSlide);
        }
        OnViewer([&] { EXPECT_STREQ(d.slides[0].name, c.name) << c.typed; });
    }
    OnViewer([&] { EXPECT_EQ(FindWindowExA(link.drawWindow, nullptr, "Edit", nullptr), nullptr); });
}
}  // namespace

namespace {

// A quit request met by an editor's loop ends the edit without a change,
// removes the control and stays queued for the thread's own loop.
TEST(PanelEditorLoop, AQuitMessageEndsTheEditAndIsPassedOn) {
    HiddenTestWindow parent;
    ASSERT_TRUE(parent.Open(200, 100));
    PostQuitMessage(3);
    char text[40] = "unchanged";
    RECT rect = {10, 10, 100, 30};
    EXPECT_FALSE(RunTextEditor(parent.window, rect, rect, "typed", text, sizeof text, AcceptAnyText));
    EXPECT_STREQ(text, "unchanged");
    EXPECT_EQ(FindWindowExA(parent.window, nullptr, "Edit", nullptr), nullptr);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 3u);
}

// The city list's loop does the same: no city chosen, no list left.
TEST(PanelEditorLoop, AQuitMessageEndsTheCityListAndIsPassedOn) {
    HiddenTestWindow parent;
    ASSERT_TRUE(parent.Open(300, 200));
    PostQuitMessage(4);
    RECT rect = {10, 10, 200, 110};
    EXPECT_EQ(RunCityList(parent.window, rect, rect, 5), -1);
    EXPECT_EQ(FindWindowExA(parent.window, nullptr, "ListBox", nullptr), nullptr);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 4u);
}
}  // namespace

namespace {

// The item of a page part on the laid-out panel.
const PanelItem* FindPart(const PanelLayout& layout, int32_t part) {
    for (const PanelItem& item : layout.items)
        if (IsPageItem(item.kind) && item.part == part && !(item.state & ItemNoHit)) return &item;
    return nullptr;
}

// The view's picture with its child controls (an open editor) pasted in
// where they lie.
std::vector<uint32_t> PictureWithControls(HWND view, int* width, int* height) {
    std::vector<uint32_t> image = PrintClientPixels(view, width, height);
    for (HWND child = GetWindow(view, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child)) continue;
        int w = 0, h = 0;
        std::vector<uint32_t> part = PrintClientPixels(child, &w, &h);
        POINT at = {0, 0};
        MapWindowPoints(child, view, &at, 1);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (at.x + x >= 0 && at.x + x < *width && at.y + y >= 0 && at.y + y < *height)
                    image[size_t((at.y + y) * *width + at.x + x)] = part[size_t(y * w + x)];
    }
    return image;
}

struct SunlightPageWin : ViewInputWin {
    void SetUp() override {
        ViewInputWin::SetUp();
        Command(CmdPanelPreferences);
        OnViewer([] { SelectPanelSunlight(); });
    }
    // The text the page's box of part shows now.
    std::string BoxText(int32_t part) {
        PanelLayout layout = PageLayout(0);
        const PanelItem* box = FindPart(layout, part);
        return box ? box->text : "<no box>";
    }
    // Clicks the box of part; worker works the editor it opens.
    void ClickPart(int32_t part, std::thread& worker) {
        PanelLayout layout = PageLayout(0);
        const PanelItem* box = FindPart(layout, part);
        ASSERT_NE(box, nullptr) << part;
        Click((box->rect[0] + box->rect[2]) / 2, (box->rect[1] + box->rect[3]) / 2);
        worker.join();
    }
    // The visible child control of that class, once it is there.
    HWND WaitForControl(const char* type) {
        HWND found = nullptr;
        WaitUntil([&] {
            found = FindWindowExA(link.drawWindow, nullptr, type, nullptr);
            return found && IsWindowVisible(found);
        });
        return found && IsWindowVisible(found) ? found : nullptr;
    }
};

// Each value editor of the sunlight page confirmed by Enter or a click
// outside, cancelled by Esc; a text it refuses beeps and leaves it open
// until Esc.
TEST_F(SunlightPageWin, TheValueEditorsConfirmCancelAndRefuse) {
    const std::string longer(300, '1');  // more than the editor's buffer takes
    const struct {
        int32_t part;
        const char* typed;
        std::vector<WPARAM> keys;  // after all but the last the editor is still open
        bool pressOutside;
        const char* shown;
    } cases[] = {
        {PartTimeZone, "3", {VK_RETURN}, false, "3"},
        {PartTimeZone, "7", {VK_ESCAPE}, false, "3"},
        {PartTimeZone, "9", {}, true, "9"},
        {PartTimeZone, "", {VK_RETURN, VK_ESCAPE}, false, "9"},
        {PartLatitude, "12.5", {VK_RETURN}, false, "12.50"},
        {PartLatitude, "95", {}, true, "90.00"},
        {PartLatitude, "", {VK_RETURN, VK_ESCAPE}, false, "90.00"},
        {PartLatitude, "-3", {VK_RETURN}, false, "-3.00"},
        {PartLatitude, "7", {VK_ESCAPE}, false, "-3.00"},
        {PartLatitude, longer.c_str(), {VK_RETURN}, false, "90.00"},
        {PartTimeZone, longer.c_str(), {VK_RETURN}, false, "13"},
        {PartDate, "02/03/2004", {VK_RETURN}, false, "02/03/2004"},
        {PartDate, "31/02/2002", {VK_RETURN, VK_ESCAPE}, false, "02/03/2004"},
        {PartDate, "05/06/2007", {VK_ESCAPE}, false, "02/03/2004"},
        {PartDate, "29/02/2008", {}, true, "29/02/2008"},
        {PartTime, "6:30", {}, true, "06:30"},
        {PartTime, "25:00", {VK_RETURN, VK_ESCAPE}, false, "06:30"},
        {PartTime, "7:45", {VK_RETURN}, false, "07:45"},
        {PartTime, "8:15", {VK_ESCAPE}, false, "07:45"},
    };
    bool pictured = false;
    for (const auto& c : cases) {
        std::vector<bool> open;
        std::thread worker([&] {
            HWND edit = WaitForControl("Edit");
            if (!edit) return;
            SetWindowTextA(edit, c.typed);
            if (!pictured) {
                int width = 0, height = 0;
                std::vector<uint32_t> image = PictureWithControls(link.drawWindow, &width, &height);
                SaveTestImage("panel_sunlight_editor", image, width, height);
                pictured = true;
            }
            for (size_t k = 0; k < c.keys.size(); ++k) {
                PostMessageA(edit, WM_KEYDOWN, c.keys[k], 0);
                if (k + 1 < c.keys.size()) OnViewer([&] { open.push_back(IsWindow(edit) && IsWindowVisible(edit)); });
            }
            if (c.pressOutside) Post(WM_LBUTTONDOWN, 400, 300, MK_LBUTTON);
        });
        ClickPart(c.part, worker);
        EXPECT_EQ(BoxText(c.part), c.shown) << c.part << " " << c.typed;
        EXPECT_EQ(open, std::vector<bool>(c.keys.empty() ? 0 : c.keys.size() - 1, true)) << c.typed;
    }
    OnViewer([&] { EXPECT_EQ(FindWindowExA(link.drawWindow, nullptr, "Edit", nullptr), nullptr); });
}

// The city list: the document's place selected when it opens; Enter or a
// click on a city chooses it, setting the place to the row's values
// exactly; Esc and a click outside leave the place. Reopening the panel
// finds the chosen city again.
TEST_F(SunlightPageWin, ChoosingACitySetsThePlaceToItsRow) {
    const int32_t harare = CityTableRows - 1, montreal = FindCityRow(45.5f, -73.6f, -5.0f);
    ASSERT_GE(montreal, 0);
    OnViewer([&] { d.sunLongitude = -73.6f, d.sunLatitude = 45.5f, d.sunTimeZone = -5.0f; });
    EXPECT_EQ(BoxText(PartLocation), "Montreal");
    const struct {
        int32_t choose;  // the row selected in the list
        int how;         // 0 Enter, 1 Esc, 2 a click outside, 3 a click on the row
        int32_t shownAtOpen, place;
    } cases[] = {{harare, 0, montreal, harare}, {0, 1, harare, harare}, {0, 2, harare, harare}, {0, 3, harare, 0}};
    bool pictured = false;
    for (const auto& c : cases) {
        LRESULT atOpen = -2;
        std::thread worker([&] {
            HWND list = WaitForControl("ListBox");
            if (!list) return;
            atOpen = SendMessageA(list, LB_GETCURSEL, 0, 0);
            SendMessageA(list, LB_SETCURSEL, WPARAM(c.choose), 0);
            if (!pictured) {
                // The whole list within the view, above its box when the
                // view has no room below it.
                RECT shown, view;
                GetWindowRect(list, &shown);
                GetClientRect(link.drawWindow, &view);
                MapWindowPoints(link.drawWindow, nullptr, reinterpret_cast<POINT*>(&view), 2);
                EXPECT_GE(shown.top, view.top);
                EXPECT_LE(shown.bottom, view.bottom);
                EXPECT_GE(shown.left, view.left);
                EXPECT_LE(shown.right, view.right);
                // Every entry as wide as the list shows it.
                RECT inside;
                GetClientRect(list, &inside);
                HDC dc = GetDC(list);
                HGDIOBJ old = SelectObject(dc, HGDIOBJ(SendMessageA(list, WM_GETFONT, 0, 0)));
                char text[256];
                for (LRESULT i = 0; i < SendMessageA(list, LB_GETCOUNT, 0, 0); ++i) {
                    LRESULT n = SendMessageA(list, LB_GETTEXT, WPARAM(i), LPARAM(text));
                    SIZE size = {};
                    GetTextExtentPoint32A(dc, text, int(n), &size);
                    EXPECT_LE(size.cx + 2, inside.right) << text;
                }
                SelectObject(dc, old);
                ReleaseDC(list, dc);
                int width = 0, height = 0;
                std::vector<uint32_t> image = PictureWithControls(link.drawWindow, &width, &height);
                SaveTestImage("panel_city_list", image, width, height);
                std::string error;
                int photoWidth = 0, photoHeight = 0;
                std::vector<uint32_t> photo = PhotographScreen(&photoWidth, &photoHeight, &error);
                std::vector<uint32_t> seen =
                    ClientAreaOfPhoto(photo, photoWidth, photoHeight, link.drawWindow, &width, &height);
                SaveTestImage("panel_city_list_screen", seen, width, height);
                pictured = true;
            }
            if (c.how == 0) PostMessageA(list, WM_KEYDOWN, VK_RETURN, 0);
            if (c.how == 1) PostMessageA(list, WM_KEYDOWN, VK_ESCAPE, 0);
            if (c.how == 2) Post(WM_LBUTTONDOWN, 400, 300, MK_LBUTTON);
            if (c.how == 3) {
                // Row 0 a press and a release on it, after the list shows it.
                SendMessageA(list, LB_SETCURSEL, WPARAM(-1), 0);
                SendMessageA(list, LB_SETTOPINDEX, 0, 0);
                RECT item = {};
                SendMessageA(list, LB_GETITEMRECT, 0, LPARAM(&item));
                LPARAM at = MAKELPARAM(item.left + 5, (item.top + item.bottom) / 2);
                PostMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
                PostMessageA(list, WM_LBUTTONUP, 0, at);
            }
        });
        ClickPart(PartLocation, worker);
        EXPECT_EQ(atOpen, c.shownAtOpen) << c.how;
        OnViewer([&] {
            const CityRow& row = CityTable[c.place];
            EXPECT_EQ(d.sunLatitude, row.latitude) << c.how;
            EXPECT_EQ(d.sunLongitude, -row.longitude) << c.how;
            EXPECT_EQ(d.sunTimeZone, row.timeZone) << c.how;
            EXPECT_EQ(FindWindowExA(link.drawWindow, nullptr, "ListBox", nullptr), nullptr);
        });
    }
    // Harare again, then the panel closed and opened: the box and the list
    // find it.
    std::thread choose([&] {
        if (HWND list = WaitForControl("ListBox")) {
            SendMessageA(list, LB_SETCURSEL, WPARAM(harare), 0);
            PostMessageA(list, WM_KEYDOWN, VK_RETURN, 0);
        }
    });
    ClickPart(PartLocation, choose);
    Command(CmdTogglePanel);
    OnViewer([&] { EXPECT_EQ(Viewer().PanelPage, PanelClosed); });
    Command(CmdTogglePanel);
    OnViewer([&] { SelectPanelSunlight(); });
    EXPECT_EQ(BoxText(PartLocation), CityTable[harare].city);
    LRESULT atOpen = -2;
    std::thread reopen([&] {
        if (HWND list = WaitForControl("ListBox")) {
            atOpen = SendMessageA(list, LB_GETCURSEL, 0, 0);
            PostMessageA(list, WM_KEYDOWN, VK_ESCAPE, 0);
        }
    });
    ClickPart(PartLocation, reopen);
    EXPECT_EQ(atOpen, harare);
    int width = 0, height = 0;
    Picture("panel_sunlight_page", &width, &height);
}

// The layer's page below the Layers tree: its colour box filled with the
// layer's colour, its slider's bar as long as the layout says, its check
// box the strip's cell, the title band white under its grey line.
TEST_F(ViewInputWin, TheLayerPageIsPaintedWhereItsLayoutPlacesIt) {
    Command(CmdPanelLayers);
    PanelLayout tree = PageLayout(1);
    const PanelItem* text = nullptr;
    for (const PanelItem& item : tree.items)
        if (item.kind == ItemText && item.node && (item.node->flags & PanelLayer) && item.node->value == 0)
            text = &item;
    ASSERT_NE(text, nullptr);
    Click(text->rect[0] + 3, text->rect[1] + 3);  // the layer becomes current and selected
    OnViewer([&] { d.layers->layers[0]->creaseAngle = 1.0f; });
    PanelLayout layout = PageLayout(1);
    const PanelItem* colour = FindPart(layout, PartSolidColour);
    const PanelItem* slider = FindPart(layout, PartSmoothing);
    const PanelItem* check = FindPart(layout, 1099);
    const PanelItem* band = nullptr;
    for (const PanelItem& item : layout.items)
        if (item.kind == ItemPageBand) band = &item;
    ASSERT_TRUE(colour && slider && check && band);
    ASSERT_EQ(slider->amount, 17);  // trunc(1.0 x 15.915494 + 1.1)
    std::vector<uint32_t> uncheckedCell(13 * 13);
    OnViewer([&] {
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < 13; ++x) {
                COLORREF c = GetPixel(ViewerWin().imageDC, 15 + x, 20 + y);
                uncheckedCell[size_t(y * 13 + x)] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
            }
    });
    int width = 0, height = 0;
    std::vector<uint32_t> image = Picture("panel_layer_page", &width, &height);
    auto at = [&](int x, int y) { return image[size_t(y * width + x)]; };
    for (int y = colour->rect[1] + 1; y < colour->rect[3]; ++y)
        for (int x = colour->rect[0]; x < colour->rect[2]; ++x) EXPECT_EQ(at(x, y), 0xFFFF00u) << x << "," << y;
    int y = slider->rect[1] + 3;
    for (int x = slider->rect[0]; x < slider->rect[0] + slider->amount; ++x) EXPECT_EQ(at(x, y), 0x6D6D6Du) << x;
    EXPECT_NE(at(slider->rect[0] + slider->amount + 1, y), 0x6D6D6Du);
    int differing = 0;
    for (int cy = 0; cy < 13; ++cy)
        for (int cx = 0; cx < 13; ++cx)
            differing += at(check->rect[0] + cx, check->rect[1] + cy) != uncheckedCell[size_t(cy * 13 + cx)];
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(at(100, band->rect[1]), 0x888888u);
    EXPECT_EQ(at(150, band->rect[1] + 20), 0xFFFFFFu);
}

// A press on a layer's cut name shows the whole name in a tooltip.
TEST_F(ViewInputWin, APressOnACutLayerNameShowsItInATooltip) {
    const char* name = "Ground floor walls, doors and all windows";
    OnViewer([&] {
        std::snprintf(d.layers->layers[0]->name, sizeof d.layers->layers[0]->name, "%s", name);
        Shell().RebuildPanelTrees();
        Viewer().TooltipsOn = 1;
    });
    Command(CmdPanelLayers);
    PanelLayout layout = PageLayout(1);
    const PanelItem* text = nullptr;
    for (const PanelItem& item : layout.items)
        if (item.kind == ItemText && (item.state & ItemCut)) text = &item;
    ASSERT_NE(text, nullptr);
    POINT at = {text->rect[0] + 4, text->rect[1] + 4};
    ClientToScreen(link.drawWindow, &at);
    SetCursorPos(at.x, at.y);
    Click(text->rect[0] + 4, text->rect[1] + 4);
    HWND tip = nullptr;
    WaitUntil([&] { return (tip = FindProcessWindow("HastrelViewerToolTipWindowClass")) != nullptr; });
    ASSERT_NE(tip, nullptr);
    // As wide as the whole name in the tooltip's font, measured here by
    // DrawText.
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    RECT whole = {0, 0, 0, 0};
    DrawTextA(dc, name, -1, &whole, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    DeleteDC(dc);
    RECT r;
    GetWindowRect(tip, &r);
    EXPECT_EQ(r.right - r.left, whole.right + 5);
}

}  // namespace
