// The viewer's software frame on Windows: GDI reads from the canvas's
// device context what the frame wrote, the OpenGL seam gets that context,
// and the Esc poll counts triangles across frames unless the automatic
// motion runs.
#include <gtest/gtest.h>

#include <windows.h>
#include <algorithm>

#include "frame_services_win32.h"
#include "hidden_test_window.h"
#include "render_frame.h"
#include "render_frame_win32.h"
#include "software_scene.h"
#include "solid_frame_events_win32.h"
#include "viewer_state.h"
#include "viewer_windows_win32.h"

namespace {

constexpr uint32_t QuadColour = 0x3070C0;  // 0x00BBGGRR, as GDI reads it

HDC lastGLContext = nullptr;

struct WindowFrame : ::testing::Test {
    TestDocument scene{200, 100};
    ViewDocument& d = scene.document;

    void SetUp() override {
        const float quad[4][3] = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
        AddQuad(scene.list, "quad", quad, QuadColour);
        d.light.ambiance = 1.0f;
        d.light.intensity = 0.0f;
        d.renderMode = RenderModeSolid;
        scene.list.UpdateBounds();
        d.ProjectAll();
    }
    void TearDown() override {
        ViewerFrameServices() = FrameServices{};
        Viewer().ActiveTool = ToolNone;
    }
};

TEST_F(WindowFrame, GdiSeesTheFramePixelsAndOpenGLGetsTheCanvasContext) {
    RenderSoftware(&d, HDC(nullptr));
    ASSERT_NE(d.canvas.dc, nullptr);
    EXPECT_EQ(GetPixel(d.canvas.dc, 95, 45), COLORREF(QuadColour));
    EXPECT_EQ(ViewerSolidFrameEvents().windowDC, nullptr);

    ViewerFrameServices().openGL = [](ViewDocument*, HDC__* dc) { lastGLContext = dc; };
    d.renderMode = RenderModeOpenGL;
    RenderSoftware(&d, HDC(nullptr));
    EXPECT_EQ(lastGLContext, d.canvas.dc);
}

TEST_F(WindowFrame, EscPollCountsAcrossFramesExceptUnderAutomaticMotion) {
    WindowSolidFrameEvents& events = ViewerSolidFrameEvents();
    events.escapeCounter = 0;
    RenderSoftware(&d, HDC(nullptr));
    RenderSoftware(&d, HDC(nullptr));
    EXPECT_EQ(events.escapeCounter, 4);  // two triangles a frame
    Viewer().ActiveTool = ToolAutoMotion;
    RenderSoftware(&d, HDC(nullptr));
    EXPECT_EQ(events.escapeCounter, 4);
    EXPECT_EQ(events.toolKeepsCursor, 1);
}

// The viewer's services write the box's three dimension labels: black text
// on the tool colour, inside the frame.
TEST_F(WindowFrame, BoundingBoxLabelsAreWrittenWithTheViewersServices) {
    constexpr uint32_t ToolPixel = 0xFFD00E, Black = 0;
    for (uint8_t large : {0, 1}) {
        InstallFrameServices(ViewerFrameServices());
        d.boundingBoxVisible = 1;
        d.antiAliasing = 0;
        const float bounds[6] = {-1, 1, 0, 0, -1, 1};
        std::copy(bounds, bounds + 6, d.visibleBounds);
        ASSERT_NE(ViewerFrameServices().labels, nullptr);
        int32_t w = 0, h = 0;
        ViewerFrameServices().labels->Measure(d.canvas.dc, "X : 2.000", large, &w, &h);
        EXPECT_GT(w, 20) << int(large);
        EXPECT_GT(h, large == 1 ? 12 : 5) << int(large);
    }
    RenderSoftware(&d, HDC(nullptr));
    // Black pixels with the tool colour beside them: text on a label.
    int textPixels = 0;
    for (int y = 1; y + 1 < d.canvas.height; ++y) {
        for (int x = 1; x + 1 < d.canvas.width; ++x) {
            if ((*d.canvas.Pixel(x, y) & 0xFFFFFF) != Black) continue;
            if ((*d.canvas.Pixel(x + 1, y) & 0xFFFFFF) == ToolPixel ||
                (*d.canvas.Pixel(x - 1, y) & 0xFFFFFF) == ToolPixel)
                ++textPixels;
        }
    }
    EXPECT_GT(textPixels, 30);
}

// Esc pressed during a long solid frame ends it and asks the viewer's draw
// window, not the thread's queue, for the wireframe mode.
TEST_F(WindowFrame, EscDuringALongFrameAsksTheDrawWindowForWireframe) {
    HiddenTestWindow view;
    ASSERT_TRUE(view.Open(200, 100));
    ViewerWin().drawWindow = view.window;
    SetFocus(view.window);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {}
    for (int i = 0; i < 600; ++i) AddQuad(scene.list, "more", {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}, 0xFF);
    scene.list.UpdateBounds();
    d.ProjectAll();
    ViewerSolidFrameEvents().escapeCounter = 0;
    PostMessageA(view.window, WM_KEYDOWN, VK_ESCAPE, 0);
    RenderSoftware(&d, HDC(nullptr));
    EXPECT_FALSE(PeekMessageA(&msg, view.window, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE));  // taken
    EXPECT_FALSE(PeekMessageA(&msg, HWND(-1), WM_COMMAND, WM_COMMAND, PM_NOREMOVE));     // not on the thread queue
    ASSERT_TRUE(PeekMessageA(&msg, view.window, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(msg.wParam, WPARAM(RenderModeWireframe));
    ViewerWin().drawWindow = nullptr;
}

// Without a capture the user drags nothing: the wait cursor shows and the
// unfinished frame may be shown, with or without a draw window; while the
// draw window holds the capture, neither.
TEST(SolidFrameEventsWin32Capture, WaitCursorAndStepDisplayFollowTheDrawWindowsCapture) {
    HiddenTestWindow view;
    ASSERT_TRUE(view.Open(50, 50));
    HDC paint = GetDC(view.window);
    for (HWND drawWindow : {HWND(nullptr), view.window}) {
        WindowSolidFrameEvents events;
        events.drawWindow = drawWindow;
        events.windowDC = paint;
        events.stepByStep = 1;
        ReleaseCapture();
        EXPECT_TRUE(events.CanShowUnfinished()) << drawWindow;
        ASSERT_TRUE(events.BeginWait()) << drawWindow;
        events.EndWait();
    }
    WindowSolidFrameEvents events;
    events.drawWindow = view.window;
    events.windowDC = paint;
    events.stepByStep = 1;
    SetCapture(view.window);
    if (GetCapture() == view.window) {
        EXPECT_FALSE(events.CanShowUnfinished());
        EXPECT_FALSE(events.BeginWait());
    }
    ReleaseCapture();
    ReleaseDC(view.window, paint);
}

}  // namespace
