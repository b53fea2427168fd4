// Geometry reaching behind the eye of a perspective view: triangles, edges
// and the bounding box are cut at the near plane and drawn where their part
// in front of the eye projects, checked against rays cast through the
// pixel centres and against the true screen lines of the box's edges.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "bounding_box_overlay.h"
#include "software_scene.h"
#include "solid_renderer.h"
#include "wireframe_pass.h"

namespace {

constexpr uint32_t Green = 0x00FF00, Tool = 0xFFD00E, Orange = 0xFF8000;

struct Vec {
    double x, y, z;
};
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y, k * a.z}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec Unit(Vec a) { return (1.0 / std::sqrt(Dot(a, a))) * a; }

// Whether the ray from the eye through the centre of pixel (px, py) meets
// the rectangle p0, p0 + e1, p0 + e1 + e2, p0 + e2 in front of the eye. A
// pinhole camera looking from eye at target, no roll, focal f pixels,
// centred in a width x height buffer.
bool RayMeetsRectangle(Vec eye, Vec target, double f, int width, int height, int px, int py, Vec p0, Vec e1, Vec e2) {
    Vec forward = Unit(target - eye), right = Unit(Cross(forward, {0, 0, 1})), up = Cross(right, forward);
    Vec dir = f * forward + (px + 0.5 - width / 2.0) * right + (height / 2.0 - py - 0.5) * up;
    Vec normal = Cross(e1, e2);
    double t = Dot(p0 - eye, normal) / Dot(dir, normal);
    if (!(t > 0.0)) return false;
    Vec q = eye + t * dir - p0;
    double s = Dot(q, e1) / Dot(e1, e1), u = Dot(q, e2) / Dot(e2, e2);
    return s > 0.0 && s < 1.0 && u > 0.0 && u < 1.0;
}

TEST(NearPlane, FacesReachingBehindTheEyeCoverWhatTheirFrontPartShows) {
    struct Case {
        const char* what;
        Vec eye, target, p0, e1, e2;
    };
    const Case cases[] = {
        // Looking 0.13 down from 0.5 above a ground 2000 wide: the horizon
        // (rays at infinity) lies 80 x 0.13 = 10.4 rows above the centre
        // row 50, the far edge 0.04 rows below it: rows 40 .. 99 are ground.
        {"ground under a low eye", {0, 0, 0.5}, {0, 10, -0.8}, {-1000, -1000, 0}, {2000, 0, 0}, {0, 2000, 0}},
        {"wall beside the eye", {0, 0, 1}, {0.3, 10, 1.2}, {-1, -5, 0}, {0, 10, 0}, {0, 0, 3}},
        {"ceiling over the eye", {0, 0, 1.6}, {0.5, 10, 2.0}, {-4, -3, 2.5}, {8, 0, 0}, {0, 11, 0}},
    };
    const int width = 160, height = 100;
    const double f = 80.0;
    for (const Case& c : cases) {
        SoftwareScene s(width, height);
        const float eye[3] = {float(c.eye.x), float(c.eye.y), float(c.eye.z)};
        const float target[3] = {float(c.target.x), float(c.target.y), float(c.target.z)};
        s.Look(eye, target, float(f), false);
        Vec p1 = c.p0 + c.e1, p2 = p1 + c.e2, p3 = c.p0 + c.e2;
        const float quad[4][3] = {{float(c.p0.x), float(c.p0.y), float(c.p0.z)},
                                  {float(p1.x), float(p1.y), float(p1.z)},
                                  {float(p2.x), float(p2.y), float(p2.z)},
                                  {float(p3.x), float(p3.y), float(p3.z)}};
        AddQuad(s.scene.list, "quad", quad, Green);
        s.Project();
        RenderSolid(&s.document, s.frame);
        int wrong = 0, covered = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                bool expected = RayMeetsRectangle(c.eye, c.target, f, width, height, x, y, c.p0, c.e1, c.e2);
                bool drawn = s.At(x, y) == SwapRedBlue(Green);
                wrong += expected != drawn ? 1 : 0;
                covered += expected ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0) << c.what;
        EXPECT_GT(covered, width * height / 5) << c.what;
        if (c.what == cases[0].what) {
            for (int x = 0; x < width; ++x) {
                ASSERT_EQ(s.At(x, 39), 0u) << x;  // above the horizon
                ASSERT_EQ(s.At(x, 40), SwapRedBlue(Green)) << x;
            }
        }
    }
}

// A box from y = -20 (behind the eye at (0, -10, 0)) to y = 5 around the
// line of sight: its four long edges pass the eye 1 unit off in x and z, so
// their visible parts run from the front face's corners, 100 / 15 pixels
// off the centre (100, 50), outwards along the diagonals |dx| = |dy| to the
// buffer's corners; the back face lies wholly behind the eye.
struct ThroughTheEye : ::testing::Test {
    SoftwareScene s{200, 100};

    // Every drawn pixel is on a diagonal outside the front face, or on that
    // face's outline; each diagonal reaches the buffer's border.
    void ExpectTrueLines(uint32_t ink) {
        int drawn = 0;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 200; ++x) {
                if (s.At(x, y) != ink) continue;
                ++drawn;
                int dx = std::abs(x - 100), dy = std::abs(y - 50);
                bool diagonal = std::abs(dx - dy) <= 1 && std::max(dx, dy) >= 6;
                bool front = std::max(dx, dy) >= 6 && std::max(dx, dy) <= 7;
                EXPECT_TRUE(diagonal || front) << x << "," << y;
            }
        }
        EXPECT_GT(drawn, 4 * 40);
        for (int sx : {-1, 1}) {
            for (int sy : {-1, 1}) {
                int y = 50 + sy * 48, x = 100 + sx * 48;
                bool reached = false;
                for (int k = -1; k <= 1; ++k) reached = reached || s.At(x + k, y) == ink;
                EXPECT_TRUE(reached) << sx << "," << sy;
            }
        }
    }
};

TEST_F(ThroughTheEye, BoundingBoxEdgesStayOnTheirScreenLines) {
    const float bounds[6] = {-1, 1, -20, 5, -1, 1};
    std::copy(bounds, bounds + 6, s.frame.visibleBounds);
    for (uint32_t mode : {1011u, 1012u}) {
        s.Clear();
        s.frame.renderMode = mode;  // plain lines, then depth-tested over an empty depth buffer
        std::fill(s.depth.begin(), s.depth.end(), 0.0f);
        DrawBoundingBox(&s.document, s.frame, nullptr);
        SCOPED_TRACE(mode);
        ExpectTrueLines(Tool);
    }
}

TEST_F(ThroughTheEye, EdgesStayOnTheirScreenLines) {
    Layer* layer = s.scene.list.AddLayer("edges");
    for (float x : {-1.0f, 1.0f}) {
        for (float z : {-1.0f, 1.0f}) {
            int first = layer->vertexCount;
            layer->AddVertex(x, 5, z, 0);
            layer->AddVertex(x, -20, z, 0);
            layer->AddEdge(first, first + 1, 0x000080FF, 0xFFFF, 0, 1.0f);
        }
    }
    layer->hasGeometry = 1;
    s.Project();
    DrawEdges(&s.document, s.frame, 0);
    ExpectTrueLines(Orange);
}

}  // namespace
