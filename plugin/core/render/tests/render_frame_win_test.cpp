// The viewer's software frame on Windows: GDI reads from the canvas's
// device context what the frame wrote, the OpenGL seam gets that context,
// and the Esc poll counts triangles across frames unless the automatic
// motion runs.
#include <gtest/gtest.h>

#include <windows.h>

#include "render_frame.h"
#include "render_frame_win32.h"
#include "software_scene.h"
#include "solid_frame_events_win32.h"
#include "viewer_state.h"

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

}  // namespace
