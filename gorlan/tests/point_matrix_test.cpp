// Points, vectors and matrices: row vectors on the left, builders applied
// as M x T so that they act on points in the order they were called.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "oc_matrice.h"
#include "oc_point.h"

namespace {

// As a double this is slightly off the true value, so the cosine of kPi / 2 is tiny but not 0.
// Points turned by it are therefore compared with a tolerance.
constexpr double kPi = 3.14159265358979323846;

void ExpectPoint(const OCPoint3D& p, double x, double y, double z, double tolerance = 1e-12)
{
    EXPECT_NEAR(p.x, x, tolerance);
    EXPECT_NEAR(p.y, y, tolerance);
    EXPECT_NEAR(p.z, z, tolerance);
}

// Transform changes the point in place, so this works on a point of its own and the matrix can be
// used again for further points.
OCPoint3D Moved(const OCMatrice& m, double x, double y, double z)
{
    OCPoint3D p(x, y, z);
    p.Transform(m);
    return p;
}

// Compares bytes, not values: 0.0 and -0.0 count as different, and a difference in the last bit is
// enough to fail. It fits matrices that were left alone or built by the same arithmetic, not
// results reached by two different routes.
bool SameMatrix(const OCMatrice& a, const OCMatrice& b)
{
    return std::memcmp(a.m, b.m, sizeof a.m) == 0;
}

// Mixes all three builders so that a later builder applied on the wrong side would give a
// different matrix. Two calls give identical bytes, which lets tests compare a changed matrix with
// a fresh sample.
OCMatrice Sample()
{
    OCMatrice m;
    m.Translate(1, -2, 3);
    m.Rotate(0.3, -0.7, 1.1);
    m.Scale(2, 0.5, 3);
    return m;
}

}  // namespace

TEST(OCMatrice, BuildersActInTheOrderTheyAreCalled)
{
    OCMatrice translate;
    translate.Translate(10, 0, 0);
    ExpectPoint(Moved(translate, 1, 2, 3), 11, 2, 3);
    EXPECT_EQ(translate.m[3][0], 10);  // translation in the last row

    OCMatrice translateThenRotate;
    translateThenRotate.Translate(10, 0, 0);
    translateThenRotate.Rotate(0, 0, kPi / 2);
    // (1, 0, 0) is first moved to (11, 0, 0), and the quarter turn then takes it to (0, 11, 0).
    ExpectPoint(Moved(translateThenRotate, 1, 0, 0), 0, 11, 0);

    OCMatrice rotateThenTranslate;
    rotateThenTranslate.Rotate(0, 0, kPi / 2);
    rotateThenTranslate.Translate(10, 0, 0);
    // The same two builders the other way round: (1, 0, 0) turns to (0, 1, 0) and is then moved to
    // (10, 1, 0).
    ExpectPoint(Moved(rotateThenTranslate, 1, 0, 0), 10, 1, 0);

    OCMatrice scale;
    scale.Scale(2, 3, 4);
    ExpectPoint(Moved(scale, 1, 1, 1), 2, 3, 4);

    // The product M x N moves a point by M first, then by N.
    OCMatrice n;
    n.Scale(2, 3, 4);
    n.Translate(0, 1, 0);
    OCMatrice product = translateThenRotate * n;
    // In numbers, (1, 2, 3) goes to (11, 2, 3), turns to (-2, 11, 3), scales to (-4, 33, 12) and
    // ends at (-4, 34, 12). The product must reach the same point in one step.
    OCPoint3D twoSteps = Moved(translateThenRotate, 1, 2, 3);
    twoSteps.Transform(n);
    ExpectPoint(Moved(product, 1, 2, 3), twoSteps.x, twoSteps.y, twoSteps.z);
}

TEST(OCMatrice, RotationsAreRightHandedAndComposeXThenYThenZ)
{
    struct Case {
        double ax, ay, az;
        OCPoint3D from, to;
    };
    // The single turns fix the sense of each axis, the combined ones the order. Taken as Z, Y, X
    // the fourth case would end at (0, -1, 0) instead of (0, 1, 0).
    const Case cases[] = {
        {kPi / 2, 0, 0, {0, 1, 0}, {0, 0, 1}},
        {0, kPi / 2, 0, {0, 0, 1}, {1, 0, 0}},
        {0, 0, kPi / 2, {1, 0, 0}, {0, 1, 0}},
        // (0, 1, 0) -> X -> (0, 0, 1) -> Y -> (1, 0, 0) -> Z -> (0, 1, 0)
        {kPi / 2, kPi / 2, kPi / 2, {0, 1, 0}, {0, 1, 0}},
        // (1, 0, 0) -> X -> (1, 0, 0) -> Y -> (0, 0, -1) -> Z -> (0, 0, -1)
        {kPi / 2, kPi / 2, kPi / 2, {1, 0, 0}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        OCMatrice m;
        m.Rotate(c.ax, c.ay, c.az);
        SCOPED_TRACE(testing::Message() << c.ax << " " << c.ay << " " << c.az);
        ExpectPoint(Moved(m, c.from.x, c.from.y, c.from.z), c.to.x, c.to.y, c.to.z);
    }
}

TEST(OCMatrice, ZeroAnglesLeaveTheMatrixUntouched)
{
    OCMatrice m = Sample();
    // The three calls work on the same matrix, so a change made by one also fails the checks after
    // it.
    m.Rotate(0, 0, 0);
    EXPECT_TRUE(SameMatrix(m, Sample()));
    m.RotateAroundAxis(OCVector(1, 2, 3), 0);
    EXPECT_TRUE(SameMatrix(m, Sample()));
    OCPoint3D p(4, 5, 6);
    // Two equal points give no direction; this must count as three zero angles rather than divide
    // 0 by 0.
    m.RotateToVector(p, p);
    EXPECT_TRUE(SameMatrix(m, Sample()));
}

TEST(OCMatrice, RotateAroundAxisMatchesTheElementaryRotations)
{
    const double angle = 0.83;
    struct Case {
        OCVector axis;
        double ax, ay, az;
    };
    const Case cases[] = {
        {OCVector(1, 0, 0), angle, 0, 0},
        {OCVector(0, 5, 0), 0, angle, 0},  // the axis is normalised
        {OCVector(0, 0, 0.1), 0, 0, angle},
    };
    for (const Case& c : cases) {
        // Both matrices start from the sample and not from the identity, where a rotation
        // multiplied on the wrong side would go unnoticed.
        OCMatrice byAxis = Sample();
        byAxis.RotateAroundAxis(c.axis, angle);
        OCMatrice byAngles = Sample();
        byAngles.Rotate(c.ax, c.ay, c.az);
        // The entries are compared with a tolerance because the axis formula and the elementary
        // rotations round differently.
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(byAxis.m[r][k], byAngles.m[r][k], 1e-12);
    }

    // A point on the axis stays put; others keep their distance to it.
    OCVector axis(1, 2, 2);
    OCMatrice m;
    m.RotateAroundAxis(axis, 1.9);
    // (2, 4, 4) is twice the axis vector, so it lies on the axis.
    ExpectPoint(Moved(m, 2, 4, 4), 2, 4, 4);
    OCPoint3D turned = Moved(m, 3, 0, -1);
    // The dot product with the axis is 3 + 0 - 2 = 1 before the turn and has to stay so. Together
    // with the squared length of 10 checked next, this fixes the distance to the axis.
    EXPECT_NEAR(turned.x * 1 + turned.y * 2 + turned.z * 2, 3 * 1 + 0 * 2 - 1 * 2, 1e-12);
    EXPECT_NEAR(turned.x * turned.x + turned.y * turned.y + turned.z * turned.z, 10, 1e-12);

    OCMatrice zeroAxis;
    zeroAxis.RotateAroundAxis(OCVector(0, 0, 0), kPi / 3);
    // With a zero axis only the cosine part of the rotation is left, so the point is scaled by
    // cos(pi / 3) = 0.5.
    ExpectPoint(Moved(zeroAxis, 1, 2, 3), 0.5, 1, 1.5);
}

TEST(OCMatrice, RotateToVectorAndNormaleUseTheDirectionAngles)
{
    OCPoint3D p1(1, 1, 1), p2(2, 3, 5);  // direction (1, 2, 4)
    OCMatrice toVector;
    toVector.RotateToVector(p1, p2);
    OCMatrice expected;
    // The three angles are taken from the ratios y / z, x / z and y / x of the direction. The byte
    // comparison below needs them computed this same way, down to the last bit.
    expected.Rotate(std::atan(2.0 / 4), std::atan(1.0 / 4), std::atan(2.0 / 1));
    EXPECT_TRUE(SameMatrix(toVector, expected));

    OCMatrice fromVector;
    fromVector.RotateToVector(OCVector(1, 2, 4));
    EXPECT_TRUE(SameMatrix(fromVector, expected));

    OCMatrice toNormale;
    toNormale.RotateToNormale(p1, p2);
    OCMatrice expectedNormale;
    expectedNormale.Rotate(std::atan(2.0 / 4) - kPi / 2, std::atan(1.0 / 4) - kPi / 2, std::atan(2.0) - kPi / 2);
    EXPECT_TRUE(SameMatrix(toNormale, expectedNormale));

    // No direction: every angle is 0, and -pi/2 for the normal.
    OCMatrice degenerate;
    degenerate.RotateToNormale(p1, p1);
    OCMatrice quarterTurns;
    // A 0 / 0 reaching the arctangent would fill the matrix with NaN; equality with plain quarter
    // turns shows that each angle was taken as 0 before pi / 2 was subtracted.
    quarterTurns.Rotate(-kPi / 2, -kPi / 2, -kPi / 2);
    EXPECT_TRUE(SameMatrix(degenerate, quarterTurns));
}

TEST(OCMatrice2D, BuildersActInTheOrderTheyAreCalled)
{
    OCMatrice2D m;
    m.Translate(10, 0);
    m.Rotate(kPi / 2);
    OCPoint2D p(1, 0);
    p.Transform(m);
    EXPECT_NEAR(p.x, 0, 1e-12);
    EXPECT_NEAR(p.y, 11, 1e-12);

    OCMatrice2D s;
    s.Scale(2, 3);
    s.Translate(1, 1);
    OCPoint2D q(1, 1);
    q.Transform(s);
    // Scaling takes (1, 1) to (2, 3) and the translation to (3, 4). Small whole numbers are exact
    // in a double, so no tolerance is needed.
    EXPECT_EQ(q, OCPoint2D(3, 4));

    OCMatrice2D product = m * s;
    OCPoint2D viaProduct(1, 0), viaSteps(1, 0);
    viaProduct.Transform(product);
    viaSteps.Transform(m);
    viaSteps.Transform(s);
    EXPECT_NEAR(viaProduct.x, viaSteps.x, 1e-12);
    EXPECT_NEAR(viaProduct.y, viaSteps.y, 1e-12);
}

TEST(OCPoint, MixedAssignmentsAndArithmetic)
{
    OCPoint3D p(7, 8, 9);
    // A plane point assigned to a space point also resets z to 0, whereas += and -= with a plane
    // point leave z alone, as the 5 set below shows.
    p = OCPoint2D(1, 2);
    EXPECT_EQ(p, OCPoint3D(1, 2, 0));
    p += OCPoint2D(1, 1);
    p.z = 5;
    p -= OCPoint2D(0, 1);
    EXPECT_EQ(p, OCPoint3D(2, 2, 5));
    // (2, 2, 5) becomes (3, 3, 6), then (3, 6, 18) after the product by components, then (1.5, 3,
    // 9).
    p += 1.0;
    p *= OCPoint3D(1, 2, 3);
    p /= 2.0;
    EXPECT_EQ(p, OCPoint3D(1.5, 3, 9));
    // The compound assignment answers something that is dereferenced to reach the point, so it can
    // be used inside a larger expression.
    EXPECT_EQ(*(p -= OCPoint3D(1.5, 3, 9)), OCPoint3D(0, 0, 0));

    OCPoint3D almost(1, 2, 3);
    // The neighbouring double of 3 must already compare unequal: equality of points has no
    // tolerance.
    almost.z = std::nextafter(3.0, 4.0);
    EXPECT_NE(almost, OCPoint3D(1, 2, 3));
    EXPECT_NE(OCPoint2D(1, std::nextafter(2.0, 0.0)), OCPoint2D(1, 2));

    OCPoint3D divided(1, -1, 0);
    // Division by zero is not intercepted. The components follow floating-point rules: 1 gives
    // infinity, -1 gives minus infinity and 0 gives NaN.
    divided /= 0.0;
    EXPECT_TRUE(std::isinf(divided.x) && std::isinf(divided.y) && std::isnan(divided.z));

    // The constructor takes w first. Starting from 5 makes it visible that assigning a space point
    // sets w to 1.
    OCPoint4D w(5, 1, 1, 1);
    w = OCPoint3D(1, 2, 3);
    EXPECT_EQ(w.w, 1);
    // Halving gives w 1 and (0.5, 1, 1.5), and adding ones then gives w 2 and (1.5, 2, 2.5): w
    // takes part in the arithmetic like the other components.
    w = OCPoint4D(2, 1, 2, 3) * 0.5;
    w += OCPoint4D(1, 1, 1, 1);
    EXPECT_EQ(w.w, 2);
    EXPECT_EQ(w.x, 1.5);
    EXPECT_EQ(w.z, 2.5);
    w.w = 3;
    w = OCPoint2D(4, 5);
    EXPECT_EQ(w.w, 1);
    EXPECT_EQ(w.z, 0);
}

TEST(OCVector, LengthsAnglesAndCrossProducts)
{
    OCVector zero;
    // A zero vector has no length to divide by and must stay zero instead of turning into NaN.
    zero.Normalize();
    EXPECT_EQ(zero, OCPoint3D(0, 0, 0));
    // The dot product with a zero vector is 0, which gives a right angle.
    EXPECT_NEAR(OCVector(1, 0, 0).Angle(zero), kPi / 2, 1e-15);

    OCVector v(3, 4, 12);
    EXPECT_EQ(v.Scalaire(), 169);
    EXPECT_EQ(v.Length(), 13);
    EXPECT_EQ(v.Scalaire(OCVector(1, 1, 1)), 19);
    v.Normalize();
    EXPECT_NEAR(v.Length(), 1, 1e-15);
    v.KMul(13);
    EXPECT_NEAR(v.z, 12, 1e-12);

    // Parallel vectors whose normalised dot product rounds past 1.
    for (double s : {0.1, 0.3, 1.7, 3.3, 1e-3}) {
        OCVector a(s, 2 * s, 3 * s);
        double angle = a.Angle(OCVector(7 * s, 14 * s, 21 * s));
        EXPECT_FALSE(std::isnan(angle)) << s;
        // Near 1 the arccosine magnifies rounding: an argument short of 1 by 2.2e-16 already gives
        // an angle of about 2.1e-8, hence a tolerance far wider than elsewhere.
        EXPECT_NEAR(angle, 0, 3e-8) << s;
        EXPECT_FALSE(std::isnan(a.Angle(a))) << s;
    }
    EXPECT_NEAR(OCVector(1, 0, 0).Angle(OCVector(-2, 0, 0)), kPi, 1e-15);

    OCVector cross;
    cross.CrossProduct(OCVector(1, 0, 0), OCVector(0, 1, 0));
    EXPECT_EQ(cross, OCPoint3D(0, 0, 1));
    // The result overwrites the previous one: 2 * 6 - 3 * 5 = -3, 3 * 4 - 1 * 6 = 6 and 1 * 5 - 2
    // * 4 = -3.
    cross.CrossProduct(OCVector(1, 2, 3), OCVector(4, 5, 6));
    EXPECT_EQ(cross, OCPoint3D(-3, 6, -3));
}
