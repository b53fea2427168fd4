// The software frame of a document: the passes each render mode runs, the
// base layer that lives exactly one frame whatever ends it, the layer texts
// and the bounding box through their painters, the double-resolution
// reduction, and a canvas whose bitmap was refused.
#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "base_grid.h"
#include "bounding_box_overlay.h"
#include "layer_text.h"
#include "render_frame.h"
#include "scheme_colours.h"
#include "software_scene.h"
#include "solid_frame_events.h"

namespace {

constexpr uint32_t QuadColour = 0x00C000;  // scene colour, 0x00BBGGRR
constexpr uint32_t Background = 0x405060;  // pixel
constexpr uint32_t ToolPixel = 0xFFD00E;   // the bounding box's colour

// What the OpenGL seam saw of the frames it was asked for.
struct GLRecord {
    int frames = 0;
    int layerCount = 0;
    HDC__* dc = nullptr;
} glRecord;

void RecordGLFrame(ViewDocument* document, HDC__* dc) {
    glRecord.frames += 1;
    glRecord.layerCount = document->layers->layerCount;
    glRecord.dc = dc;
}

// A 2 x 2 quad standing in the plane y = 0 before the default camera (eye
// (0, -10, 0), 10 pixels a unit): corners (90, 60), (110, 60), (110, 40),
// (90, 40), split along the diagonal through (100, 50). Every face shows
// its own colour (ambiance 1, intensity 0).
struct FrameScene : ::testing::Test {
    TestDocument scene{200, 100};
    ViewDocument& d = scene.document;
    FrameServices services;

    void SetUp() override {
        const float quad[4][3] = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
        AddQuad(scene.list, "quad", quad, QuadColour);
        d.light.ambiance = 1.0f;
        d.light.intensity = 0.0f;
        d.baseType = BaseTypePlain;
        d.baseCells = 4;
        Project();
        glRecord = GLRecord{};
        services.openGL = RecordGLFrame;
    }
    void Project() {
        scene.list.UpdateBounds();
        d.ProjectAll();
        d.UpdateVisibleBounds();
    }
    void Render() {
        Canvas& c = d.canvas;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) *c.Pixel(x, y) = Background;
        }
        RenderSoftware(&d, services);
    }
    uint32_t At(int x, int y) const { return *d.canvas.Pixel(x, y); }
    int Count(uint32_t pixel) const {
        int n = 0;
        for (int y = 0; y < d.canvas.height; ++y) {
            for (int x = 0; x < d.canvas.width; ++x) n += At(x, y) == pixel ? 1 : 0;
        }
        return n;
    }
};

TEST_F(FrameScene, RenderModeChoosesThePasses) {
    const uint32_t quad = SwapRedBlue(QuadColour);
    struct Case {
        uint32_t mode;
        uint8_t outlines;
        uint32_t diagonal, inside;  // at (100, 50) and (95, 45)
        int glFrames;
    } cases[] = {
        {RenderModeWireframe, 0, 0, Background, 0},  // the sides of an edgeless scene, in black
        {RenderModeSolid, 0, quad, quad, 0},
        {RenderModeSolid, 1, 0, quad, 0},  // outlined sides, the diagonal too
        {RenderModeOpenGL, 0, Background, Background, 1},
        {4242, 0, Background, Background, 0},  // no renderer at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", outlines " << int(c.outlines));
        d.renderMode = c.mode;
        d.outlines = c.outlines;
        glRecord = GLRecord{};
        Render();
        EXPECT_EQ(At(100, 50), c.diagonal);
        EXPECT_EQ(At(95, 45), c.inside);
        EXPECT_EQ(At(10, 10), Background);
        EXPECT_EQ(glRecord.frames, c.glFrames);
        if (c.glFrames) {
            EXPECT_EQ(glRecord.dc, d.canvas.dc);
        }
    }
}

struct EscapeAtOnce : SolidFrameEvents {
    int peeks = 0;
    bool TakeEscape() override { return ++peeks, true; }
};

TEST_F(FrameScene, BaseLayerLastsExactlyOneFrame) {
    const float eye[3] = {0, -10, 3}, target[3] = {0, 0, 0};  // the ground seen from above
    d.camera = MakeCamera(eye, target, 100.0f, d.bufferWidth, d.bufferHeight, false);
    Project();
    d.baseVisible = 1;
    uint32_t minor = 0, major = 0;
    GetSchemeColours(nullptr, &minor, &major);
    enum Trouble { None, Escape, NoDepthBuffer };
    struct Case {
        uint32_t mode;
        Trouble trouble;
        uint32_t basePixel;  // drawn by the grid
    } cases[] = {
        {RenderModeWireframe, None, SwapRedBlue(major)},
        {RenderModeSolid, None, SwapRedBlue(minor)},
        {RenderModeSolid, Escape, 0},
        {RenderModeSolid, NoDepthBuffer, 0},
        {RenderModeOpenGL, None, 0},
        {4242, None, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", trouble " << c.trouble);
        d.renderMode = c.mode;
        EscapeAtOnce events;
        events.escapeCounter = 1001;  // the first drawn triangle ends the frame
        services.events = c.trouble == Escape ? &events : nullptr;
        float* depth = d.depthBuffer;
        if (c.trouble == NoDepthBuffer) d.depthBuffer = nullptr;
        glRecord = GLRecord{};
        Render();
        d.depthBuffer = depth;
        ASSERT_EQ(scene.list.layerCount, 1);
        EXPECT_STREQ(scene.list.layers[0]->name, "quad");
        EXPECT_EQ(events.peeks, c.trouble == Escape ? 1 : 0);
        if (c.basePixel != 0) {
            EXPECT_GT(Count(c.basePixel), 20);
        }
    }
}

TEST_F(FrameScene, OpenGLFrameSeesTheSolidBase) {
    d.baseVisible = 1;
    d.renderMode = RenderModeOpenGL;
    services.openGL = [](ViewDocument* document, HDC__*) {
        const Layer* last = document->layers->layers[document->layers->layerCount - 1];
        EXPECT_STREQ(last->name, BaseLayerName);
        EXPECT_EQ(last->triangleCount, 2 * 4 * 4);  // baseCells 4
        RecordGLFrame(document, nullptr);
    };
    Render();
    EXPECT_EQ(glRecord.frames, 1);
    EXPECT_EQ(glRecord.layerCount, 2);
    EXPECT_EQ(scene.list.layerCount, 1);
}

// Texts of the shown layers, in order, between Begin and End, and where
// the platform's pending drawing is completed.
std::vector<std::string> frameCalls;

struct RecordingTexts : LayerTextPainter {
    void Begin(HDC__*) override { frameCalls.push_back("begin"); }
    void Draw(HDC__*, const LayerText& text, const ViewCamera&) override { frameCalls.push_back(text.text); }
    void End(HDC__*) override { frameCalls.push_back("end"); }
};

TEST_F(FrameScene, LayerTextsBelongToTheStandardViews) {
    scene.list.layers[0]->AddText("first");
    scene.list.layers[0]->AddText("second");
    Layer* hidden = scene.AddLayer("hidden", {{0, 0, 0}});
    hidden->AddText("not shown");
    hidden->visible = 0;
    RecordingTexts texts;
    services.texts = &texts;
    services.finishDrawing = [] { frameCalls.push_back("finish"); };
    struct Case {
        uint32_t viewKind;
        std::vector<std::string> calls;
    } cases[] = {{1, {"finish", "begin", "first", "second", "end", "finish"}}, {ViewKindPerspective, {"finish"}}};
    for (const Case& c : cases) {
        frameCalls.clear();
        d.camera.viewKind = c.viewKind;
        d.renderMode = RenderModeWireframe;
        Render();
        EXPECT_EQ(frameCalls, c.calls) << "view kind " << c.viewKind;
    }
}

// Measures 6 pixels a character, 8 high, and keeps the texts.
struct RecordingLabels : LabelPainter {
    std::vector<std::string> texts;
    void Measure(HDC__*, const char* text, uint8_t, int32_t* w, int32_t* h) override {
        *w = int32_t(6 * std::string(text).size());
        *h = 8;
    }
    void Write(HDC__*, const char* text, uint8_t, int32_t, int32_t) override { texts.push_back(text); }
};

TEST_F(FrameScene, BoundingBoxIsDrawnWithItsLabels) {
    d.boundingBoxVisible = 1;
    RecordingLabels labels;
    services.labels = &labels;
    d.renderMode = RenderModeSolid;
    Render();
    EXPECT_EQ(labels.texts, (std::vector<std::string>{"X : 2.000", "Y : 0.000", "Z : 2.000"}));
    EXPECT_GT(Count(ToolPixel), 0);
    // OpenGL keeps its depth to itself: a depth buffer left from an older
    // frame, here "everything nearer", must not hide the box.
    services.labels = nullptr;
    for (uint32_t mode : {uint32_t(RenderModeOpenGL), 4242u}) {
        std::fill(d.depthBuffer, d.depthBuffer + d.bufferWidth * d.bufferHeight, FLT_MAX);
        d.renderMode = mode;
        Render();
        EXPECT_GT(Count(ToolPixel), 60) << "mode " << mode;  // four sides of 20 pixels
    }
}

TEST(RenderFrame, DoubleResolutionIsReducedTwoByTwo) {
    TestDocument scene(4, 3);
    ViewDocument& d = scene.document;
    d.SetDoubleResolution(1);
    ASSERT_EQ(d.canvas.width, 8);
    ASSERT_EQ(d.canvas.height, 6);
    // A red line down buffer column 3, rows 0 .. 3, on a dark blue ground.
    Layer* line = scene.AddLayer("line", {{0, 0, 0}, {0, 0, 1}});
    line->AddEdge(0, 1, 0x0000FF, 0xFFFF, 0, 1.0f);
    const float ends[2][2] = {{3.0f, 0.0f}, {3.0f, 4.0f}};
    for (int i = 0; i < 2; ++i) {
        line->vertices[i].screenX = ends[i][0];
        line->vertices[i].screenY = ends[i][1];
        line->vertices[i].depth = 5.0f;
    }
    const float bounds[4] = {3, 3, 0, 4};
    std::copy(bounds, bounds + 4, line->screenBounds);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) *d.canvas.Pixel(x, y) = 0x000040;
    }
    d.renderMode = RenderModeWireframe;
    RenderSoftware(&d, FrameServices{});
    // Each view pixel is the mean of its 2 x 2 block: column 1 takes two
    // red and two blue pixels, the third row none of the line.
    const uint32_t expected[3][4] = {{0x000040, 0x7F0020, 0x000040, 0x000040},
                                     {0x000040, 0x7F0020, 0x000040, 0x000040},
                                     {0x000040, 0x000040, 0x000040, 0x000040}};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) EXPECT_EQ(*d.canvas.Pixel(x, y), expected[y][x]) << x << ", " << y;
    }
}

TEST(RenderFrame, RefusedCanvasIsNeverDrawnInto) {
    TestDocument scene(20, 10);
    ViewDocument& d = scene.document;
    scene.AddLayer("point", {{0, 0, 0}});
    d.baseVisible = 1;
    d.boundingBoxVisible = 1;
    d.renderMode = RenderModeSolid;
    // 30000 x 20000 pixels of four bytes pass 2^31: the bitmap is refused,
    // and no depth buffer is kept for it.
    EXPECT_EQ(d.SetSize(30000, 20000), 0);
    EXPECT_EQ(d.bufferWidth, 30000);
    EXPECT_EQ(d.canvas.bits, nullptr);
    EXPECT_EQ(d.depthBuffer, nullptr);
    d.frameValue = 12345;
    RenderSoftware(&d, FrameServices{});
    EXPECT_EQ(d.frameValue, 12345u);
    EXPECT_EQ(scene.list.layerCount, 1);
    // A size that works brings both back.
    EXPECT_EQ(d.SetSize(20, 10), 1);
    EXPECT_NE(d.canvas.bits, nullptr);
    EXPECT_NE(d.depthBuffer, nullptr);
    EXPECT_EQ(d.SetSize(0, 10), 1);  // nothing to draw is no failure
    EXPECT_EQ(d.canvas.bits, nullptr);
    // Only the orientation widget's canvas keeps a save buffer, empty at first.
    ViewDocument house(10, 10, 0, 1, DocumentKindWidget);
    ASSERT_NE(house.canvas.saveBuffer, nullptr);
    EXPECT_EQ(house.canvas.saveBuffer[0], 0xFFFFFFFFu);
    EXPECT_EQ(scene.document.canvas.saveBuffer, nullptr);
}

}  // namespace
