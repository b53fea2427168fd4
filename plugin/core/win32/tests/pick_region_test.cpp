// The software triangle pick against the platform's polygon region: for
// every pixel around each triangle, PickTriangle hits exactly where a
// winding-mode region of the corners truncated to whole pixels holds the
// pixel.
#include <gtest/gtest.h>

#include <windows.h>
#include <algorithm>
#include <cfloat>
#include <climits>
#include <string>

#include "test_scene.h"

namespace {

// Corners are x, y pairs in screen pixels, and fractions are allowed.
struct RegionCase {
    const char* name;
    float corners[3][2];
};

// Screen y grows downwards, so "lower left" has its right angle at (10, 20), the largest y. The
// fractional negative case straddles zero, where truncation and rounding down part: -12.6 becomes
// -12, not -13.
const RegionCase Triangles[] = {
    {"right angle lower left", {{10, 20}, {20, 20}, {10, 10}}},
    {"right angle upper left", {{10, 10}, {20, 10}, {10, 20}}},
    {"right angle upper right", {{10, 10}, {20, 10}, {20, 20}}},
    {"right angle lower right", {{20, 10}, {20, 20}, {10, 20}}},
    {"flat top", {{3, 4}, {25, 4}, {11, 19}}},
    {"flat bottom", {{14, 2}, {27, 17}, {1, 17}}},
    {"steep", {{5, 1}, {8, 30}, {6, 29}}},
    {"shallow", {{1, 5}, {30, 9}, {2, 7}}},
    {"left point", {{2, 12}, {28, 3}, {23, 25}}},
    {"right point", {{29, 11}, {4, 2}, {8, 27}}},
    {"odd slopes", {{7, 3}, {26, 11}, {12, 24}}},
    {"sliver", {{3, 3}, {24, 10}, {25, 11}}},
    {"collinear", {{2, 2}, {8, 5}, {14, 8}}},
    {"fractional", {{3.7f, 2.2f}, {24.9f, 9.6f}, {9.5f, 22.99f}}},
    {"fractional flat", {{2.5f, 5.5f}, {20.4f, 5.9f}, {11.1f, 18.8f}}},
    {"fractional negative", {{-12.6f, -3.4f}, {6.8f, -15.2f}, {2.3f, 7.7f}}},
};

// The region serves as the reference answer. Both sides are asked about the same pixels, so a
// difference in an edge rule shows up as a named pixel.
TEST(PickRegion, PickTriangleAgreesWithThePolygonRegion) {
    for (const RegionCase& c : Triangles) {
        LayerList list;
        Layer* layer = AddScreenTriangle(list, c.corners);
        POINT points[3];
        // The bounds start inside out, so the first corner sets all four.
        int left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;
        for (int i = 0; i < 3; ++i) {
            // The conversion to LONG drops the fraction towards zero: (24.9, 9.6) becomes (24, 9).
            points[i] = {LONG(c.corners[i][0]), LONG(c.corners[i][1])};
            left = std::min(left, int(points[i].x));
            right = std::max(right, int(points[i].x));
            top = std::min(top, int(points[i].y));
            bottom = std::max(bottom, int(points[i].y));
        }
        HRGN region = CreatePolygonRgn(points, 3, WINDING);
        ASSERT_NE(region, nullptr) << c.name;
        int inside = 0;
        // The margin of two pixels catches a pick that spills over an edge. For "flat top", whose
        // corners span rows 4 to 19, rows 2 to 21 are tested.
        for (int y = top - 2; y <= bottom + 2; ++y) {
            for (int x = left - 2; x <= right + 2; ++x) {
                int index = -1;
                // FLT_MAX is the answer for a miss; the triangle index is not checked here.
                bool picked = layer->PickTriangle(x, y, &index) != FLT_MAX;
                bool held = PtInRegion(region, x, y) != FALSE;
                // A mismatch does not end the test, so every differing pixel is reported and the
                // region is still deleted.
                EXPECT_EQ(picked, held) << c.name << " pixel " << x << "," << y;
                // Counting the region's pixels shows that the comparison did not pass merely
                // because both sides were empty.
                inside += held ? 1 : 0;
            }
        }
        DeleteObject(region);
        // Every triangle but the collinear one holds pixels.
        EXPECT_EQ(inside == 0, std::string(c.name) == "collinear") << c.name;
    }
}

}  // namespace
