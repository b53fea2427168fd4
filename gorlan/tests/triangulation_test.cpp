// Ear cutting checked by the independent oracle of polygon_oracle.h, and
// the segment, orientation, angle and plane helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "heap_trial.h"
#include "polygon_oracle.h"
#include "triangulation.h"

namespace {

// These are the same digits as the constant in triangulation.cpp. The exact bounds check on `huge`
// further down relies on both being the same double.
constexpr double kPi = 3.14159265358979323846;

// Owns the triples of one run and frees them on leaving scope, on a failed run too, since freeing
// null does nothing. Keep one Result per run and do not copy it: two copies would free the same
// array.
struct Result {
    int* triangles = nullptr;
    int count = 0;
    ~Result() { Triangulation().FreeTripleNodeIndex(triangles); }
};

// Goes through the entry point that drops the status, so a test sees a failure only as a null
// array with a count of 0.
void Triangulate(std::vector<TriNodePoint>& nodes, Result& result)
{
    Triangulation().TriangulePolygone(static_cast<int>(nodes.size()), nodes.data(), &result.triangles,
                                      &result.count);
}

// Takes the polygon by value, so the caller's list keeps its order. Reversing the points swaps
// clockwise and counterclockwise.
std::vector<Pt> Reversed(std::vector<Pt> polygon)
{
    std::reverse(polygon.begin(), polygon.end());
    return polygon;
}

using polygon_shapes::Comb;
using polygon_shapes::Regular;
using polygon_shapes::Star;

// A band wound one and a half times round the origin.
std::vector<Pt> Spiral()
{
    return polygon_shapes::Spiral(30, 3 * kPi);
}

struct PolygonCase {
    const char* name;
    std::vector<Pt> polygon;
};

std::vector<PolygonCase> SimplePolygons()
{
    // Listed counterclockwise. The corner (1, 1) is the one reflex corner: the turn there from
    // (-1, 0) to (0, 1) is -pi/2, against five turns of +pi/2 elsewhere.
    const std::vector<Pt> lShape = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    return {
        {"triangle", {{0, 0}, {1, 0}, {0, 1}}},
        {"regular 12-gon", Regular(12, 3)},
        {"L shape", lShape},
        {"L shape, clockwise", Reversed(lShape)},
        {"L shape, reflex corner first", {{1, 1}, {1, 2}, {0, 2}, {0, 0}, {2, 0}, {2, 1}}},
        {"comb of 5 teeth", Comb(5)},
        {"comb, clockwise", Reversed(Comb(4))},
        {"star of 8 points", Star(8, 1, 0.4)},
        {"star, clockwise", Reversed(Star(5, 2, 0.5))},
        {"spiral band", Spiral()},
        {"spiral band, clockwise", Reversed(Spiral())},
        {"square with points on its edges", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}}},
        {"L shape with points on its edges", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1.5, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 1}}},
        {"three collinear points and an apex", {{0, 0}, {1, 0}, {2, 0}, {1, 1}}},
        {"shallow dent", {{0, 0}, {10, 0}, {10, 1}, {5, 1 - 1e-9}, {0, 1}}},
        {"thin arrow", {{0, 0}, {10, 0}, {10, 1e-6}, {5, 2e-7}, {0, 1e-6}}},
        {"thin zigzag", {{0, 0}, {1, 1e-7}, {2, 0}, {3, 1e-7}, {4, 0}, {4, 1e-6}, {0, 1e-6}}},
        {"large coordinates", {{1e6, 1e6}, {1e6 + 4, 1e6}, {1e6 + 4, 1e6 + 4}, {1e6 + 2, 1e6 + 1}, {1e6, 1e6 + 4}}},
    };
}

}  // namespace

TEST(TriangulePolygone, SimplePolygonsAreCutIntoNonOverlappingTriangles)
{
    for (const PolygonCase& c : SimplePolygons()) {
        SCOPED_TRACE(c.name);
        std::vector<TriNodePoint> nodes = MakeNodes(c.polygon);
        Result result;
        Triangulate(nodes, result);
        // The triples hold array positions, so they index the untouched c.polygon just as they
        // index the nodes. The oracle therefore does not depend on flags that the cutting writes
        // into the nodes.
        EXPECT_EQ(CheckTriangulation(c.polygon, result.triangles, result.count), "");
    }
}

TEST(TriangulePolygone, ConvexPolygonsAreFannedFromTheFirstNode)
{
    std::vector<TriNodePoint> triangle = MakeNodes({{0, 0}, {1, 0}, {0, 1}});
    Result one;
    Triangulate(triangle, one);
    // Must stop the test on a mismatch, because the next line reads three ints from the array and
    // a failed run leaves it null.
    ASSERT_EQ(one.count, 1);
    EXPECT_EQ(std::vector<int>(one.triangles, one.triangles + 3), (std::vector<int>{0, 1, 2}));

    std::vector<TriNodePoint> quad = MakeNodes({{0, 0}, {2, 0}, {2, 1}, {0, 1}});
    Result two;
    Triangulate(quad, two);
    ASSERT_EQ(two.count, 2);
    // The exact order can be asserted because the fan keeps the first active node and advances the
    // other two: (0, 1, 2), then (0, 2, 3).
    EXPECT_EQ(std::vector<int>(two.triangles, two.triangles + 6), (std::vector<int>{0, 1, 2, 0, 2, 3}));

    // Inactive nodes are not part of the polygon.
    std::vector<TriNodePoint> partly = MakeNodes({{0, 0}, {1, -1}, {2, 0}, {2, 1}, {0, 1}});
    // Leaves the active nodes 0, 2, 3 and 4. The expected triples still use positions in the whole
    // array, not positions among the active nodes.
    partly[1].active = false;
    Result skipped;
    Triangulate(partly, skipped);
    ASSERT_EQ(skipped.count, 2);
    EXPECT_EQ(std::vector<int>(skipped.triangles, skipped.triangles + 6), (std::vector<int>{0, 2, 3, 0, 3, 4}));
}

TEST(TriangulePolygone, FailuresLeaveEmptyOutputs)
{
    const std::vector<std::vector<Pt>> failing = {
        {{0, 0}, {1, 1}, {1, 0}, {0, 1}},          // bow-tie
        {{0, 0}, {4, 0}, {4, 4}, {2, -1}, {0, 4}},  // an edge crossing the base
        {{0, 0}, {1, 0}},
        {},
    };
    for (const std::vector<Pt>& polygon : failing) {
        std::vector<TriNodePoint> nodes = MakeNodes(polygon);
        // The outputs start as a non-null pointer and 77, so the checks below fail unless the call
        // itself clears them.
        int dummy[3] = {7, 7, 7};
        int* triangles = dummy;
        int count = 77;
        // Called directly rather than through Result, whose destructor would pass the stack array
        // `dummy` to free if the call left the pointer alone.
        Triangulation().TriangulePolygone(static_cast<int>(nodes.size()), nodes.data(), &triangles, &count);
        EXPECT_EQ(triangles, nullptr) << polygon.size();
        EXPECT_EQ(count, 0);
    }
}

// Refuses each growth of the result array in turn, in the fan of a convex
// polygon, in the ear cutting of a comb, and in the fan that finishes a
// hexagon dented top and bottom once its ears are cut: what was cut is let
// go and the outputs say failure.
TEST(TriangulePolygone, RefusedResultArrayAnswersEmptyOutputs)
{
    SKIP_WITHOUT_HEAP_TRIAL();
    const PolygonCase cases[] = {
        {"regular 8-gon", Regular(8, 1)},
        {"comb of 3 teeth", Comb(3)},
        {"dented hexagon", {{0, 0}, {3, 1}, {6, 0}, {6, 4}, {3, 3}, {0, 4}}},
    };
    for (const PolygonCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The callback answers whether a request was refused during its run. A run with no refusal
        // must produce a full triangulation; a refused one must leave null and 0.
        ForEachRefusedRequest([&](int granted) {
            // Built afresh for each attempt, since a triangulation writes the reflex flags of the
            // nodes it is given.
            std::vector<TriNodePoint> nodes = MakeNodes(c.polygon);
            Result result;
            bool refused;
            {
                // The inner block limits the refusals to the triangulation. The nodes are built
                // before it and the checks run after it, so their own allocations are not the ones
                // under trial.
                RefusedHeap heap(granted);
                Triangulate(nodes, result);
                refused = heap.Refused();
            }
            if (!refused) {
                EXPECT_EQ(CheckTriangulation(c.polygon, result.triangles, result.count), "");
                return false;
            }
            EXPECT_EQ(result.triangles, nullptr);
            EXPECT_EQ(result.count, 0);
            return true;
        });
    }
}

TEST(Triangulation, CrossingAndOrientationTests)
{
    Triangulation t;
    std::vector<TriNodePoint> square = MakeNodes({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    // Four turns of +pi/2 sum to 2 pi and the other sum is 0, so the square is counterclockwise.
    EXPECT_FALSE(t.IsPolygonClockwise(4, square.data()));
    EXPECT_FALSE(t.IsPolygonCrossed(4, square.data()));
    std::vector<TriNodePoint> clockwise = MakeNodes(Reversed({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    EXPECT_TRUE(t.IsPolygonClockwise(4, clockwise.data()));
    // With one node or none there is no turn to sum, and the answer is fixed as clockwise.
    EXPECT_TRUE(t.IsPolygonClockwise(1, clockwise.data()));

    std::vector<TriNodePoint> bowTie = MakeNodes({{0, 0}, {1, 1}, {1, 0}, {0, 1}});
    EXPECT_TRUE(t.IsPolygonCrossed(4, bowTie.data()));
    // Nodes sharing an id are one point: edges meeting there do not cross.
    std::vector<TriNodePoint> pinched = MakeNodes({{0, 0}, {2, 0}, {1, 1}, {2, 2}, {0, 2}, {1, 1}});
    // Nodes 2 and 5 both lie at (1, 1). While their ids differ, edges 1-2 and 4-5 touch there
    // without sharing an id, which counts as a crossing.
    EXPECT_TRUE(t.IsPolygonCrossed(6, pinched.data()));
    pinched[5].id = pinched[2].id;
    EXPECT_FALSE(t.IsPolygonCrossed(6, pinched.data()));
}

TEST(Triangulation, ActiveNodeWalk)
{
    std::vector<TriNodePoint> nodes(5);
    nodes[0].active = false;
    nodes[3].active = false;
    EXPECT_EQ(Triangulation::GetFirstNode(5, nodes.data()), 1);
    // Nodes 1, 2 and 4 are active. From 2 the walk skips 3 and gives 4; from 4 it wraps, skips 0
    // and gives 1.
    EXPECT_EQ(Triangulation::GetNextNode(2, 5, nodes.data()), 4);
    EXPECT_EQ(Triangulation::GetNextNode(4, 5, nodes.data()), 1);
    EXPECT_EQ(Triangulation::GetPrevNode(1, 5, nodes.data()), 4);
    EXPECT_EQ(Triangulation::GetPrevNode(4, 5, nodes.data()), 2);
    for (TriNodePoint& node : nodes)
        node.active = false;
    nodes[4].active = true;
    EXPECT_EQ(Triangulation::GetFirstNode(5, nodes.data()), 4);
    // The search takes at most n - 1 steps and so does not come back to its starting node: a lone
    // active node has no neighbour, not itself.
    EXPECT_EQ(Triangulation::GetNextNode(4, 5, nodes.data()), -1);
    EXPECT_EQ(Triangulation::GetPrevNode(4, 5, nodes.data()), -1);
    nodes[4].active = false;
    EXPECT_EQ(Triangulation::GetFirstNode(5, nodes.data()), -1);
}

TEST(Triangulation, SegmentIntersect)
{
    struct Case {
        OCPoint2D a, b, c, d;
        bool meet;
    };
    // Crossing lines are settled by the two parameters t and u, parallel ones by the offset l,
    // collinear ones by coordinate boxes. For the segment that falls short, m = 2 and l = 4 give t
    // = 2, beyond the end at 1.
    const Case cases[] = {
        {{0, 0}, {2, 2}, {0, 2}, {2, 0}, true},    // crossing
        {{0, 0}, {1, 0}, {1, 0}, {1, 5}, true},    // touching at an end
        {{0, 0}, {2, 0}, {1, 0}, {1, 3}, true},    // T junction
        {{0, 0}, {1, 0}, {2, -1}, {2, 1}, false},  // short of the other
        {{0, 0}, {2, 0}, {0, 1}, {2, 1}, false},   // parallel, apart
        {{0, 0}, {2, 0}, {1, 0}, {3, 0}, true},    // collinear overlap
        {{0, 0}, {2, 0}, {3, 0}, {1, 0}, true},    // ... the other given backwards
        {{2, 0}, {0, 0}, {1, 0}, {3, 0}, true},    // ... the first given backwards
        {{0, 0}, {4, 4}, {3, 3}, {1, 1}, true},    // diagonal, one inside the other
        {{0, 0}, {1, 0}, {2, 0}, {3, 0}, false},   // collinear, apart
        {{0, 0}, {1, 1}, {3, 3}, {2, 2}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Triangulation::SegmentIntersect(c.a, c.b, c.c, c.d), c.meet)
            << "(" << c.a.x << "," << c.a.y << ")-(" << c.b.x << "," << c.b.y << ") vs (" << c.c.x << ","
            << c.c.y << ")-(" << c.d.x << "," << c.d.y << ")";
        // Swapping the segments exchanges the roles of t and u, so the other bound is exercised.
        // The short segment, refused above by t = 2, is refused here by u = 2.
        EXPECT_EQ(Triangulation::SegmentIntersect(c.c, c.d, c.a, c.b), c.meet);
    }
}

TEST(Triangulation, Angles)
{
    // Covers the x = 0 branch, where y / x cannot be formed, and the correction for x < 0. For
    // (-1, 1), atan gives -pi/4 and adding pi gives 3 pi/4; for (-1, -1), pi/4 minus pi gives -3
    // pi/4.
    const struct {
        double x, y, angle;
    } polar[] = {{0, 0, 0}, {-1, 0, kPi}, {0, 2, kPi / 2}, {0, -2, -kPi / 2}, {1, 1, kPi / 4},
                 {-1, 1, 3 * kPi / 4}, {-1, -1, -3 * kPi / 4}, {1, -1, -kPi / 4}};
    for (const auto& p : polar)
        EXPECT_NEAR(Triangulation::AngleVecteur(p.x, p.y), p.angle, 1e-15) << p.x << ", " << p.y;

    // A half turn has no preferred sign, so it is reported as 0, the same answer as for a zero
    // vector.
    EXPECT_EQ(Triangulation::AngleEntreVecteurs(1, 0, -1, 0), 0);
    EXPECT_EQ(Triangulation::AngleEntreVecteurs(0, 0, 1, 0), 0);
    EXPECT_NEAR(Triangulation::AngleEntreVecteurs(1, 0, 0, 1), kPi / 2, 1e-15);
    // The raw difference is -3 pi/4 - 3 pi/4 = -3 pi/2, and adding one whole turn brings it to
    // pi/2.
    EXPECT_NEAR(Triangulation::AngleEntreVecteurs(-1, 1, -1, -1), kPi / 2, 1e-15);  // across the cut at pi
    EXPECT_NEAR(Triangulation::AngleEntreVecteurs(-1, -1, -1, 1), -kPi / 2, 1e-15);

    EXPECT_NEAR(Triangulation::MapAngleInPiMoinsPi(3 * kPi / 2), -kPi / 2, 1e-15);
    // Two whole turns are added, -7 pi/2 to -3 pi/2 to pi/2. The rounding of larger values
    // explains the wider tolerance.
    EXPECT_NEAR(Triangulation::MapAngleInPiMoinsPi(-7 * kPi / 2), kPi / 2, 1e-14);
    EXPECT_NEAR(Triangulation::MapAngleInZeroDeuxPi(-kPi / 2), 3 * kPi / 2, 1e-15);
    EXPECT_NEAR(Triangulation::MapAngleInZeroDeuxPi(5 * kPi), kPi, 1e-14);
    // Angles too large for whole turns to be subtracted one by one still end.
    double huge = Triangulation::MapAngleInPiMoinsPi(1e300);
    // Only the range is checked: doubles near 1e300 lie much further apart than a whole turn, so
    // no particular angle is meaningful.
    EXPECT_TRUE(huge >= -kPi && huge <= kPi);
    // Infinity comes back unchanged; subtracting turns from it would never bring it into range.
    EXPECT_TRUE(std::isinf(Triangulation::MapAngleInZeroDeuxPi(INFINITY)));
}

TEST(RabatPolyDansXOY, TurnsThePlaneOfTheNormalOntoXY)
{
    std::vector<TriNodePoint> single(1);
    single[0].x = 1;
    Triangulation::RabatPolyDansXOY(1, single.data(), OCVector(1, 0, 0));
    EXPECT_NEAR(single[0].x, 0, 1e-15);
    EXPECT_NEAR(single[0].y, 0, 1e-15);
    EXPECT_NEAR(single[0].z, 1, 1e-15);

    // The fixed seed lets a failing trial be repeated with the same standard library.
    std::mt19937 random(20240611);
    std::uniform_real_distribution<double> coordinate(-3, 3);
    for (int trial = 0; trial < 50; ++trial) {
        OCVector normal(coordinate(random), coordinate(random), coordinate(random));
        // Applies to five of the fifty trials. The turn about Y is then zero, and the turn about
        // X, by pi/2 either way, does all the work.
        if (trial % 10 == 0)
            normal = OCVector(0, coordinate(random), 0);  // no x and no z: the first angle is 0
        // A normal this close to zero gives no dependable direction to compare against.
        if (normal.Length() < 1e-3)
            continue;
        OCVector u, v, unit(normal);
        unit.Normalize();
        // The helper axis must not be nearly parallel to `unit`, or the product would be close to
        // zero. Below 0.9 in x the product with X has length above 0.43; otherwise y is at most
        // about 0.44 and Y serves.
        u.CrossProduct(unit, std::fabs(unit.x) < 0.9 ? OCVector(1, 0, 0) : OCVector(0, 1, 0));
        u.Normalize();
        v.CrossProduct(unit, u);
        const OCVector centre(coordinate(random), coordinate(random), coordinate(random));

        // The normal's own tip, then a hexagon in the plane through `centre`.
        std::vector<TriNodePoint> nodes(7);
        // The rotation keeps the origin fixed, so the tip must land at (0, 0, length). A positive
        // z also shows that the normal points along +Z, not merely parallel to it.
        nodes[0].x = normal.x;
        nodes[0].y = normal.y;
        nodes[0].z = normal.z;
        for (int i = 1; i < 7; ++i) {
            // The radius grows from 1.2 to 2.2, so the hexagon is irregular and its sides differ
            // in length.
            double a = i * kPi / 3, r = 1 + 0.2 * i;
            nodes[i].x = centre.x + r * (std::cos(a) * u.x + std::sin(a) * v.x);
            nodes[i].y = centre.y + r * (std::cos(a) * u.y + std::sin(a) * v.y);
            nodes[i].z = centre.z + r * (std::cos(a) * u.z + std::sin(a) * v.z);
        }
        // The rotation overwrites the nodes in place, so the distance check needs this copy.
        std::vector<TriNodePoint> before = nodes;
        Triangulation::RabatPolyDansXOY(7, nodes.data(), normal);

        SCOPED_TRACE(testing::Message() << normal.x << " " << normal.y << " " << normal.z);
        EXPECT_NEAR(nodes[0].x, 0, 1e-12);
        EXPECT_NEAR(nodes[0].y, 0, 1e-12);
        EXPECT_NEAR(nodes[0].z, normal.Length(), 1e-12);
        // Signed distance of the plane from the origin along the normal. Offsets along u and v add
        // nothing to it, so the six hexagon nodes must share it as their z.
        const double height = centre.Scalaire(unit);
        for (int i = 1; i < 7; ++i) {
            EXPECT_NEAR(nodes[i].z, height, 1e-12);
            // A rotation: distances between nodes are kept.
            int j = i % 6 + 1;
            // j runs round the hexagon, 1 to 2 and so on up to 6 back to 1, and skips node 0,
            // which is the tip of the normal.
            double d0 = std::hypot(before[i].x - before[j].x, std::hypot(before[i].y - before[j].y, before[i].z - before[j].z));
            double d1 = std::hypot(nodes[i].x - nodes[j].x, std::hypot(nodes[i].y - nodes[j].y, nodes[i].z - nodes[j].z));
            EXPECT_NEAR(d0, d1, 1e-12);
        }
    }
}
