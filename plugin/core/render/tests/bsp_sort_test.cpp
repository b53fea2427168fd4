// The back-to-front order of the print's solid faces, checked against a
// per-pixel depth answer: the polygons painted in the order given, each
// pixel must show the triangle that is nearest to the eye along its ray,
// on scenes of crossing and cyclically overlapping triangles, seen in
// perspective and in parallel. Splits keep the outline of the scene's own
// edges and hide the cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "bsp_sort.h"

namespace {

using Tri = std::array<std::array<float, 3>, 3>;

BspPolygon MakePolygon(const Tri& t, int32_t source) {
    BspPolygon p;
    for (const auto& c : t) p.corners.push_back({{c[0], c[1], c[2]}, 0});
    float u[3], v[3];
    for (int k = 0; k < 3; ++k) u[k] = t[1][k] - t[0][k], v[k] = t[2][k] - t[0][k];
    float n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    float l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (int k = 0; k < 3; ++k) p.normal[k] = n[k] / l;
    p.colour = 0;
    p.source = source;
    p.extent = BspPolygonExtent(p);
    return p;
}

constexpr int Size = 120;

// Screen position of a camera-space point: perspective x / depth, or
// parallel x, both scaled to the image.
void Project(const float p[3], bool parallel, float& sx, float& sy) {
    float s = parallel ? 6.0f : 60.0f / p[2];
    sx = Size / 2 + p[0] * s;
    sy = Size / 2 - p[1] * s;
}

// Signed area test of a pixel centre against a projected polygon of either
// winding; margin keeps pixels near an edge out of the comparison.
bool Inside(const std::vector<std::array<float, 2>>& q, float x, float y, float margin) {
    int sign = 0;
    for (size_t i = 0; i < q.size(); ++i) {
        const auto& a = q[i];
        const auto& b = q[(i + 1) % q.size()];
        float ex = b[0] - a[0], ey = b[1] - a[1];
        float len = std::sqrt(ex * ex + ey * ey);
        if (len == 0.0f) continue;
        float c = (ex * (y - a[1]) - ey * (x - a[0])) / len;
        if (std::fabs(c) < margin) return false;
        int s = c > 0 ? 1 : -1;
        if (sign && s != sign) return false;
        sign = s;
    }
    return true;
}

std::vector<std::array<float, 2>> Projected(const BspPolygon& p, bool parallel) {
    std::vector<std::array<float, 2>> q;
    for (const auto& c : p.corners) {
        float x, y;
        Project(c.p, parallel, x, y);
        q.push_back({x, y});
    }
    return q;
}

// Depth of the triangle's plane along the pixel's ray.
float DepthAt(const Tri& t, float x, float y, bool parallel) {
    BspPolygon p = MakePolygon(t, 0);
    float q = p.normal[0] * t[0][0] + p.normal[1] * t[0][1] + p.normal[2] * t[0][2];
    float dx = (x - Size / 2), dy = -(y - Size / 2);
    if (parallel) {
        float px = dx / 6.0f, py = dy / 6.0f;
        return (q - p.normal[0] * px - p.normal[1] * py) / p.normal[2];
    }
    float r[3] = {dx / 60.0f, dy / 60.0f, 1.0f};
    return q / (p.normal[0] * r[0] + p.normal[1] * r[1] + p.normal[2] * r[2]);
}

// Pixels where the painted order shows another triangle than the nearest.
int WrongPixels(const std::vector<Tri>& scene, bool parallel) {
    std::vector<BspPolygon> polygons;
    for (size_t i = 0; i < scene.size(); ++i) polygons.push_back(MakePolygon(scene[i], int32_t(i)));
    std::vector<int32_t> order;
    EXPECT_TRUE(BspSortBackToFront(polygons, parallel, order));
    std::vector<int32_t> painted(Size * Size, -1);
    for (int32_t i : order) {
        auto q = Projected(polygons[size_t(i)], parallel);
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
                if (Inside(q, x + 0.5f, y + 0.5f, 0.0f)) painted[size_t(y * Size + x)] = polygons[size_t(i)].source;
    }
    std::vector<std::vector<std::array<float, 2>>> originals;
    for (const Tri& t : scene) originals.push_back(Projected(MakePolygon(t, 0), parallel));
    int wrong = 0, compared = 0;
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            float best = 1e30f, second = 1e30f;
            int nearest = -1;
            bool nearEdge = false;
            for (size_t i = 0; i < scene.size(); ++i) {
                const auto& q = originals[i];
                if (Inside(q, x + 0.5f, y + 0.5f, 0.0f) != Inside(q, x + 0.5f, y + 0.5f, 1.0f)) nearEdge = true;
                if (!Inside(q, x + 0.5f, y + 0.5f, 0.0f)) continue;
                float z = DepthAt(scene[i], x + 0.5f, y + 0.5f, parallel);
                if (z < best) second = best, best = z, nearest = int(i);
                else if (z < second) second = z;
            }
            // Pixels on a projected edge or on a line where two faces meet
            // are ambiguous at this resolution.
            if (nearEdge || second - best < 0.05f) continue;
            ++compared;
            if (painted[size_t(y * Size + x)] != nearest) ++wrong;
        }
    EXPECT_GT(compared, 500);
    return wrong;
}

// Three sticks around a triangle, each passing over the next one and
// under the one before: no order of whole triangles is right.
std::vector<Tri> CyclicScene() {
    std::vector<Tri> s;
    float v[3][2];
    for (int k = 0; k < 3; ++k) v[k][0] = 6.0f * std::cos(k * 2.0943951f), v[k][1] = 6.0f * std::sin(k * 2.0943951f);
    for (int k = 0; k < 3; ++k) {
        const float* p = v[k];
        const float* q = v[(k + 1) % 3];
        float dx = q[0] - p[0], dy = q[1] - p[1];
        float l = std::sqrt(dx * dx + dy * dy);
        float px = -dy / l * 2.0f, py = dx / l * 2.0f;
        float ax = p[0] - 0.3f * dx, ay = p[1] - 0.3f * dy, bx = q[0] + 0.3f * dx, by = q[1] + 0.3f * dy;
        // Far at the start, near at the end.
        s.push_back({{{ax + px, ay + py, 12.0f}, {ax - px, ay - py, 12.0f}, {bx, by, 8.0f}}});
    }
    return s;
}

std::vector<Tri> CrossingScene() {
    return {{{{-4, -3, 8}, {4, -3, 12}, {0, 4, 10}}}, {{{-4, -3, 12}, {4, -3, 8}, {0, 3, 10}}}};
}

// A tangle of random triangles that cut and overlap one another.
std::vector<Tri> RandomScene() {
    uint32_t seed = 12345;
    auto next = [&seed](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * float(seed >> 8) / float(1 << 24);
    };
    std::vector<Tri> s;
    for (int i = 0; i < 40; ++i) {
        float cx = next(-4, 4), cy = next(-4, 4), cz = next(7, 13);
        Tri t;
        for (auto& c : t) c = {cx + next(-3, 3), cy + next(-3, 3), cz + next(-3, 3)};
        s.push_back(t);
    }
    return s;
}

struct OrderCase {
    const char* name;
    std::vector<Tri> (*scene)();
};

class BspOrder : public ::testing::TestWithParam<std::tuple<OrderCase, bool>> {};

TEST_P(BspOrder, NoFaceIsPaintedOverANearerOne) {
    auto [c, parallel] = GetParam();
    EXPECT_EQ(WrongPixels(c.scene(), parallel), 0) << c.name << (parallel ? " parallel" : " perspective");
}

INSTANTIATE_TEST_SUITE_P(Scenes, BspOrder,
                         ::testing::Combine(::testing::Values(OrderCase{"crossing", CrossingScene},
                                                              OrderCase{"cyclic", CyclicScene},
                                                              OrderCase{"random", RandomScene}),
                                            ::testing::Bool()));

TEST(BspSplit, CrossingTrianglesAreCutAndTheCutIsNotOutlined) {
    std::vector<BspPolygon> polygons;
    auto scene = CrossingScene();
    for (size_t i = 0; i < scene.size(); ++i) polygons.push_back(MakePolygon(scene[i], int32_t(i)));
    std::vector<int32_t> order;
    ASSERT_TRUE(BspSortBackToFront(polygons, false, order));
    ASSERT_EQ(order.size(), 3u);  // one of the two was split
    int hiddenEdges = 0;
    for (const auto& p : polygons)
        for (size_t i = 0; i < p.corners.size(); ++i) {
            if (!p.corners[i].edgeHidden) continue;
            ++hiddenEdges;
            // A hidden edge runs along the other triangle's plane.
            const BspPolygon& other = MakePolygon(scene[size_t(1 - p.source)], 0);
            float q = other.normal[0] * scene[size_t(1 - p.source)][0][0] +
                      other.normal[1] * scene[size_t(1 - p.source)][0][1] +
                      other.normal[2] * scene[size_t(1 - p.source)][0][2];
            for (const float* c : {p.corners[i].p, p.corners[(i + 1) % p.corners.size()].p})
                EXPECT_NEAR(other.normal[0] * c[0] + other.normal[1] * c[1] + other.normal[2] * c[2], q, 1e-4f);
        }
    EXPECT_EQ(hiddenEdges, 2);  // the cut, once in each part
}

TEST(BspSplit, TwoSeparateTrianglesComeFarthestFirst) {
    std::vector<BspPolygon> polygons = {MakePolygon({{{-1, -1, 5}, {1, -1, 5}, {0, 1, 5}}}, 0),
                                        MakePolygon({{{-1, -1, 9}, {1, -1, 9}, {0, 1, 9}}}, 1)};
    std::vector<int32_t> order;
    ASSERT_TRUE(BspSortBackToFront(polygons, false, order));
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(polygons[size_t(order[0])].source, 1);
    EXPECT_EQ(polygons[size_t(order[1])].source, 0);
}

TEST(BspRandom, IndexStaysInRangeForLargeScenes) {
    struct Case {
        int32_t r, n, expected;
    } cases[] = {{0, 10, 0}, {32767, 10, 9}, {16384, 10, 5}, {32767, 200000, 199993}, {32767, 1 << 30, 1073709056}};
    for (const auto& c : cases) EXPECT_EQ(BspRandomIndex(c.r, c.n), c.expected) << c.r << " " << c.n;
}

TEST(BspStorage, GrowsWithTheScene) {
    // More polygons and corners than any fixed buffer of the tree would
    // hold: a stack of 20000 slanted triangles that cut their neighbours.
    std::vector<BspPolygon> polygons;
    for (int i = 0; i < 20000; ++i) {
        float z = 5.0f + float(i % 400) * 0.01f, x = float(i / 400) * 0.3f - 7.5f;
        polygons.push_back(MakePolygon({{{x, -1, z}, {x + 1, -1, z + 0.05f}, {x + 0.5f, 1, z - 0.05f}}}, i));
    }
    std::vector<int32_t> order;
    ASSERT_TRUE(BspSortBackToFront(polygons, false, order));
    std::vector<uint8_t> seen(20000, 0);
    for (int32_t i : order) seen[size_t(polygons[size_t(i)].source)] = 1;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 20000);
    EXPECT_EQ(order.size(), polygons.size());
}

}  // namespace
