// Sun shadows: a square held one unit above the ground under a sun 45
// degrees high in the east casts its shadow one unit to the west, where the
// geometry says; a box on the ground is shadowed where a ray towards the
// sun says, in parallel and perspective views alike, its sunny faces with
// no speck of shadow and its faces turned away with no lit pixel; the
// section cut removes what casts shadows; faces turned away from the sun
// darken themselves; the camera comes back unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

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

struct Vec {
    double x, y, z;
};
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y, k * a.z}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec Unit(Vec a) { return (1.0 / std::sqrt(Dot(a, a))) * a; }

// Where the ray o + t d (t > 0) enters the box lo..hi: t and the axis of
// the entered face (0, 1, 2) with its side (-1, +1); false when it misses.
bool EnterBox(Vec o, Vec d, Vec lo, Vec hi, double& t, int& axis, int& side) {
    const double os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z}, l[3] = {lo.x, lo.y, lo.z}, h[3] = {hi.x, hi.y, hi.z};
    double near = -1e300, far = 1e300;
    for (int i = 0; i < 3; ++i) {
        if (ds[i] == 0.0) {
            if (os[i] <= l[i] || os[i] >= h[i]) return false;
            continue;
        }
        double a = (l[i] - os[i]) / ds[i], b = (h[i] - os[i]) / ds[i];
        int enterSide = a < b ? -1 : 1;
        if (std::min(a, b) > near) {
            near = std::min(a, b);
            axis = i;
            side = enterSide;
        }
        far = std::min(far, std::max(a, b));
    }
    t = near;
    return near < far && far > 0.0 && near > 0.0;
}

// A box on a ground, the sun low in the north-west; each pixel's centre
// ray is followed into the scene, and from the ground on towards the sun.
struct SunBoxScene : ::testing::TestWithParam<bool> {
    static constexpr int Width = 240, Height = 180;
    static constexpr uint32_t BoxGrey = 0xC0C0C0, BoxDark = 0x7C7C7C;  // 0xC0 x 0.65 = 124
    const Vec eye = {-6, -9, 7}, target = {0, 0, 0.5}, lo = {-1, -1, 0}, hi = {1, 1, 2};
    SoftwareScene s{Width, Height};
    Vec toSun;

    void SetUp() override {
        bool parallel = GetParam();
        const float e[3] = {float(eye.x), float(eye.y), float(eye.z)},
                    t[3] = {float(target.x), float(target.y), float(target.z)};
        s.Look(e, t, parallel ? 220.0f : 190.0f, parallel);
        const float ground[4][3] = {{-10, -10, 0}, {10, -10, 0}, {10, 10, 0}, {-10, 10, 0}};
        AddQuad(s.scene.list, "ground", ground, Ground);
        const float boxLo[3] = {-1, -1, 0}, boxHi[3] = {1, 1, 2};
        const uint32_t grey[6] = {BoxGrey, BoxGrey, BoxGrey, BoxGrey, BoxGrey, BoxGrey};
        AddBox(s.scene.list, boxLo, boxHi, grey);
        s.frame.shadows = 1;
        s.frame.light.azimuth = 2.2f;    // towards the sun: (-0.59, 0.81) across,
        s.frame.light.elevation = 1.1f;  // 27 degrees above the horizon
        s.frame.light.UpdateDirection();
        const float* d = s.frame.light.direction;
        toSun = {-d[0], -d[1], -d[2]};
        s.Project();
    }

    // What the centre of pixel (px, py) sees: 0 nothing, 1 the ground, 2 a
    // sunny face of the box, 3 a face turned away; times 2, plus 1 when
    // the ground point lies in the box's shadow.
    int Classify(int px, int py) const {
        const ViewCamera& c = s.document.camera;
        Vec forward = Unit(target - eye), right = Unit(Cross(forward, {0, 0, 1})), up = Cross(right, forward);
        double u = px + 0.5 - Width / 2.0, v = Height / 2.0 - py - 0.5, f = c.focal;
        Vec o = eye, d = f * forward + u * right + v * up;
        if (c.parallel == 1) {
            double k = f / std::sqrt(Dot(target - eye, target - eye));  // pixels a unit
            o = eye + (u / k) * right + (v / k) * up;
            d = forward;
        }
        double tBox = 1e300, t;
        int axis = 0, side = 0;
        bool box = EnterBox(o, d, lo, hi, tBox, axis, side);
        double tGround = -o.z / d.z;
        Vec g = o + tGround * d;
        bool ground = tGround > 0.0 && std::fabs(g.x) < 10.0 && std::fabs(g.y) < 10.0;
        if (box && (!ground || tBox < tGround)) {
            const double towards[3] = {toSun.x, toSun.y, toSun.z};
            return towards[axis] * side > 0.0 ? 4 : 6;
        }
        if (!ground) return 0;
        int a, sd;
        return 2 + (EnterBox(g, toSun, lo, hi, t, a, sd) ? 1 : 0);
    }
};

TEST_P(SunBoxScene, ShadowsFollowARayTowardsTheSun) {
    RenderSolid(&s.document, s.frame);
    std::vector<int> kind(Width * Height);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) kind[size_t(y * Width + x)] = Classify(x, y);
    }
    // On the ground, pixels within 2 of a change of surface or of shadow
    // are not judged: the map's pixels blur the shadow's edge by about one.
    // The box's faces are judged up to their outlines: they are lit or not
    // whole.
    int judged[7] = {}, wrong[7] = {};
    for (int y = 2; y < Height - 2; ++y) {
        for (int x = 2; x < Width - 2; ++x) {
            int k = kind[size_t(y * Width + x)], reach = k < 4 ? 2 : 1;
            bool edge = false;
            for (int dy = -reach; dy <= reach; ++dy) {
                for (int dx = -reach; dx <= reach; ++dx) edge = edge || kind[size_t((y + dy) * Width + x + dx)] != k;
            }
            if (edge || k == 0) continue;
            uint32_t expected = k == 2 ? Lit : k == 3 ? Dark : k == 4 ? BoxGrey : BoxDark;
            ++judged[k];
            wrong[k] += s.At(x, y) != expected ? 1 : 0;
        }
    }
    EXPECT_EQ(wrong[2], 0) << "lit ground";
    EXPECT_EQ(wrong[3], 0) << "ground in the box's shadow";
    EXPECT_EQ(wrong[4], 0) << "sunny faces";
    EXPECT_EQ(wrong[6], 0) << "faces turned from the sun";
    for (int k : {2, 3, 4, 6}) EXPECT_GT(judged[k], 300) << k;
}

INSTANTIATE_TEST_SUITE_P(ParallelAndPerspective, SunBoxScene, ::testing::Bool());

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
