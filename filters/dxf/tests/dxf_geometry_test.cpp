// The DXF filter's plane geometry: angles, segment counts, the colour
// index table, the arbitrary-axis matrix, viewport clipping and the
// standard views.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "dxf_geometry.h"

namespace {

constexpr double Pi = DxfPi;

TEST(DxfGeometryTest, AnglesTakeTheirQuadrant) {
    // AngleOf measures from the first point to the second, so (1, 1) to (2, 2) gives Pi / 4
    // wherever the pair lies. Two equal points have no direction and still give -Pi / 2, the one
    // case where it parts from Atan2Of; swapping one function for the other changes that answer.
    const struct {
        double x1, y1, x2, y2, angle;
    } cases[] = {
        {0, 0, 0, 0, -Pi / 2},       {0, 0, 0, 1, Pi / 2},      {0, 0, -1, 0, Pi},    {0, 0, 1, 0, 0},
        {0, 0, -1, -1, -3 * Pi / 4}, {0, 0, -1, 1, 3 * Pi / 4}, {1, 1, 2, 2, Pi / 4}, {0, 0, 1, -1, -Pi / 4},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(AngleOf(c.x1, c.y1, c.x2, c.y2), c.angle, 1e-12) << c.x2 << ", " << c.y2;
        // Atan2Of is the same direction from the origin, 0 for no vector.
        const double expected = c.x1 == c.x2 && c.y1 == c.y2 ? 0 : c.angle;
        EXPECT_NEAR(Atan2Of(c.x2 - c.x1, c.y2 - c.y1), expected, 1e-12);
    }
    const struct {
        // The range is open at -Pi and closed at Pi, so -Pi itself comes back as Pi. Otherwise
        // whole turns are added or taken off: -2.5 Pi plus one turn is -Pi / 2.
        double in, out;
    } normal[] = {{Pi, Pi}, {-Pi, Pi}, {3 * Pi, Pi}, {2.5 * Pi, Pi / 2}, {-2.5 * Pi, -Pi / 2}, {0.5, 0.5}};
    for (const auto& c : normal) EXPECT_NEAR(NormalizeAngle(c.in), c.out, 1e-9) << c.in;
    // A huge angle is brought into range at once, not by steps.
    const double huge = NormalizeAngle(1e300);
    // Just the range is checked here, not which angle comes out.
    EXPECT_TRUE(huge > -Pi && huge <= Pi);
}

TEST(DxfGeometryTest, SegmentCountsFollowThePrecision) {
    const struct {
        // The minor count fits a sixth of the segments rounded down, but not below 3: 36 gives 6,
        // 315 gives 52, while 5 and 2 both give 3. Negative precisions settle at 2 segments, and
        // 1000 gives 315 rather than growing in proportion.
        int32_t precision, segments, minor;
    } cases[] = {{5, 20, 3}, {0, 5, 3}, {10, 36, 6}, {-1, 2, 3}, {-50, 2, 3}, {1000, 315, 52}};
    for (const auto& c : cases) {
        const DxfSegmentCounts counts = DxfSegmentCounts::FromPrecision(c.precision);
        EXPECT_EQ(counts.segments, c.segments) << c.precision;
        EXPECT_EQ(counts.minorSegments, c.minor) << c.precision;
    }
}

TEST(DxfGeometryTest, ColourIndexTable) {
    // Red sits in the low byte and blue in the third, so index 20 is 0x0039FF.
    auto rgb = [](uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; };
    const struct {
        int32_t index;
        uint32_t colour;
    } cases[] = {
        {0, rgb(0, 0, 0)},
        {1, rgb(255, 0, 0)},
        {5, rgb(0, 0, 255)},
        {7, rgb(0, 0, 0)},
        {8, rgb(132, 132, 132)},
        {9, rgb(198, 198, 198)},
        {10, rgb(255, 0, 0)},
        {11, rgb(255, 123, 123)},
        {20, rgb(255, 57, 0)},
        {224, rgb(156, 0, 115)},
        {249, rgb(74, 33, 41)},
        {250, rgb(49, 49, 49)},
        {255, rgb(255, 255, 255)},
        {256, 0},
        {-1, 0},
    };
    // 256 and -1 lie just outside the table and give 0, the same value as the black of 0 and 7, so
    // a caller cannot tell a bad index from black by the result.
    for (const auto& c : cases) EXPECT_EQ(AciColour(c.index), c.colour) << c.index;
}

TEST(DxfGeometryTest, ExtrusionMatrixFollowsTheArbitraryAxis) {
    const DxfVec p{1, 2, 3};
    const struct {
        // A point's x, y and z are weights on Ax, Ay and N. For N = (0, 0, -1) the axes are Ax =
        // (-1, 0, 0) and Ay = (0, 1, 0), so (1, 2, 3) lands on (-1, 2, -3). A length of 5 gives
        // the same result, so the direction is normalised first.
        DxfVec direction, expected;
    } cases[] = {
        {{0, 0, 1}, {1, 2, 3}},
        {{0, 0, -1}, {-1, 2, -3}},
        {{0, 0, 0}, {1, 2, 3}},  // no direction: no plane, left as it is
        {{0, 0, -5}, {-1, 2, -3}},
        // Along +X: Ax = Wz x N = (0, 1, 0), Ay = N x Ax = (0, 0, 1).
        {{1, 0, 0}, {3, 1, 2}},
    };
    for (const auto& c : cases) {
        const DxfVec q = Apply(ExtrusionMatrix(c.direction), p);
        EXPECT_NEAR(q.x, c.expected.x, 1e-12);
        EXPECT_NEAR(q.y, c.expected.y, 1e-12);
        EXPECT_NEAR(q.z, c.expected.z, 1e-12);
    }
}

TEST(DxfGeometryTest, SegmentsAreClippedToTheViewport) {
    // The order is least x, least y, greatest x, greatest y, and the edges count as inside.
    const DxfClipRect rect{100, 75, 200, 125};
    EXPECT_TRUE(rect.Holds({200, 100, 0}));
    EXPECT_FALSE(rect.Holds({200.001, 100, 0}));
    const struct {
        DxfVec a, b;
        bool kept;
        DxfVec ca, cb;
    } cases[] = {
        {{99, 100, 0}, {98, 100, 0}, false, {}, {}},
        {{50, 100, 1}, {250, 100, 2}, true, {100, 100, 1}, {200, 100, 2}},
        {{150, 0, 0}, {150, 200, 0}, true, {150, 75, 0}, {150, 125, 0}},
        {{150, 100, 0}, {250, 150, 0}, true, {150, 100, 0}, {200, 125, 0}},
        {{0, 200, 0}, {300, 200, 0}, false, {}, {}},
        {{120, 80, 0}, {130, 90, 0}, true, {120, 80, 0}, {130, 90, 0}},
    };
    for (const auto& c : cases) {
        // Clip moves the ends in place, so it works on copies and the table keeps its inputs.
        DxfVec a = c.a, b = c.b;
        ASSERT_EQ(rect.Clip(a, b), c.kept) << c.a.x << ", " << c.a.y;
        // When Clip returns false the ends are left unchecked; nothing here fixes what they hold.
        if (!c.kept) continue;
        EXPECT_NEAR(a.x, c.ca.x, 1e-9);
        EXPECT_NEAR(a.y, c.ca.y, 1e-9);
        // Height is carried over, not interpolated: the end cut from x = 50 to x = 100 keeps z =
        // 1, where interpolation towards 2 would give 1.25.
        EXPECT_EQ(a.z, c.ca.z);
        EXPECT_NEAR(b.x, c.cb.x, 1e-9);
        EXPECT_NEAR(b.y, c.cb.y, 1e-9);
        EXPECT_EQ(b.z, c.cb.z);
    }
}

TEST(DxfGeometryTest, StandardViewsAndAngles) {
    const struct {
        DxfVec d;
        // The match is exact and needs a unit vector along an axis: (0, 0, 2) points the same way
        // as (0, 0, 1) yet gives 4, like any oblique direction. Negative zero counts as zero.
        uint32_t view;
    } views[] = {{{0, 0, 1}, 1}, {{1, 0, 0}, 2}, {{0, -1, 0}, 3},   {{0, 0, -1}, 6}, {{-1, 0, 0}, 7},
                 {{0, 1, 0}, 8}, {{0, 0, 2}, 4}, {{-0.0, 0, 1}, 1}, {{1, 1, 1}, 4}};
    for (const auto& c : views) EXPECT_EQ(StandardViewOf(c.d), c.view) << c.d.x << " " << c.d.y << " " << c.d.z;
    const struct {
        DxfVec toEye;
        // Elevation is measured from +Z, so 0 is straight above, Pi / 2 level and Pi straight
        // below. On the vertical the azimuth has no direction to follow and is fixed at -Pi / 2
        // from above and Pi / 2 from below.
        double azimuth, elevation;
    } angles[] = {
        {{0, 0, 2}, -Pi / 2, 0},
        {{0, 0, -2}, Pi / 2, Pi},
        {{-1, 0, 0}, Pi, Pi / 2},
        {{-1, -1, 0}, -3 * Pi / 4, Pi / 2},
        {{1, 1, std::sqrt(2.0)}, Pi / 4, Pi / 4},
        {{0, -1, -1}, -Pi / 2, 3 * Pi / 4},
    };
    for (const auto& c : angles) {
        double azimuth = 0, elevation = 0;
        ViewAnglesOf(c.toEye, &azimuth, &elevation);
        EXPECT_NEAR(azimuth, c.azimuth, 1e-12) << c.toEye.x << " " << c.toEye.y << " " << c.toEye.z;
        EXPECT_NEAR(elevation, c.elevation, 1e-12);
    }
}

TEST(DxfGeometryTest, BulgeArcsTurnAboutTheirCentre) {
    // Bulge 0.5 from (0, 0) to (2, 0): centre (1, 0.75), radius 1.25, a
    // sweep of 4 atan 0.5, in 5 steps at 20 segments; -0.5 the mirror arc.
    const struct {
        double bulge, centreY;
        int32_t segments, minor, steps;
    } cases[] = {{0.5, 0.75, 20, 3, 5}, {-0.5, -0.75, 20, 3, 5}, {0.01, 0, 20, 3, 2}, {1, 0, 20, 3, 9}};
    for (const auto& c : cases) {
        std::vector<DxfVec> points{{0, 0, 0}};
        // The ends may be points of the output itself.
        const int32_t n = BulgeArcPoints(points[0], {2, 0, 4}, c.bulge, c.segments, c.minor, points);
        ASSERT_EQ(n, c.steps) << c.bulge;
        // The start is already in the output and is not appended again, so n steps add n points.
        ASSERT_EQ(points.size(), size_t(n) + 1);
        // The end is compared exactly, since it must be the given point and not one computed from
        // the angle, or the next piece would not join.
        EXPECT_EQ(points.back().x, 2);
        EXPECT_EQ(points.back().z, 4);
        const double radius = std::hypot(1.0, c.centreY);
        for (const DxfVec& p : points) {
            // A centreY of 0 skips the radius check. For bulge 0.01 it is a marker only, as the
            // real centre lies about 50 units off the chord.
            if (c.centreY != 0) {
                EXPECT_NEAR(std::hypot(p.x - 1, p.y - c.centreY), radius, 1e-9) << c.bulge;
            }
            // A positive bulge turns counter-clockwise: below the chord.
            EXPECT_TRUE(c.bulge > 0 ? p.y <= 1e-12 : p.y >= -1e-12) << c.bulge;
        }
        // Height rises evenly with the steps: from 0 to 4 in 5 steps, the first point is at 0.8.
        EXPECT_NEAR(points[1].z, 4.0 / n, 1e-12);
    }
}

TEST(DxfGeometryTest, PointsBeyondAFloatDoNotFitTheScene) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(FitsScene({1e30, -1e30, 0}));
    // 1e39 is an ordinary double but exceeds the largest float, about 3.4e38.
    EXPECT_FALSE(FitsScene({1e39, 0, 0}));
    EXPECT_FALSE(FitsScene({0, nan, 0}));
    EXPECT_FALSE(FitsScene({0, 0, -std::numeric_limits<double>::infinity()}));
}

}  // namespace
