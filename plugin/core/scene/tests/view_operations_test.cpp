// The document's view operations: projection, bounds, zooming, layer
// display, picking and the background scheme.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "scheme_colours.h"
#include "test_scene.h"
#include "viewer_state.h"

namespace {

// Every test starts and ends with the viewer's start-up state.
struct ViewOperations : ::testing::Test {
    TestDocument scene;  // 200 x 100, eye (0,-10,0) looking at the origin, focal 100
    ViewDocument& doc = scene.document;

    void SetUp() override { Viewer() = ViewerState{}; }
    void TearDown() override { Viewer() = ViewerState{}; }

    // A square in the plane y = 0, facing the camera.
    Layer* AddSquare(float cx, float cz, float half) {
        return scene.AddLayer("square", {{cx - half, 0, cz - half},
                                         {cx + half, 0, cz - half},
                                         {cx + half, 0, cz + half},
                                         {cx - half, 0, cz + half}});
    }

    // The largest of the picture's four distances from the centre of the
    // free area, each over the room there is on that side.
    float FarthestSide(float centreX, float roomX) const {
        const float* s = scene.list.screenRect;
        float h = float(doc.bufferHeight) * 0.5f;
        float room[4] = {roomX, roomX, h - 10, h - 10};
        float d[4] = {s[0] - centreX, s[1] - centreX, s[2] - h, s[3] - h};
        float farthest = 0;
        for (int i = 0; i < 4; ++i) farthest = std::max(farthest, std::fabs(d[i]) / room[i]);
        return farthest;
    }
};

TEST_F(ViewOperations, ProjectAllLeavesADraggedOpenGlViewToItsFrame) {
    Layer* layer = AddSquare(0, 0, 1);
    MeshVertex* path = doc.AddPathPoint();
    path->x = 1;
    Viewer().CurrentDocument = &doc;
    Viewer().LeftButtonDown = 1;
    struct Case {
        uint32_t renderMode;
        bool current;
        bool projected;
    } cases[] = {{RenderModeOpenGL, true, false},
                 {RenderModeOpenGL, false, true},
                 {RenderModeSolid, true, true},
                 {RenderModeWireframe, true, true}};
    for (const Case& c : cases) {
        layer->vertices[0].screenX = path->screenX = -1;
        doc.renderMode = c.renderMode;
        Viewer().CurrentDocument = c.current ? &doc : nullptr;
        doc.ProjectAll();
        EXPECT_EQ(layer->vertices[0].screenX, c.projected ? 90.0f : -1.0f) << c.renderMode;
        EXPECT_EQ(path->screenX, c.projected ? 110.0f : -1.0f) << c.renderMode;
    }
}

TEST_F(ViewOperations, VisibleBoundsHoldShownLayersAndPathPoints) {
    AddSquare(0, 0, 1);
    Layer* b = AddSquare(10, 0, 1);
    b->visible = 0;
    MeshVertex* p = doc.AddPathPoint();
    p->x = -5;
    p->y = 2;
    p->z = 3;
    doc.UpdateVisibleBounds();
    const float expected[6] = {-5, 1, 0, 2, -1, 3};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(doc.visibleBounds[i], expected[i]) << i;
    // Vertices cut away by the section plane are left out.
    b->vertices[1].flags |= VertexHidden;
    b->vertices[2].flags |= VertexHidden;
    doc.ClearPath();
    doc.layersOffInWireframe = 1;  // every layer counts
    doc.UpdateVisibleBounds();
    const float all[6] = {-1, 9, 0, 0, -1, 1};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(doc.visibleBounds[i], all[i]) << i;
}

TEST_F(ViewOperations, ZoomToRectangleCentresAndFillsTheBuffer) {
    doc.camera.parallel = 1;  // 10 pixels per unit: the square spans (90..110, 40..60)
    struct Case {
        ScreenRect r;
        float focal;
        float targetX;
        float screen[4];  // the square's screen box afterwards
    } cases[] = {
        {{0, 0, 200, 100}, 100, 0, {90, 110, 40, 60}},    // the whole buffer: zoom kept
        {{90, 40, 110, 60}, 500, 0, {50, 150, 0, 100}},   // the square's own box
        {{100, 40, 120, 60}, 500, 1, {0, 100, 0, 100}},   // beside it: the target moves
        {{90, 50, 90, 50}, 100, -1, {100, 120, 40, 60}},  // a click: centred, zoom kept
    };
    Layer* square = AddSquare(0, 0, 1);
    ViewCamera start = doc.camera;
    for (const Case& c : cases) {
        doc.camera = start;
        doc.ZoomToRectangle(c.r, 0);
        EXPECT_FLOAT_EQ(doc.camera.focal, c.focal);
        EXPECT_NEAR(doc.camera.target.x, c.targetX, 1e-5f);
        EXPECT_NEAR(doc.camera.eye.x, c.targetX, 1e-5f);  // a parallel eye follows
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(square->screenBounds[i], c.screen[i], 1e-3f) << i;
    }
}

TEST_F(ViewOperations, ZoomToRectangleInDoubleResolutionWorksInViewPixels) {
    doc.camera.parallel = 1;
    doc.SetDoubleResolution(1);  // buffer 400 x 200, the square at (180..220, 80..120)
    Layer* square = AddSquare(0, 0, 1);
    doc.ZoomToRectangle(ScreenRect{90, 40, 110, 60}, 0);
    EXPECT_FLOAT_EQ(doc.camera.focal, 1000.0f);
    const float screen[4] = {100, 300, 0, 200};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(square->screenBounds[i], screen[i], 1e-3f) << i;
}

TEST_F(ViewOperations, ZoomExtentsFitsThePictureTenPixelsInside) {
    AddSquare(3, 1, 1);
    doc.UpdateVisibleBounds();
    doc.ZoomExtents();
    EXPECT_EQ(doc.camera.panX, 0.0f);
    EXPECT_NEAR(doc.camera.target.x, 3, 1e-6);
    EXPECT_NEAR(doc.camera.target.z, 1, 1e-6);
    EXPECT_NEAR(FarthestSide(100, 90), 1.0f, 1e-4f);
}

TEST_F(ViewOperations, ZoomExtentsLeavesThePanelItsStrip) {
    TestDocument wide(640, 480);
    wide.AddLayer("square", {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}});
    wide.document.UpdateVisibleBounds();
    struct Case {
        int32_t page;
        uint8_t antiAliasing;
        float panX;
    } cases[] = {{0, 0, 95}, {2, 1, 190}, {PanelClosed, 1, 0}, {PanelClosed, 0, 0}};
    for (const Case& c : cases) {
        Viewer().PanelPage = c.page;
        wide.document.SetDoubleResolution(c.antiAliasing);
        wide.document.ZoomExtents();
        EXPECT_EQ(wide.document.camera.panX, c.panX);
    }
    // Closed again and single resolution: the picture fills the view.
    const float* s = wide.list.screenRect;
    EXPECT_NEAR(std::max(s[1] - 320, s[3] - 240), 230, 1e-2f);
    // Open: centred in the 450 pixels right of the strip.
    Viewer().PanelPage = 1;
    wide.document.ZoomExtents();
    EXPECT_NEAR((s[0] + s[1]) * 0.5f, 190 + 225, 1e-2f);
    EXPECT_NEAR(std::max((s[1] - s[0]) / 430, (s[3] - s[2]) / 460), 1.0f, 1e-4f);
}

TEST_F(ViewOperations, ZoomExtentsStepsBackFromGeometryBehindTheEye) {
    scene.AddLayer("long", {{0, -20, 0}, {0, 20, 0}, {2, 0, 0}});
    doc.UpdateVisibleBounds();
    doc.ZoomExtents();
    EXPECT_FLOAT_EQ(doc.camera.distance, 40.0f);  // the largest side
    EXPECT_EQ(scene.list.partlyBehind, 0);
    EXPECT_NEAR(doc.camera.target.x, 1, 1e-6);
}

TEST_F(ViewOperations, ZoomExtentsOfAnOtherViewMovesEyeAndTargetTogether) {
    doc.camera.viewKind = 1;  // top
    AddSquare(3, 1, 1);
    doc.UpdateVisibleBounds();
    doc.ZoomExtents();
    EXPECT_NEAR(doc.camera.eye.x, 3, 1e-6);
    EXPECT_NEAR(doc.camera.eye.y, -10, 1e-6);
    EXPECT_NEAR(doc.camera.eye.z, 1, 1e-6);
    EXPECT_NEAR(FarthestSide(100, 90), 1.0f, 1e-4f);
}

TEST_F(ViewOperations, ZoomExtentsKeepsAFiniteZoomWhenNothingBoundsIt) {
    doc.ZoomExtents();  // nothing shown
    EXPECT_EQ(doc.camera.focal, 100.0f);
    scene.AddLayer("point", {{0, 0, 0}});  // on the very centre
    doc.UpdateVisibleBounds();
    doc.ZoomExtents();
    EXPECT_EQ(doc.camera.focal, 100.0f);
}

TEST_F(ViewOperations, LayerTogglesAnswerWhetherThePictureChanges) {
    Layer* a = AddSquare(0, 0, 1);
    Layer* b = AddSquare(0, 0, 1);
    Layer* primitives = scene.list.AddPrimitivesLayer("square");
    a->primitivesLayer = primitives;
    doc.currentLayer = 1;
    struct Case {
        uint32_t mode;
        int layer;
        bool visibleChanges, wireframeChanges;
    } cases[] = {
        {CmdLayerModeAll, 0, false, true},
        {CmdLayerModeActive, 0, true, false},  // the toggle hid it first
        {CmdLayerModeCurrent, 0, true, false},
        {CmdLayerModeCurrent, 1, true, true},
    };
    for (const Case& c : cases) {
        doc.layerMode = c.mode;
        a->visible = b->visible = 1;
        doc.modified = 0;
        EXPECT_EQ(doc.ToggleLayerVisible(c.layer), c.visibleChanges) << c.mode;
        EXPECT_EQ(doc.modified, 0);
        EXPECT_EQ(doc.ToggleLayerWireframe(c.layer), c.wireframeChanges) << c.mode;
        EXPECT_EQ(doc.modified, 1);
    }
    // The primitives-only layer of the same name follows.
    doc.ToggleLayerVisible(0);
    doc.ToggleLayerWireframe(0);
    EXPECT_EQ(primitives->visible, a->visible);
    EXPECT_EQ(primitives->alwaysWireframe, a->alwaysWireframe);
    // Indices that name no layer change nothing.
    for (int i : {-1, 3, 99}) {
        EXPECT_FALSE(doc.ToggleLayerVisible(i));
        EXPECT_FALSE(doc.ToggleLayerWireframe(i));
    }
}

TEST_F(ViewOperations, CurrentLayerIsCheckedAgainstTheList) {
    AddSquare(0, 0, 1);
    AddSquare(5, 0, 1);
    EXPECT_FALSE(doc.SetCurrentLayer(-1));  // already none
    EXPECT_FALSE(doc.SetCurrentLayer(1));   // set, but the mode shows visible layers
    EXPECT_EQ(doc.currentLayer, 1);
    doc.SetLayerMode(CmdLayerModeCurrent);
    EXPECT_EQ(doc.visibleBounds[0], 4.0f);  // only the current layer
    EXPECT_TRUE(doc.SetCurrentLayer(0));
    EXPECT_EQ(doc.visibleBounds[0], -1.0f);
    EXPECT_FALSE(doc.SetCurrentLayer(2));
    EXPECT_EQ(doc.currentLayer, 0);
    EXPECT_EQ(doc.GetCurrentLayer(), scene.list.layers[0]);
    doc.currentLayer = 7;  // as a damaged file may leave it
    EXPECT_EQ(doc.GetCurrentLayer(), nullptr);
}

TEST_F(ViewOperations, PickNearestTakesTheNearestVertexOfTheShownLayers) {
    int layerIndex = -7, vertexIndex = -7;
    EXPECT_EQ(doc.PickNearest(100, 50, &layerIndex, &vertexIndex), FLT_MAX);
    EXPECT_EQ(layerIndex, -7);
    EXPECT_EQ(vertexIndex, -7);
    scene.AddLayer("a", {{0, 0, 0}, {1, 0, 0}});     // screen (100, 50), (110, 50)
    scene.AddLayer("b", {{0, 0, 1}, {1, 0, 0}});     // (100, 40), (110, 50): a tie with a
    Layer* c = scene.AddLayer("c", {{0.2f, 0, 0}});  // (102, 50), hidden below
    c->visible = 0;
    doc.ProjectAll();
    EXPECT_FLOAT_EQ(doc.PickNearest(109, 51, &layerIndex, &vertexIndex), std::sqrt(2.0f));
    EXPECT_EQ(layerIndex, 0);  // the earlier layer keeps a tie
    EXPECT_EQ(vertexIndex, 1);
    EXPECT_FLOAT_EQ(doc.PickNearest(101, 41, &layerIndex, nullptr), std::sqrt(2.0f));
    EXPECT_EQ(layerIndex, 1);
    EXPECT_FLOAT_EQ(doc.PickNearest(102, 50, nullptr, &vertexIndex), 2.0f);
    EXPECT_EQ(vertexIndex, 0);
    // In double resolution the view point is doubled into the buffer.
    doc.antiAliasing = 1;
    EXPECT_FLOAT_EQ(doc.PickNearest(55, 25, &layerIndex, &vertexIndex), 0.0f);
    EXPECT_EQ(layerIndex, 0);
    EXPECT_EQ(vertexIndex, 1);
}

TEST_F(ViewOperations, PickNearestLeavesItsOutputsWhenShownLayersHaveNothingToPick) {
    scene.AddLayer("cut", {{0, 0, 0}});  // (100, 50), cut away by the section x <= 1
    scene.AddLayer("far", {{5, 0, 0}});  // (150, 50), past 25 pixels from the cursor
    doc.sectionCut = 1;
    const float plane[4] = {1, 0, 0, -1};
    for (int i = 0; i < 4; ++i) doc.clipPlane[i] = plane[i];
    doc.ProjectAll();
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(doc.IsLayerShown(i));
    int layerIndex = -7, vertexIndex = -7;
    EXPECT_EQ(doc.PickNearest(100, 50, &layerIndex, &vertexIndex), FLT_MAX);
    EXPECT_EQ(layerIndex, -7);
    EXPECT_EQ(vertexIndex, -7);
}

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; }

TEST_F(ViewOperations, SchemeColoursFollowTheSchemeOfTheCurrentDocument) {
    const uint32_t medium[3] = {Rgb(78, 110, 185), Rgb(71, 105, 182), Rgb(66, 98, 171)};
    struct Case {
        uint32_t scheme;
        bool current, loading;
        uint32_t colours[3];
    } cases[] = {
        {SchemeLight, true, false, {Rgb(203, 218, 255), Rgb(193, 211, 255), Rgb(178, 203, 255)}},
        {SchemeDark, true, false, {Rgb(32, 47, 84), Rgb(35, 55, 100), Rgb(38, 61, 110)}},
        {SchemeCustom, true, false, {Rgb(130, 130, 130), Rgb(135, 135, 135), Rgb(140, 140, 140)}},
        {1086, true, false, {medium[0], medium[1], medium[2]}},
        {SchemeDark, false, false, {medium[0], medium[1], medium[2]}},
        {SchemeDark, true, true, {medium[0], medium[1], medium[2]}},
    };
    for (const Case& c : cases) {
        Viewer().ColourScheme = c.scheme;
        Viewer().CurrentDocument = c.current ? &doc : nullptr;
        doc.loading = c.loading;
        uint32_t got[3] = {};
        GetSchemeColours(&got[0], &got[1], &got[2]);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(got[i], c.colours[i]) << c.scheme << " " << i;
    }
    doc.loading = 0;
    uint32_t major = 0;
    GetSchemeColours(nullptr, nullptr, &major);  // null outputs are skipped
    EXPECT_EQ(major, Rgb(38, 61, 110));
}

TEST_F(ViewOperations, CustomBackgroundDerivesItsPatternColours) {
    SetCustomBackgroundColour(Rgb(128, 129, 0));
    EXPECT_EQ(Viewer().CustomColours[0], Rgb(128, 129, 0));
    EXPECT_EQ(Viewer().CustomColours[1], Rgb(138, 119, 10));
    EXPECT_EQ(Viewer().CustomColours[2], Rgb(148, 109, 20));
}

// Lines keep their colour where it stands out from the background; black
// on black (a file's black background under black triangle sides) turns
// white, white on white black, and a colour too close to the background
// takes the contrast of the background's brightness.
TEST(LineColour, StandsOutFromTheBackground) {
    const uint32_t black = 0, white = Rgb(255, 255, 255), dark = Rgb(32, 47, 84), light = Rgb(203, 218, 255);
    struct Case {
        uint32_t colour, background, drawn;
    } cases[] = {
        {black, black, white},
        {white, black, white},
        {Rgb(0, 0, 255), black, Rgb(0, 0, 255)},  // blue differs enough in hue
        {Rgb(20, 20, 20), black, white},
        {white, white, black},
        {black, white, black},
        {Rgb(255, 255, 0), white, Rgb(255, 255, 0)},
        {Rgb(240, 240, 240), white, black},
        {black, dark, white},
        {white, light, black},
        {Rgb(255, 0, 0), light, Rgb(255, 0, 0)},
        {black, Rgb(78, 110, 185), black},    // the medium scheme
        {0xFF000000u | white, black, white},  // the top byte is no colour
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LineColourOn(c.colour, c.background), c.drawn) << std::hex << c.colour << " on " << c.background;
    }
}

}  // namespace
