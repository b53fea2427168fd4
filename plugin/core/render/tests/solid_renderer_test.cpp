// The software solid renderer on scenes with known answers: a unit cube
// seen along an axis, walls just under a slab in a parallel view,
// overlapping triangles in both depth conventions, culling, the base's
// opacity by the view's tilt, transparency, outlines, the section cut, Esc,
// and a buffer taller than the old fixed scan tables.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "angles.h"
#include "base_grid.h"
#include "software_scene.h"
#include "solid_frame_events.h"
#include "solid_renderer.h"
#include "solid_shading.h"

namespace {

constexpr uint32_t Red = 0x0000FF, Blue = 0xFF0000, Green = 0x00FF00;  // scene colours, 0x00BBGGRR

// A triangle standing in the plane y = depthY, seen from the default
// camera (eye (0, -10, 0), towards +Y); half-width s around the origin.
void AddUpright(LayerList& list, const char* name, float depthY, float s, uint32_t colour) {
    const float corners[3][3] = {{-s, depthY, -s}, {s, depthY, -s}, {0, depthY, s}};
    AddSingleTriangle(list, name, corners, colour);
}

TEST(SolidRenderer, UnitCubeAlongAnAxisCoversItsPixelSquare) {
    SoftwareScene s(64, 64);
    const float eye[3] = {0.5f, -9.5f, 0.5f}, target[3] = {0.5f, 0.5f, 0.5f};
    s.Look(eye, target, 200.0f, true);  // 20 pixels a unit; the cube spans 22 .. 42
    const float lo[3] = {0, 0, 0}, hi[3] = {1, 1, 1};
    const uint32_t colours[6] = {0x000011, 0x000022, Green, 0x000044, 0x000055, 0x000066};
    AddBox(s.scene.list, lo, hi, colours);
    s.Project();
    RenderSolid(&s.document, s.frame);
    // A pixel is the face's when its centre lies inside: columns and rows 22 .. 41.
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            bool inside = x >= 22 && x <= 41 && y >= 22 && y <= 41;
            ASSERT_EQ(s.At(x, y), inside ? SwapRedBlue(Green) : 0u) << x << "," << y;
        }
    }
    EXPECT_FLOAT_EQ(s.depth[30 * 64 + 30], 9.5f);  // camera depth of the front face
}

TEST(SolidRenderer, WallsJustUnderASlabStayHiddenInAParallelView) {
    // Looking down at 45 degrees along +Y, 5 pixels a unit: a slab from
    // z = 2.9 to 3 over walls whose tops touch its underside, set back
    // from its front. Every pixel whose centre lies above the screen line
    // of the slab's lower front edge (y = -6, z = 2.9) sees the slab; a
    // depth sampled off a wall's top face would bring the wall through.
    SoftwareScene s(120, 101);
    const float eye[3] = {0.013f, -10, 10}, target[3] = {0.013f, 0, 0};
    s.Look(eye, target, 50.0f * std::sqrt(2.0f), true);
    const uint32_t slab[6] = {Red, Red, Red, Red, Red, Red}, wall[6] = {Blue, Blue, Blue, Blue, Blue, Blue};
    for (float y : {-5.5f, -2.1f, 1.3f, 4.7f}) {
        const float lo[3] = {-7, y, 0}, hi[3] = {7, y + 0.5f, 2.9f};
        AddBox(s.scene.list, lo, hi, wall);
    }
    const float slabLo[3] = {-8, -6, 2.9f}, slabHi[3] = {8, 6, 3};
    AddBox(s.scene.list, slabLo, slabHi, slab);
    s.Project();
    RenderSolid(&s.document, s.frame);
    // A point's up coordinate in this view is (y + z) / sqrt 2; its row is
    // 50.5 minus 5 pixels a unit of it. The slab spans columns 20 .. 99.
    const double edgeRow = 50.5 - 5.0 * (-6.0 + 2.9) / std::sqrt(2.0);
    int wallSeen = 0, slabSeen = 0;
    for (int y = 0; y + 0.5 < edgeRow; ++y) {
        for (int x = 21; x < 99; ++x) {
            wallSeen += s.At(x, y) == SwapRedBlue(Blue) ? 1 : 0;
            slabSeen += s.At(x, y) == SwapRedBlue(Red) ? 1 : 0;
        }
    }
    EXPECT_EQ(wallSeen, 0);
    EXPECT_GT(slabSeen, 78 * 40);
}

TEST(SolidRenderer, NearerTriangleWinsWhateverTheOrder) {
    for (bool parallel : {false, true}) {
        for (bool nearFirst : {false, true}) {
            SoftwareScene s(200, 100);
            const float eye[3] = {0, -10, 0}, target[3] = {0, 0, 0};
            s.Look(eye, target, 100.0f, parallel);
            if (nearFirst) AddUpright(s.scene.list, "near", 0.0f, 1.0f, Red);
            AddUpright(s.scene.list, "far", 2.0f, 3.0f, Blue);
            if (!nearFirst) AddUpright(s.scene.list, "near", 0.0f, 1.0f, Red);
            s.Project();
            RenderSolid(&s.document, s.frame);
            SCOPED_TRACE(testing::Message() << "parallel " << parallel << ", near first " << nearFirst);
            EXPECT_EQ(s.At(100, 50), SwapRedBlue(Red));
            EXPECT_EQ(s.At(100, 70), SwapRedBlue(Blue));  // below the near one's base
            float z = s.depth[50 * 200 + 100];
            EXPECT_FLOAT_EQ(z, parallel ? 10.0f : 0.1f);  // depth, or its reciprocal
        }
    }
}

TEST(SolidRenderer, SetUpCullsBackFacesAndKeepsTheFrontOfTrianglesReachingBehindTheEye) {
    struct Case {
        const char* what;
        uint8_t culling;
        bool base;
        bool behindEye;
        int row;  // the row looked at in column 100
        bool drawn;
    };
    // The upright triangle's normal, (0, -1, 0), faces the viewer. The one
    // reaching behind the eye rises from its side on row 60 towards the
    // eye, so its front part runs down from row 60 off the buffer.
    const Case cases[] = {{"front face", 0, false, false, 52, true},
                          {"culled", 1, false, false, 52, false},
                          {"base never culled", 1, true, false, 52, true},
                          {"front part of a triangle reaching behind the eye", 0, false, true, 70, true},
                          {"nothing of it mirrored above", 0, false, true, 52, false}};
    for (const Case& c : cases) {
        SoftwareScene s(200, 100);
        const float behind[3][3] = {{-1, 0, -1}, {1, 0, -1}, {0, -20, 0}};
        if (c.behindEye) AddSingleTriangle(s.scene.list, "t", behind, Red);
        else AddUpright(s.scene.list, "t", 0.0f, 1.0f, Red);
        s.scene.list.layers[0]->ignoreSection = c.base ? 1 : 0;
        s.frame.backFaceCulling = c.culling;
        s.Project();
        RenderSolid(&s.document, s.frame);
        EXPECT_EQ(s.At(100, c.row) != 0, c.drawn) << c.what;
    }
}

TEST(SolidRenderer, BaseIsOpaqueFromAboveAndEdgeOnAndBlendedFromBelow) {
    struct Case {
        const char* what;
        float eyeZ;            // the eye at (0, -10, eyeZ), the target at the origin
        bool fromAngles;       // placed by its angles, as the view tools move it
        uint32_t expectedRed;  // the base's red over a black canvas
    };
    const Case cases[] = {{"horizontal", 0.0f, false, 0xFF},
                          {"horizontal, placed by its angles", 0.0f, true, 0xFF},
                          {"just above", 0.01f, false, 0xFF},
                          {"just below", -0.01f, false, 0x7F},
                          {"below", -3.0f, false, 0x7F}};
    for (const Case& c : cases) {
        SoftwareScene s(200, 100);
        const float eye[3] = {0, -10, c.eyeZ}, target[3] = {0, 0, 0};
        s.Look(eye, target, 100.0f, false);
        if (c.fromAngles) {
            ViewCamera& camera = s.document.camera;
            camera.azimuth = 1.5f * Pi;
            camera.elevation = HalfPi;
            camera.Update(CameraAzimuthChanged | CameraElevationChanged | CameraMoveEye);
        }
        AddUpright(s.scene.list, "base", 0.0f, 1.0f, Red);  // a base standing in the view, to be seen
        s.scene.list.layers[0]->ignoreSection = 1;
        s.Project();
        RenderSolid(&s.document, s.frame);
        EXPECT_EQ(BaseSeenFromBelow(s.document.camera), c.expectedRed != 0xFF) << c.what;
        EXPECT_EQ(s.At(100, 52), c.expectedRed << 16) << c.what;
    }
}

TEST(SolidRenderer, CornersFarBeyondTheSixteenBitBoxStillDraw) {
    SoftwareScene s(200, 100);
    const float eye[3] = {0, -10, 0}, target[3] = {0, 0, 0};
    s.Look(eye, target, 100.0f, true);
    const float wide[3][3] = {{-5000, 0, -1}, {5000, 0, -1}, {0, 0, 1}};  // x = -49900 .. 50100 on screen
    AddSingleTriangle(s.scene.list, "wide", wide, Red);
    s.Project();
    RenderSolid(&s.document, s.frame);
    EXPECT_EQ(s.At(100, 55), SwapRedBlue(Red));
    EXPECT_EQ(s.At(199, 59), SwapRedBlue(Red));
}

TEST(SolidRenderer, TransparentLayerBlendsAndKeepsTheOpaqueDepth) {
    SoftwareScene s(200, 100);
    AddUpright(s.scene.list, "opaque", 0.0f, 2.0f, Red);
    AddUpright(s.scene.list, "glass", -2.0f, 1.0f, Blue);
    s.scene.list.layers[1]->opacity = 0.5f;
    s.Project();
    RenderSolid(&s.document, s.frame);
    EXPECT_EQ(s.At(100, 52), 0x7F007Fu);  // half red, half blue
    EXPECT_FLOAT_EQ(s.depth[52 * 200 + 100], 0.1f);
}

TEST(SolidRenderer, OutlinesFollowTheShownSides) {
    for (bool hidden : {false, true}) {
        SoftwareScene s(200, 100);
        AddUpright(s.scene.list, "t", 0.0f, 1.0f, Red);
        if (hidden) s.scene.list.layers[0]->triangles[0].corner2 |= CornerEdgeHidden;  // the left side
        s.frame.outlines = 1;
        s.Project();
        RenderSolid(&s.document, s.frame);
        // The left side runs from (100, 40) to (90, 60) over filled pixels: (95, 50) on row 50.
        EXPECT_EQ(s.At(95, 50), hidden ? SwapRedBlue(Red) : 0u);
        EXPECT_EQ(s.At(100, 55), SwapRedBlue(Red));
    }
}

TEST(SolidRenderer, SectionCutRemovesPixelsOnItsOtherSide) {
    SoftwareScene s(200, 100);
    AddUpright(s.scene.list, "t", 0.0f, 1.0f, Red);
    s.document.sectionCut = 1;
    const float plane[4] = {1, 0, 0, 0};  // keeps x > 0
    std::copy(plane, plane + 4, s.document.clipPlane);
    s.Project();
    RenderSolid(&s.document, s.frame);
    EXPECT_EQ(s.At(95, 55), 0u);
    EXPECT_EQ(s.At(105, 55), SwapRedBlue(Red));
}

TEST(SolidRenderer, LightFromTheViewerAndTwoSidedFaces) {
    // The face's normal points at the viewer, against the light from the
    // viewer: lit only when faces are lit from either side.
    for (uint8_t autoOriented : {0, 1}) {
        SoftwareScene s(200, 100);
        AddUpright(s.scene.list, "t", 0.0f, 1.0f, 0x00404040);
        s.frame.lightVisible = 0;
        s.frame.light.ambiance = 0.5f;
        s.frame.light.intensity = 0.8f;
        s.frame.autoOrientedFaces = autoOriented;
        s.Project();
        RenderSolid(&s.document, s.frame);
        // 0x40 x (s x 0.8 x 1.25 + 0.5): 0x20 unlit, 0x60 lit head-on.
        EXPECT_EQ(s.At(100, 55) & 0xFF, autoOriented ? 0x60u : 0x20u);
    }
}

struct EscapeStub : SolidFrameEvents {
    int peeks = 0;
    bool TakeEscape() override {
        ++peeks;
        return true;
    }
};

TEST(SolidRenderer, EscEndsTheFrameAfterTheTriangleThatPolled) {
    SoftwareScene s(200, 100);
    AddUpright(s.scene.list, "first", 0.0f, 1.0f, Red);
    AddUpright(s.scene.list, "second", -1.0f, 0.5f, Blue);
    EscapeStub events;
    events.escapeCounter = 1001;  // the next drawn triangle looks at the keyboard
    s.frame.events = &events;
    s.Project();
    RenderSolid(&s.document, s.frame);
    EXPECT_EQ(events.peeks, 1);
    EXPECT_EQ(s.At(100, 52), SwapRedBlue(Red));  // the second triangle never came
}

TEST(SolidFrameEvents, KeyboardIsLookedAtEvery1002Triangles) {
    struct Counting : SolidFrameEvents {
        int peeks = 0;
        bool TakeEscape() override { return ++peeks, false; }
    } events;
    for (int i = 0; i < 1002; ++i) EXPECT_FALSE(events.EscapeAfterTriangle());
    EXPECT_EQ(events.peeks, 1);
    EXPECT_EQ(events.escapeCounter, 0);
    for (int i = 0; i < 1002 * 3; ++i) events.EscapeAfterTriangle();
    EXPECT_EQ(events.peeks, 4);
    events.autoMotion = 1;
    for (int i = 0; i < 5000; ++i) events.EscapeAfterTriangle();
    EXPECT_EQ(events.peeks, 4);
}

TEST(SolidRenderer, BuffersTallerThanTheOldScanTablesDrawEveryRow) {
    SoftwareScene s(8, 3000);  // a 4 x 1500 view in double resolution
    const float eye[3] = {0, -10, 0}, target[3] = {0, 0, 0};
    s.Look(eye, target, 1000.0f, true);  // 100 pixels a unit
    const float tall[4][3] = {{-0.1f, 0, -16}, {0.1f, 0, -16}, {0.1f, 0, 16}, {-0.1f, 0, 16}};
    AddQuad(s.scene.list, "tall", tall, Green);
    s.Project();
    RenderSolid(&s.document, s.frame);
    for (int y : {0, 2047, 2048, 2500, 2999}) EXPECT_EQ(s.At(4, y), SwapRedBlue(Green)) << y;
}

TEST(SolidRenderer, FrameWithoutSurfaceDrawsNothing) {
    SoftwareScene s(200, 100);
    AddUpright(s.scene.list, "t", 0.0f, 1.0f, Red);
    s.Project();
    s.canvas.Create(100000, 100000);  // refused: no surface
    s.depth.assign(s.depth.size(), 7.0f);
    RenderSolid(&s.document, s.frame);
    EXPECT_EQ(s.depth[52 * 200 + 100], 7.0f);
    ASSERT_EQ(s.canvas.Create(100, 50), 1);  // smaller than the buffer
    RenderSolid(&s.document, s.frame);
    EXPECT_EQ(s.depth[52 * 200 + 100], 7.0f);
}

TEST(SolidShading, StrongLightWhitensAndGlossStaysInItsCone) {
    ViewCamera camera = {};
    camera.eye.y = -10;
    camera.Update(CameraFromEyeTarget);
    SceneLight sun;
    sun.glossiness = 1;
    FrameLight light = SetUpFrameLight(sun, 1, camera);  // D = (0, 0, -1), V = (0, 1, 0)
    const float side[3] = {1, 0, 0};                     // g = 0: no highlight
    float plain[3], strong[3];
    ShadeColour(0x00204080, 1.0f, side, light, plain);
    EXPECT_FLOAT_EQ(plain[0], 0x80 * 1.5f);  // f = 1 x 0.8 x 1.25 + 0.5
    EXPECT_FLOAT_EQ(plain[2], 0x20 * 1.5f);
    light.light.intensity = 1.0f;
    light.brighten = 0.5f;
    ShadeColour(0x00204080, 1.0f, side, light, strong);
    for (int i = 0; i < 3; ++i) EXPECT_GT(strong[i], plain[i] * 1.75f / 1.5f - 0.01f);
    float glossy[3];
    ShadeColour(0x00204080, 1.0f, light.half, light, glossy);  // g = 1: the brightest highlight
    for (int i = 0; i < 3; ++i) EXPECT_GT(glossy[i], strong[i]);
}

}  // namespace
