// Vector, plane and box helpers, and the projection of single points.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "angles.h"
#include "bounding_box.h"
#include "test_scene.h"
#include "vector_math.h"
#include "view_projection.h"

namespace {

// Reads three floats in a row, so callers can pass the address of nx or x only while the y and z
// fields follow it directly. A tolerance of 0 demands exact equality.
void ExpectNear3(const float* actual, float x, float y, float z, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual[0], x, tolerance);
    EXPECT_NEAR(actual[1], y, tolerance);
    EXPECT_NEAR(actual[2], z, tolerance);
}

// A zero vector has no direction, and dividing by its length would give NaN; it must come back
// exactly zero. The other has length 5, hence 0.6 and 0.8.
TEST(VectorHelpers, NormalizeKeepsZeroAndScalesOthers) {
    float zero[3] = {0, 0, 0}, v[3] = {3, 0, 4};
    Normalize3(zero);
    Normalize3(v);
    ExpectNear3(zero, 0, 0, 0, 0);
    ExpectNear3(v, 0.6f, 0, 0.8f);
}

// Cross3 must finish reading before it writes. Storing the first component straight into a would
// turn a[0] from 1 to 0, and the z component, a[0] * b[1] - a[1] * b[0], would then come out 0
// instead of 1.
TEST(VectorHelpers, CrossMayWriteIntoAnArgument) {
    float a[3] = {1, 0, 0}, b[3] = {0, 1, 0};
    Cross3(a, a, b);
    ExpectNear3(a, 0, 0, 1, 0);
}

// The points run counter-clockwise seen from +z, so the normal is +z and points on that side have
// positive distances. Flipping the plane changes the sign of the distance but not its size.
TEST(PlaneHelpers, PlaneFromCounterClockwisePointsFacesThem) {
    const float p1[3] = {0, 0, 0}, p2[3] = {1, 0, 0}, p3[3] = {0, 1, 0}, above[3] = {0, 0, 5};
    float plane[4];
    PlaneFromPoints(plane, p1, p2, p3);
    ExpectNear3(plane, 0, 0, 1);
    EXPECT_FLOAT_EQ(plane[3], 0.0f);
    EXPECT_FLOAT_EQ(PlaneDistance(plane, above), 5.0f);
    FlipPlane(plane);
    EXPECT_FLOAT_EQ(PlaneDistance(plane, above), -5.0f);
}

// Planes that miss the origin: d = -n.p1 places them, and every one of the
// three points lies on the plane.
TEST(PlaneHelpers, PlaneFromPointsAwayFromTheOrigin) {
    const float r = 0.57735026f;  // 1 / sqrt(3)
    struct Case {
        const char* name;
        float p[3][3];
        float plane[4];
    } cases[] = {
        {"z = 3", {{0, 0, 3}, {1, 0, 3}, {0, 1, 3}}, {0, 0, 1, -3}},
        {"x = -2 facing -x", {{-2, 0, 0}, {-2, 0, 1}, {-2, 1, 0}}, {-1, 0, 0, -2}},
        {"x + y + z = 1", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {r, r, r, -r}},
    };
    // In the second case the edges from p1 are (0, 0, 1) and (0, 1, 0). Their cross product is
    // (-1, 0, 0), and d = -(-1 * -2) = -2.
    for (const Case& c : cases) {
        float plane[4];
        PlaneFromPoints(plane, c.p[0], c.p[1], c.p[2]);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(plane[i], c.plane[i], 1e-6f) << c.name << " " << i;
        for (const auto& p : c.p) EXPECT_NEAR(PlaneDistance(plane, p), 0.0f, 1e-6f) << c.name;
    }
}

// A box is stored as min and max pairs for x, y and z. One point sets both ends of each pair, so
// the box stops being empty although its sides and diagonal are still 0; emptiness cannot be
// judged by size.
TEST(BoxHelpers, EmptyBoxTakesItsFirstPoint) {
    float box[6];
    BoundingBox::Reset(box);
    EXPECT_TRUE(BoundingBox::IsEmpty(box));
    const float p[3] = {1, 2, 3};
    BoundingBox::AddPoint(box, p);
    const float expected[6] = {1, 1, 2, 2, 3, 3};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(box[i], expected[i]);
    EXPECT_EQ(BoundingBox::LargestSide(box), 0.0f);
    EXPECT_EQ(BoundingBox::Diagonal(box), 0.0f);
}

// The sides are 4, 1 and 2, so the diagonal is sqrt(16 + 1 + 4).
TEST(BoxHelpers, SideCentreAndDiagonal) {
    const float box[6] = {0, 4, 0, 1, 0, 2};
    float centre[3];
    BoundingBox::Centre(box, centre);
    ExpectNear3(centre, 2, 0.5f, 1, 0);
    EXPECT_EQ(BoundingBox::LargestSide(box), 4.0f);
    EXPECT_NEAR(BoundingBox::Diagonal(box), std::sqrt(21.0f), 1e-6f);
}

// The first flag of ComputeTriangleNormal negates the normal, the second takes the corners from
// camera space instead of model space.
TEST(TriangleNormal, ModelAndCameraSpaceWithNegation) {
    LayerList list;
    Layer* layer = AddSquare(list);
    MeshTriangle* t = &layer->triangles[0];
    ComputeTriangleNormal(t, layer, false, false);
    ExpectNear3(&t->nx, 0, 0, 1);
    ComputeTriangleNormal(t, layer, true, false);
    ExpectNear3(&t->nx, 0, 0, -1);
    // Camera space from viewX, viewY, depth: a face seen head-on points
    // along the depth axis.
    for (int i = 0; i < layer->vertexCount; ++i) {
        // Copying x and y keeps the winding of the square, and one shared depth makes it face the
        // viewer squarely, so the expected normal keeps its sign.
        MeshVertex& v = layer->vertices[i];
        v.viewX = v.x;
        v.viewY = v.y;
        v.depth = 7.0f;
    }
    ComputeTriangleNormal(t, layer, false, true);
    ExpectNear3(&t->nx, 0, 0, 1);
}

// A corner holds its vertex index together with the edge flag. The flag has to be masked off
// before the index is used, or the lookup would go to a wrong vertex.
TEST(TriangleNormal, IgnoresOutlineEdgeBits) {
    LayerList list;
    Layer* layer = AddSquare(list);
    MeshTriangle* t = &layer->triangles[1];
    t->corner0 |= CornerEdgeHidden;
    t->corner2 |= CornerEdgeHidden;
    ComputeTriangleNormal(t, layer, false, false);
    ExpectNear3(&t->nx, 0, 0, 1);
}

// Camera-space and screen-space round trips for both projections.
class ProjectionRoundTrip : public ::testing::TestWithParam<bool> {};

// The last argument of ProjectVertex asks for the camera-space step first; with false it uses the
// viewX, viewY and depth already in the vertex. The target must land on the buffer's centre plus
// the pan, 320 + 12 and 240 - 7, in both projections.
TEST_P(ProjectionRoundTrip, TargetProjectsToTheCentreAndBack) {
    const float eye[3] = {4, -6, 5}, target[3] = {1, 2, 0.5f};
    ViewCamera camera = MakeCamera(eye, target, 300.0f, 640, 480, GetParam());
    camera.panX = 12;
    camera.panY = -7;
    MeshVertex v = camera.target;
    ProjectVertex(v, camera, true);
    EXPECT_NEAR(v.screenX, 320 + 12, 1e-3f);
    EXPECT_NEAR(v.screenY, 240 - 7, 1e-3f);
    EXPECT_NEAR(v.depth, camera.distance, 1e-4f);

    // All three points lie in front of the eye, which perspective needs because it divides by the
    // depth.
    const float points[3][3] = {{0, 0, 0}, {3, -1, 2}, {-2, 5, 1}};
    for (const auto& p : points) {
        MeshVertex w = {};
        SetPosition(w, p);
        camera.ToCameraSpace(w);
        MeshVertex back = w;
        // Clearing the position proves that UnprojectVertex rebuilds it from the camera-space
        // fields alone.
        back.x = back.y = back.z = 0;
        UnprojectVertex(back, camera, true);
        ExpectNear3(&back.x, p[0], p[1], p[2], 1e-4f);
        // From the screen, the point at the same depth comes back.
        ProjectVertex(w, camera, false);
        MeshVertex fromScreen = w;
        // A screen position fixes only a sight line, so the depth has to be supplied to pick the
        // point on it.
        UnprojectAtDepth(fromScreen, camera, w.depth);
        ExpectNear3(&fromScreen.x, p[0], p[1], p[2], 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(ParallelAndPerspective, ProjectionRoundTrip, ::testing::Bool());

// The offset from the centre is focal * x / depth: 100 * 1 / 10 = 10 and 100 * 1 / 5 = 20. In
// parallel projection the vertex's own depth drops out, so both land on the same x.
TEST(Projection, PerspectiveHalfDepthDoublesTheOffset) {
    TestDocument scene;
    ViewCamera& camera = scene.document.camera;  // eye (0,-10,0), focal 100
    MeshVertex far = {}, near = {};
    far.x = 1;                // depth 10
    near.x = 1, near.y = -5;  // depth 5
    ProjectVertex(far, camera, true);
    ProjectVertex(near, camera, true);
    EXPECT_NEAR(far.screenX - 100, 10, 1e-4f);
    EXPECT_NEAR(near.screenX - 100, 20, 1e-4f);
    camera.parallel = 1;
    ProjectVertex(far, camera, true);
    ProjectVertex(near, camera, true);
    EXPECT_NEAR(far.screenX, near.screenX, 1e-4f);
}

// With false, UnprojectVertex starts from the screen position and assumes the target's depth. The
// vertex has depth 5 and the target 10, so its offsets double from (2, 1) to (4, 2).
TEST(Projection, UnprojectFromScreenLandsOnTheTargetPlane) {
    TestDocument scene;
    const ViewCamera& camera = scene.document.camera;
    MeshVertex v = {};
    v.x = 2, v.y = -5, v.z = 1;  // halfway to the eye
    ProjectVertex(v, camera, true);
    UnprojectVertex(v, camera, false);
    // Same sight line, on the plane y = 0 through the target.
    ExpectNear3(&v.x, 4, 0, 2, 1e-4f);
}

// The axis runs from p to q and the angle is in radians; swapping p and q reverses the turn.
struct AxisTurn {
    float p[3], q[3], point[3], angle, expected[3];
};

class RotateAboutAxis : public ::testing::TestWithParam<AxisTurn> {};

TEST_P(RotateAboutAxis, TurnsRightHanded) {
    const AxisTurn& c = GetParam();
    // The rotation works in place and the parameter is constant, so it needs a copy.
    float point[3] = {c.point[0], c.point[1], c.point[2]};
    RotatePointAboutAxis(point, c.p, c.q, c.angle);
    ExpectNear3(point, c.expected[0], c.expected[1], c.expected[2]);
}

// The axis of length 2 shows that its length must not affect the turn. A point on the axis stays
// put, and when p equals q there is no direction, so the point comes back unchanged.
INSTANTIATE_TEST_SUITE_P(Axes, RotateAboutAxis,
                         ::testing::Values(AxisTurn{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, HalfPi, {0, 1, 0}},
                                           AxisTurn{{0, 0, 1}, {0, 0, 0}, {1, 0, 0}, HalfPi, {0, -1, 0}},
                                           AxisTurn{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, HalfPi, {0, 0, 1}},
                                           AxisTurn{{0, 0, 0}, {0, 2, 0}, {0, 0, 1}, HalfPi, {1, 0, 0}},
                                           AxisTurn{{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, 1.0f, {3, 3, 3}},
                                           AxisTurn{{5, 5, 5}, {5, 5, 5}, {1, 2, 3}, 1.0f, {1, 2, 3}},
                                           // A third of a turn about the diagonal cycles the axes.
                                           AxisTurn{{0, 0, 0}, {1, 1, 1}, {1, 0, 0}, 2 * Pi / 3, {0, 1, 0}},
                                           // An axis in the XY plane through an offset point.
                                           AxisTurn{{1, 0, 0}, {2, 1, 0}, {1, 0, 1}, Pi, {1, 0, -1}}));

// The slanted line climbs from z = -1 to z = 3 and meets z = 0 a quarter of the way along, at (2 /
// 4, 4 / 4, 0).
TEST(Projection, LineMeetsPlane) {
    const float plane[4] = {0, 0, 1, 0}, p[3] = {0, 0, -1}, q[3] = {0, 0, 1};
    const float slanted[3] = {2, 4, 3};
    float r[3];
    IntersectLinePlane(r, plane, p, q);
    ExpectNear3(r, 0, 0, 0, 0);
    IntersectLinePlane(r, plane, p, slanted);
    ExpectNear3(r, 0.5f, 1, 0);
    // A line parallel to the plane gives its first point.
    const float side[3] = {5, 0, -1};
    // Both ends are equally far from the plane, so the divisor for the crossing would be 0; the
    // first point is returned instead.
    IntersectLinePlane(r, plane, p, side);
    ExpectNear3(r, 0, 0, -1, 0);
}

TEST(Projection, TransformFromOriginalRestoresAndApplies) {
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // A quarter turn about Z (row vectors) and a move by (10, 20, 30).
    const float turn[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1};
    MeshVertex v = {};
    v.origX = 1, v.origY = 2, v.origZ = 3;
    // These values must vanish: TransformVertexFromOriginal reads the original position and
    // overwrites the current one.
    v.x = v.y = v.z = 99;
    TransformVertexFromOriginal(v, identity);
    ExpectNear3(&v.x, 1, 2, 3, 0);
    // TransformVertex continues from the current position. The turn takes (1, 2, 3) to (-2, 1, 3),
    // and the last row then adds the move, giving (8, 21, 33).
    TransformVertex(v, turn);
    ExpectNear3(&v.x, 8, 21, 33, 0);
}

}  // namespace
