// OCSpline checked against a plain recursive Cox-de Boor evaluation of the
// rational B-spline, written here independently of the class's tables.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "heap_trial.h"
#include "oc_spline.h"

namespace {

// One curve with its sampling. The knots must number the control points plus the order, and the
// weights are kept apart here: x, y and z are not yet multiplied by w.
struct SplineCase {
    const char* name;
    int order;
    int segments;
    std::vector<OCPoint4D> control;  // w, x, y, z
    std::vector<double> knots;
    double tolerance = 1e-9;
};

// N(i, p)(t) with the degree-0 functions fixed by the knot interval `span`
// that holds t (the last non-empty interval at the end of the range), and
// 0/0 taken as 0.
double Basis(const std::vector<double>& u, int i, int p, double t, int span)
{
    if (p == 0)
        return i == span ? 1.0 : 0.0;
    double left = 0, right = 0;
    // Repeated knots make this denominator 0. Skipping the term gives 0/0 its agreed value of 0;
    // the same goes for the right-hand term.
    if (u[i + p] != u[i])
        left = (t - u[i]) / (u[i + p] - u[i]) * Basis(u, i, p - 1, t, span);
    if (u[i + p + 1] != u[i + 1])
        right = (u[i + p + 1] - t) / (u[i + p + 1] - u[i + 1]) * Basis(u, i + 1, p - 1, t, span);
    // For the knots 0, 0, 1, 2, 2 at degree 1 and t = 0.5 in span 1, functions 0 and 1 both come
    // to 0.5, the midpoint of the first piece.
    return left + right;
}

OCPoint3D Evaluate(const SplineCase& c, double t)
{
    const int k = c.order;
    const int n = static_cast<int>(c.control.size());
    int span = k - 1;
    // Moves on while t has reached the next knot, which also steps over empty intervals at a
    // double knot. The bound n - 1 keeps the end of the range in the last interval rather than
    // past it.
    while (span < n - 1 && t >= c.knots[span + 1])
        ++span;
    double w = 0, x = 0, y = 0, z = 0;
    for (int i = 0; i < n; ++i) {
        // The weight enters both the sums and the divisor w, so the final division turns the
        // weighted sum into the point on the curve.
        double b = Basis(c.knots, i, k - 1, t, span) * c.control[i].w;
        w += b;
        x += b * c.control[i].x;
        y += b * c.control[i].y;
        z += b * c.control[i].z;
    }
    return OCPoint3D(x / w, y / w, z / w);
}

OCSpline Build(const SplineCase& c)
{
    return OCSpline(c.order, static_cast<int>(c.control.size()), c.segments, c.control.data(), c.knots.data());
}

// Exposes the protected steps to compare the coefficient table with the
// plain recursion.
class OpenSpline : public OCSpline {
public:
    using OCSpline::OCSpline;
    using OCSpline::ComputeCoefficient;
};

// The cosine of 45 degrees, the middle weight with which a quadratic arc follows a quarter circle
// exactly.
const double kHalfRoot2 = std::sqrt(0.5);

// Other tests pick curves from this list by position, 0 to 3, so a new case belongs at the end.
std::vector<SplineCase> Cases()
{
    return {
        {"order 2 polyline", 2, 4, {{1, 0, 0, 0}, {1, 1, 0, 0}, {1, 1, 1, 0}}, {0, 0, 1, 2, 2}},
        {"clamped cubic", 4, 17,
         {{1, 0, 0, 0}, {1, 1, 2, 0}, {1, 3, 3, 1}, {1, 4, 0, 2}, {1, 6, -1, 1}, {1, 7, 2, 0}},
         {0, 0, 0, 0, 1, 2, 3, 3, 3, 3}},
        {"rational quarter circle", 3, 12, {{1, 1, 0, 0}, {kHalfRoot2, 1, 1, 0}, {1, 0, 1, 0}},
         {0, 0, 0, 1, 1, 1}},
        {"rational, unequal weights, non-uniform knots", 3, 23,
         {{1, 0, 0, 0}, {2.5, 1, 3, 1}, {0.4, 3, 3, -1}, {1.7, 4, 1, 0}, {0.9, 6, 2, 2}, {3, 7, 0, 1}, {1, 9, 1, 0}},
         {0, 0, 0, 0.5, 1.7, 2, 3.5, 4, 4, 4}},
        {"unclamped uniform cubic", 4, 9,
         {{1, 0, 0, 0}, {1, 1, 1, 0}, {1, 2, 0, 0}, {1, 3, 1, 0}, {1, 4, 0, 0}, {1, 5, 1, 0}},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"quartic with a double knot, rational", 5, 31,
         {{1, 0, 0, 0}, {0.5, 1, 2, 1}, {2, 2, 2, 0}, {1, 3, 0, 1}, {0.7, 4, 1, 3}, {1.2, 5, 3, 1}, {1, 6, 0, 0}},
         {-1, -1, -1, -1, -1, 0.25, 0.25, 2, 2, 2, 2, 2}},
        {"order 12, clamped", 12, 40,
         {{1, 0, 0, 0}, {1, 1, 3, 0}, {2, 2, -1, 1}, {1, 3, 2, 0}, {0.5, 4, 0, 2}, {1, 5, 1, 0}, {1, 6, 3, 1},
          {1.5, 7, 0, 0}, {1, 8, 2, 1}, {1, 9, 1, 0}, {1, 10, 3, 2}, {1, 11, 0, 0}, {1, 12, 1, 1}, {1, 13, 0, 0}},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.3, 0.7, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
         // Degree 11 in the power basis of t loses digits to cancellation.
         5e-8},
    };
}

}  // namespace

TEST(OCSpline, TessellationMatchesIndependentEvaluation)
{
    for (const SplineCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.knots.size(), c.control.size() + c.order);
        OCSpline spline = Build(c);
        ASSERT_EQ(spline.nSegments, c.segments);
        const int n = static_cast<int>(c.control.size());
        // The curve runs from the knot at order - 1 to the knot at the number of control points.
        // For the unclamped cubic with 6 points and knots 0 to 9 that is 3 to 6.
        const double start = c.knots[c.order - 1], stop = c.knots[n];
        // Both ends are sampled, so there is one more point than there are segments.
        for (int i = 0; i <= c.segments; ++i) {
            OCPoint3D expected = Evaluate(c, start + i * (stop - start) / c.segments);
            EXPECT_NEAR(spline.points[i].x, expected.x, c.tolerance) << "sample " << i;
            EXPECT_NEAR(spline.points[i].y, expected.y, c.tolerance) << "sample " << i;
            EXPECT_NEAR(spline.points[i].z, expected.z, c.tolerance) << "sample " << i;
        }
    }
}

TEST(OCSpline, KnownCurves)
{
    const std::vector<SplineCase> cases = Cases();
    OCSpline polyline = Build(cases[0]);
    // The range 0 to 2 in four segments steps by 0.5, which lands on the three control points and
    // on the middles between them.
    const OCPoint3D expected[] = {{0, 0, 0}, {0.5, 0, 0}, {1, 0, 0}, {1, 0.5, 0}, {1, 1, 0}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(polyline.points[i].x, expected[i].x, 1e-15);
        EXPECT_NEAR(polyline.points[i].y, expected[i].y, 1e-15);
    }

    OCSpline cubic = Build(cases[1]);
    // Knots repeated as often as the order make the curve start and end in its outer control
    // points, here (0, 0, 0) and (7, 2, 0).
    EXPECT_NEAR(cubic.points[0].x, 0, 1e-12);
    EXPECT_NEAR(cubic.points[17].x, 7, 1e-12);
    EXPECT_NEAR(cubic.points[17].y, 2, 1e-12);

    OCSpline circle = Build(cases[2]);
    for (int i = 0; i <= 12; ++i)
        EXPECT_NEAR(std::hypot(circle.points[i].x, circle.points[i].y), 1, 1e-12) << i;
}

TEST(OCSpline, WeightsScaleTogetherAndPullTowardsTheirPoint)
{
    SplineCase c = Cases()[1];
    OCSpline plain = Build(c);
    // A factor common to all weights cancels in the division, so the samples must not move.
    for (OCPoint4D& p : c.control)
        p.w = 3.5;
    OCSpline scaled = Build(c);
    for (int i = 0; i <= c.segments; ++i) {
        EXPECT_NEAR(scaled.points[i].x, plain.points[i].x, 1e-12);
        EXPECT_NEAR(scaled.points[i].y, plain.points[i].y, 1e-12);
    }

    // Quadratic arc over (0,0), (1,1), (2,0): the middle sample's height is
    // w / (1 + w), so 0 makes the chord and a heavy weight nears the point.
    SplineCase arc{"arc", 3, 2, {{1, 0, 0, 0}, {1, 1, 1, 0}, {1, 2, 0, 0}}, {0, 0, 0, 1, 1, 1}, 0};
    // At the middle the basis values are 1/4, 1/2 and 1/4, so the height is (w / 2) / (1 / 2 + w /
    // 2). A weight of 9 gives 0.9, while x stays 1 by symmetry.
    for (double w : {0.0, 1.0, 9.0}) {
        arc.control[1].w = w;
        OCSpline s = Build(arc);
        EXPECT_NEAR(s.points[1].y, w / (1 + w), 1e-12) << w;
        EXPECT_NEAR(s.points[1].x, 1, 1e-12);
    }
}

TEST(OCSpline, CoefficientTableEqualsTheRecursion)
{
    for (const SplineCase& c : Cases()) {
        if (c.order > 6)
            continue;  // the plain recursion doubles with every degree
        SCOPED_TRACE(c.name);
        OpenSpline s(c.order, static_cast<int>(c.control.size()), c.segments, c.control.data(), c.knots.data());
        const int k = s.order;
        // The table holds, for each span, one row per basis function that is non-zero there and
        // one column per power of t. With order 4, span 1, function 2 and power 3 are at (1 * 4 +
        // 2) * 4 + 3 = 27. Equality is exact, so table and function must share the same
        // arithmetic.
        for (int span = 0; span < s.nSpans; ++span)
            for (int m = 0; m < k; ++m)
                for (int p = 0; p < k; ++p)
                    EXPECT_EQ(s.coefficients[(span * k + m) * k + p],
                              s.ComputeCoefficient(span + s.degree, span + m, s.degree, p));
    }
}

TEST(OCSpline, SegmentCountsAtTheEdges)
{
    SplineCase c = Cases()[1];
    c.segments = 1;
    OCSpline two = Build(c);
    EXPECT_NEAR(two.points[0].x, 0, 1e-12);
    EXPECT_NEAR(two.points[1].x, 7, 1e-12);

    // No segments still means one point, the start of the curve, and the step between samples must
    // not be got by dividing by this 0.
    c.segments = 0;
    OCSpline one = Build(c);
    EXPECT_EQ(one.nSegments, 0);
    EXPECT_NEAR(one.points[0].x, 0, 1e-12);

    // Arguments the curve cannot be built from still give readable points.
    const OCPoint4D control[2] = {{1, 5, 5, 5}, {1, 6, 6, 6}};
    const double knots[5] = {0, 0, 0, 1, 1};
    // Order 3 needs at least three control points. The segment count asked for is kept all the
    // same, so a caller looping up to nSegments reads five points at the origin.
    OCSpline tooFew(3, 2, 4, control, knots);
    EXPECT_EQ(tooFew.nSegments, 4);
    for (int i = 0; i <= 4; ++i)
        EXPECT_EQ(tooFew.points[i], OCPoint3D(0, 0, 0));
    OCSpline noOrder(0, 2, 2, control, knots);
    EXPECT_EQ(noOrder.points[2], OCPoint3D(0, 0, 0));
}

TEST(OCSpline, CopiesOwnTheirArrays)
{
    const SplineCase c = Cases()[3];
    // Held by pointer so that it can be destroyed before the copies are read; an array shared with
    // it would then be gone.
    OCSpline* source = new OCSpline(Build(c));
    OCSpline copy(*source);
    // The target has fewer control points and segments than the source, so its own arrays would be
    // too small to copy into.
    OCSpline assigned = Build(Cases()[0]);
    assigned = *source;
    // The expected points are saved now, as the source's array goes with the source.
    std::vector<OCPoint3D> expected(source->points, source->points + c.segments + 1);
    delete source;
    for (const OCSpline* s : {&copy, &assigned}) {
        ASSERT_EQ(s->nSegments, c.segments);
        EXPECT_EQ(s->order, 3);
        EXPECT_EQ(s->knots[4], 1.7);
        EXPECT_EQ(s->controlPoints[1].x, 2.5);  // kept homogeneous: x times w
        for (int i = 0; i <= c.segments; ++i)
            EXPECT_EQ(s->points[i], expected[i]);
    }

    OCSpline empty;
    OCSpline emptyCopy(empty);
    EXPECT_EQ(emptyCopy.points, nullptr);
    EXPECT_EQ(emptyCopy.coefficients, nullptr);
}

namespace {

// Leaves out the points and nSegments, because these differ between a failed construction and a
// failed copy and are checked by the callers.
void ExpectNoTables(const OCSpline& s)
{
    EXPECT_EQ(s.order, 0);
    EXPECT_EQ(s.nSpans, 0);
    const void* tables[] = {s.coefficients, s.basisValues, s.knots, s.spans, s.controlPoints};
    for (const void* table : tables)
        EXPECT_EQ(table, nullptr);
}

}  // namespace

// Refuses each array of the construction in turn: the curve is left without
// tables, its points at the origin, or without points when the point array
// itself is refused.
TEST(OCSpline, RefusedArraysLeaveACurveWithoutTables)
{
    SKIP_WITHOUT_HEAP_TRIAL();
    const SplineCase c = Cases()[1];
    // The callback answers true after a refusal and false once the construction meets none, at
    // which point there are no more requests to refuse.
    ForEachRefusedRequest([&](int granted) {
        RefusedHeap heap(granted);
        OCSpline s = Build(c);
        if (!heap.Refused()) {
            EXPECT_EQ(s.order, c.order);
            return false;
        }
        ExpectNoTables(s);
        if (s.points == nullptr) {
            // With -1 a loop running up to and including nSegments does not start, so the missing
            // array is not read.
            EXPECT_EQ(s.nSegments, -1);
            return true;
        }
        EXPECT_EQ(s.nSegments, c.segments);
        for (int i = 0; i <= s.nSegments; ++i)
            EXPECT_EQ(s.points[i], OCPoint3D(0, 0, 0)) << i;
        return true;
    });
}

TEST(OCSpline, RefusedCopiesAreWholeOrNothing)
{
    SKIP_WITHOUT_HEAP_TRIAL();
    const OCSpline source = Build(Cases()[3]);

    // An assignment leaves the target as it was.
    ForEachRefusedRequest([&](int granted) {
        // Built before the heap starts refusing, so that only the requests of the assignment are
        // put to the test.
        OCSpline target = Build(Cases()[0]);
        const OCPoint3D* points = target.points;
        // The pointer shows that the array was not exchanged, the saved values that it was not
        // overwritten in place.
        const std::vector<OCPoint3D> before(points, points + 5);
        bool refused;
        {
            RefusedHeap heap(granted);
            target = source;
            // Read while heap still exists; the checks that follow run after the block has ended
            // it.
            refused = heap.Refused();
        }
        if (!refused) {
            EXPECT_EQ(target.nSegments, source.nSegments);
            return false;
        }
        EXPECT_EQ(target.points, points);
        EXPECT_EQ(target.nSegments, 4);
        // Order 2 and 4 segments are the target's own values, against 3 and 23 in the source: no
        // field may be taken over before all the arrays have been obtained.
        EXPECT_EQ(target.order, 2);
        EXPECT_EQ(std::vector<OCPoint3D>(target.points, target.points + 5), before);
        return true;
    });

    // A copy has no arrays and no points.
    ForEachRefusedRequest([&](int granted) {
        RefusedHeap heap(granted);
        OCSpline copy(source);
        if (!heap.Refused())
            return false;
        // A new copy has no earlier state to keep, so unlike a refused construction it ends
        // without even points at the origin.
        ExpectNoTables(copy);
        EXPECT_EQ(copy.points, nullptr);
        EXPECT_EQ(copy.nSegments, -1);
        return true;
    });
}
