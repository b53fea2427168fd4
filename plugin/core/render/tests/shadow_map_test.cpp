// Sun shadows: a square held one unit above the ground under a sun 45
// degrees high in the east casts its shadow one unit to the west, where the
// geometry says; the section cut removes what casts it; faces turned away
// from the sun darken themselves; the camera comes back unchanged.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "angles.h"
#include "shadow_map.h"
#include "software_scene.h"
#include "solid_renderer.h"
#include "triangle_scan.h"
#include "view_projection.h"

namespace {

constexpr uint32_t Ground = 0x808080, Occluder = 0x0000FF;
constexpr uint32_t Lit = 0x808080, Dark = 0x535353;  // 0x80 x 0.65 = 83

struct SunScene : ::testing::Test {
    SoftwareScene s{200, 150};

    void SetUp() override {
        const float eye[3] = {0, -8, 8}, target[3] = {0, 0, 0};
        s.Look(eye, target, 150.0f, false);
        const float ground[4][3] = {{-10, -10, 0}, {10, -10, 0}, {10, 10, 0}, {-10, 10, 0}};  // normal +Z
        const float square[4][3] = {{-0.5f, -0.5f, 1}, {0.5f, -0.5f, 1}, {0.5f, 0.5f, 1}, {-0.5f, 0.5f, 1}};
        AddQuad(s.scene.list, "ground", ground, Ground);
        AddQuad(s.scene.list, "square", square, Occluder);
        s.frame.shadows = 1;
        s.frame.light.azimuth = 0.0f;      // the sun in the east, 45 degrees high:
        s.frame.light.elevation = Pi / 4;  // light travels west and down
        s.frame.light.UpdateDirection();
        s.Project();
    }

    // The pixel of the ground point (x, y, 0).
    uint32_t GroundPixel(float x, float y) {
        MeshVertex v = {};
        v.x = x;
        v.y = y;
        ProjectVertex(v, s.document.camera, true);
        return s.At(TruncatePixel(v.screenX), TruncatePixel(v.screenY));
    }

    // Checks the ground on a grid against the shadow the square casts
    // (x - 1 inside the square), away from the shadow's edges.
    void ExpectShadowWhereTheSquareCastsIt(bool castsShadow) {
        int shaded = 0, lit = 0;
        for (float x = -3.0f; x <= 2.0f; x += 0.25f) {
            for (float y = -1.0f; y <= 1.0f; y += 0.25f) {
                float dx = std::fabs(x + 1.0f), dy = std::fabs(y);
                if (std::fabs(dx - 0.5f) < 0.1f || std::fabs(dy - 0.5f) < 0.1f) continue;  // edges
                uint32_t p = GroundPixel(x, y);
                if (p == SwapRedBlue(Occluder)) continue;  // the square hides the ground here
                bool inShadow = castsShadow && dx < 0.5f && dy < 0.5f;
                EXPECT_EQ(p, inShadow ? Dark : Lit) << x << ", " << y;
                (inShadow ? shaded : lit) += 1;
            }
        }
        EXPECT_GT(lit, 20);
        EXPECT_GE(shaded, castsShadow ? 4 : 0);
    }
};

TEST_F(SunScene, ShadowLandsWhereTheGeometrySays) {
    ViewCamera before = s.document.camera;
    float screenBefore = s.scene.list.layers[1]->vertices[2].screenX;
    RenderSolid(&s.document, s.frame);
    ExpectShadowWhereTheSquareCastsIt(true);
    EXPECT_EQ(std::memcmp(&before, &s.document.camera, sizeof before), 0);
    EXPECT_EQ(s.scene.list.layers[1]->vertices[2].screenX, screenBefore);
    EXPECT_EQ(s.frame.shadowMap, nullptr);  // freed with the frame
}

TEST_F(SunScene, CutAwayGeometryCastsNoShadow) {
    s.document.sectionCut = 1;
    const float plane[4] = {0, 0, -1, 0.5f};  // keeps z < 0.5: the square is cut away
    std::copy(plane, plane + 4, s.document.clipPlane);
    s.Project();
    RenderSolid(&s.document, s.frame);
    ExpectShadowWhereTheSquareCastsIt(false);
}

TEST_F(SunScene, FacesTurnedAwayFromTheSunDarkenThemselves) {
    s.frame.autoOrientedFaces = 0;  // the ground's normal, +Z, faces against the light
    RenderSolid(&s.document, s.frame);
    EXPECT_EQ(GroundPixel(1.5f, -0.75f), Dark);
    EXPECT_EQ(GroundPixel(-2.5f, 0.0f), Dark);
}

TEST_F(SunScene, NothingInViewBuildsNoMapAndLeavesTheCamera) {
    const float eye[3] = {0, -8, 8}, away[3] = {0, -16, 16};
    s.Look(eye, away, 150.0f, false);
    s.Project();
    ViewCamera before = s.document.camera;
    ShadowMap map;
    TriangleScan scan(s.document.bufferHeight);
    EXPECT_EQ(map.Build(&s.document, s.frame.light, scan), 0);
    EXPECT_FALSE(map.Exists());
    EXPECT_EQ(std::memcmp(&before, &s.document.camera, sizeof before), 0);
}

}  // namespace
