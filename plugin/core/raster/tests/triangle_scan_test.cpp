// Triangle scan conversion against an independent answer: a pixel belongs
// to a triangle exactly when its centre lies inside, a centre on a shared
// side going to one triangle only (the top-left rule); depth is sampled at
// the pixel centres, so it never leaves the triangle's own range.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "triangle_scan.h"

namespace {

constexpr int Width = 40, Height = 32;

struct Point {
    double x, y;
};

// Twice the signed area of (a, b, p): positive when p lies to the right of
// a -> b on a screen whose y runs down and the triangle turns clockwise.
double Side(Point a, Point b, Point p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// Centres strictly inside the convex polygon (corners in either order);
// the polygons used keep every centre off their outer sides.
int CentresInside(const std::vector<Point>& polygon) {
    int count = 0;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            Point c = {x + 0.5, y + 0.5};
            bool positive = true, negative = true;
            for (size_t i = 0; i < polygon.size(); ++i) {
                double s = Side(polygon[i], polygon[(i + 1) % polygon.size()], c);
                positive = positive && s > 0.0;
                negative = negative && s < 0.0;
            }
            count += (positive || negative) ? 1 : 0;
        }
    }
    return count;
}

// Scans one triangle into a per-pixel hit count, checking each sampled
// depth against the range of the corners' depths.
void Scan(TriangleScan& scan, const Point (&p)[3], std::vector<int>& hits, const float (&depths)[3] = {1, 2, 3}) {
    ScanCorner c[3];
    for (int i = 0; i < 3; ++i) c[i] = {float(p[i].x), float(p[i].y), depths[i], {0, 0, 0}};
    float lo = *std::min_element(depths, depths + 3), hi = *std::max_element(depths, depths + 3);
    ScanBox box = {0, Width - 1, 0, Height - 1};
    scan.Fill<false>(c, box, [&](int32_t x, int32_t r, float d, const float*) {
        ASSERT_TRUE(x >= 0 && x < Width && r >= 0 && r < Height);
        EXPECT_GE(d, lo - 1e-4f) << x << "," << r;
        EXPECT_LE(d, hi + 1e-4f) << x << "," << r;
        ++hits[size_t(r * Width + x)];
    });
}

TEST(TriangleScan, CoversExactlyThePixelCentresInside) {
    struct Case {
        const char* what;
        Point p[3];
    };
    // Corners chosen so that no pixel centre lies on a side.
    const Case cases[] = {
        {"large", {{2.2, 1.3}, {37.1, 9.7}, {11.6, 30.2}}},
        {"counter-clockwise", {{2.2, 1.3}, {11.6, 30.2}, {37.1, 9.7}}},
        {"flat top", {{3.1, 4.2}, {30.3, 4.2}, {17.9, 20.8}}},
        {"flat bottom", {{17.9, 2.3}, {30.3, 20.2}, {3.1, 20.2}}},
        {"thin sliver", {{1.1, 2.2}, {38.3, 27.9}, {38.9, 28.1}}},
        {"one pixel wide", {{10.1, 3.3}, {10.9, 3.2}, {10.6, 25.8}}},
        {"sub-pixel, one centre", {{5.3, 5.2}, {5.9, 5.3}, {5.45, 5.8}}},
        {"sub-pixel, no centre", {{5.6, 5.6}, {5.9, 5.7}, {5.7, 5.95}}},
        {"tall needle", {{20.2, 0.1}, {20.8, 0.2}, {20.45, 31.9}}},
        {"off the left edge", {{-8.3, 2.2}, {12.7, 10.1}, {-3.2, 29.6}}},
    };
    TriangleScan scan(Height);
    for (const Case& c : cases) {
        std::vector<int> hits(Width * Height, 0);
        Scan(scan, c.p, hits);
        EXPECT_EQ(std::count(hits.begin(), hits.end(), 1), CentresInside({c.p[0], c.p[1], c.p[2]})) << c.what;
        EXPECT_EQ(std::count_if(hits.begin(), hits.end(), [](int h) { return h > 1; }), 0) << c.what;
    }
}

TEST(TriangleScan, TrianglesSharingSidesLeaveNoGapAndNoOverlap) {
    // A fan around a vertex on a pixel centre, its spokes running through
    // rows and columns of pixel centres (horizontal, vertical, diagonal).
    const Point centre = {16.5, 14.5};
    const std::vector<Point> ring = {{3.3, 14.5},  {16.5, 1.2},  {29.2, 1.8}, {34.7, 14.5},
                                     {30.3, 28.3}, {16.5, 30.8}, {4.2, 27.6}};
    std::vector<int> hits(Width * Height, 0);
    TriangleScan scan(Height);
    for (size_t i = 0; i < ring.size(); ++i) {
        const Point t[3] = {centre, ring[i], ring[(i + 1) % ring.size()]};
        Scan(scan, t, hits);
    }
    EXPECT_EQ(std::count_if(hits.begin(), hits.end(), [](int h) { return h > 1; }), 0);
    EXPECT_EQ(std::count(hits.begin(), hits.end(), 1), CentresInside(ring));
}

TEST(TriangleScan, DepthComesFromThePixelCentre) {
    // Depth equal to the screen row: each pixel's depth is its centre's row.
    const Point p[3] = {{2.0, 3.0}, {30.0, 3.0}, {16.0, 17.0}};
    const float depths[3] = {3.0f, 3.0f, 17.0f};
    TriangleScan scan(Height);
    ScanCorner c[3];
    for (int i = 0; i < 3; ++i) c[i] = {float(p[i].x), float(p[i].y), depths[i], {0, 0, 0}};
    int count = 0;
    scan.Fill<false>(c, ScanBox{0, Width - 1, 0, Height - 1}, [&](int32_t, int32_t r, float d, const float*) {
        EXPECT_NEAR(d, float(r) + 0.5f, 1e-4f);
        ++count;
    });
    EXPECT_GT(count, 100);
}

}  // namespace
