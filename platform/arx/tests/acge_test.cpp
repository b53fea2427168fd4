// The host geometry the capture relies on: angles about a reference axis,
// the arbitrary-axis plane, arcs through three points, matrix composition.
#include <gtest/gtest.h>

#include <cmath>

#include "acge.h"

namespace {

constexpr double Pi = 3.141592653589793;

TEST(AcGeVector, AngleToTurnsCounterClockwiseAboutTheReference) {
    const struct {
        AcGeVector3d to, ref;
        double angle;
    } cases[] = {{{0, 1, 0}, {0, 0, 1}, Pi / 2},
                 {{0, -1, 0}, {0, 0, 1}, 3 * Pi / 2},
                 {{0, 1, 0}, {0, 0, -1}, 3 * Pi / 2},
                 {{1, 0, 5}, {0, 0, 1}, 0.0},  // projected on the plane first
                 {{-1, 0, 0}, {0, 0, 1}, Pi}};
    for (const auto& c : cases) EXPECT_NEAR(AcGeVector3d::kXAxis.angleTo(c.to, c.ref), c.angle, 1e-12);
}

TEST(AcGeMatrix, PlaneToWorldFollowsTheArbitraryAxisRule) {
    // Normal +Z: the plane is the world's own; normal +X: X axis = Z x X = Y.
    AcGeMatrix3d z = AcGeMatrix3d::planeToWorld(AcGeVector3d::kZAxis);
    EXPECT_EQ(z, AcGeMatrix3d::kIdentity);
    AcGePoint3d p(1, 0, 0);
    p.transformBy(AcGeMatrix3d::planeToWorld(AcGeVector3d::kXAxis));
    EXPECT_NEAR(p.x, 0, 1e-12);
    EXPECT_NEAR(p.y, 1, 1e-12);
    EXPECT_NEAR(p.z, 0, 1e-12);
    // World to plane undoes it.
    AcGeVector3d n(0.3, -0.5, 0.8);
    AcGePoint3d q(2, 3, 4), r = q;
    r.transformBy(AcGeMatrix3d::planeToWorld(n)).transformBy(AcGeMatrix3d::worldToPlane(n));
    EXPECT_NEAR(r.distanceTo(q), 0.0, 1e-12);
}

TEST(AcGeMatrix, ProductAppliesTheRightFactorFirst) {
    AcGeMatrix3d turn;
    turn.setToRotation(Pi / 2, AcGeVector3d::kZAxis);
    AcGeMatrix3d move = AcGeMatrix3d::translation({10, 0, 0});
    AcGePoint3d p(1, 0, 0);
    p.transformBy(move * turn);  // turned to (0, 1, 0), then moved
    EXPECT_NEAR(p.x, 10, 1e-12);
    EXPECT_NEAR(p.y, 1, 1e-12);
}

TEST(AcGeCircArc, ThreePointsGiveCentreRadiusAndSweep) {
    AcGeCircArc3d arc({1, 0, 0}, {0, 1, 0}, {-1, 0, 0});
    EXPECT_NEAR(arc.center().distanceTo(AcGePoint3d::kOrigin), 0.0, 1e-12);
    EXPECT_NEAR(arc.radius(), 1.0, 1e-12);
    EXPECT_NEAR(arc.endAng() - arc.startAng(), Pi, 1e-12);
    EXPECT_NEAR(arc.normal().z, 1.0, 1e-12);
    AcGeCircArc3d clockwise({1, 0, 0}, {0, -1, 0}, {-1, 0, 0});
    EXPECT_NEAR(clockwise.normal().z, -1.0, 1e-12);
    EXPECT_NEAR(clockwise.endAng(), Pi, 1e-12);
    AcGeCircArc3d line({0, 0, 0}, {1, 0, 0}, {2, 0, 0});
    EXPECT_EQ(line.radius(), 0.0);
    EXPECT_EQ(line.endPoint(), AcGePoint3d(2, 0, 0));
}

}  // namespace
