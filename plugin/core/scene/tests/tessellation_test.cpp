// Primitive entities turned into mesh records: point, edge and triangle
// counts at several precisions, and where the points land.
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "angles.h"
#include "entity.h"
#include "layer.h"
#include "layer_list.h"
#include "load_budget.h"
#include "mesh_builder.h"
#include "settings_fixture.h"

namespace {

struct Counts {
    int vertices, edges, triangles;
    bool operator==(const Counts&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Counts& c) {
    return out << c.vertices << " vertices, " << c.edges << " edges, " << c.triangles << " triangles";
}

Counts CountsOf(const Layer* layer) { return {layer->vertexCount, layer->edgeCount, layer->triangleCount}; }

class Tessellation : public SettingsTest {
public:
    // A fresh layer made at the given precision.
    Layer* LayerAt(int32_t precision) {
        SetPrecision(precision);
        return list.AddLayer("shapes");
    }

protected:
    LayerList list;
};

struct ConeCase {
    float radius1, radius2;
    bool filled, capped;
    // Expected counts as functions of the segment count n: a + b n.
    int v[2], e[2], t[2];
};

TEST_F(Tessellation, ConeCountsAtSeveralPrecisions) {
    const ConeCase cases[] = {
        {0, 1, true, true, {1, 1}, {0, 2}, {-2, 2}},  // apex and a capped base
        {1, 1, true, true, {0, 2}, {0, 3}, {-4, 4}},  // capped cylinder
        {1, 0, true, false, {1, 1}, {0, 2}, {0, 1}},  // apex at the far end, open
        {1, 2, false, true, {0, 2}, {0, 3}, {0, 0}},  // wire only
        {0, 0, true, true, {2, 0}, {1, 0}, {0, 0}},   // a line, never filled
    };
    for (int32_t precision : {0, 5, 10}) {
        const int n = SegmentsForPrecision(precision);
        for (const ConeCase& c : cases) {
            Layer* layer = LayerAt(precision);
            EntityCone cone;
            cone.radius1 = c.radius1;
            cone.radius2 = c.radius2;
            cone.centre2[2] = 3;
            cone.filled = c.filled;
            cone.capped = c.capped;
            layer->TessellateCone(&cone);
            Counts expected = {c.v[0] + c.v[1] * n, c.e[0] + c.e[1] * n, c.t[0] + c.t[1] * n};
            EXPECT_EQ(CountsOf(layer), expected)
                << "precision " << precision << ", radii " << c.radius1 << " " << c.radius2;
        }
    }
}

TEST_F(Tessellation, ConeApexIsPlacedLikeItsRing) {
    Layer* layer = LayerAt(5);
    EntityCone cone;
    cone.matrix[12] = 10;  // the placement moves the whole cone along x
    cone.radius1 = 0;
    cone.radius2 = 2;
    cone.centre2[2] = 4;
    cone.colour = 0x00FF00;
    cone.lineStyle = 0x1FFFE;
    cone.lineWeight = 25;
    layer->TessellateCone(&cone);
    const MeshVertex& apex = layer->vertices[0];
    EXPECT_FLOAT_EQ(apex.x, 10.0f);
    EXPECT_FLOAT_EQ(apex.z, 0.0f);
    const MeshVertex& first = layer->vertices[1];  // ring point at angle 0
    EXPECT_FLOAT_EQ(first.x, 12.0f);
    EXPECT_FLOAT_EQ(first.z, 4.0f);
    const MeshEdge& spoke = layer->edges[0];
    EXPECT_EQ(spoke.vertexA, 0u);
    EXPECT_EQ(spoke.colour, 0x00FF00u);
    EXPECT_EQ(spoke.lineStyle, 0xFFFE);  // low 16 bits
    EXPECT_EQ(spoke.edgeValue, 25u);
}

TEST_F(Tessellation, ArcsAndEllipses) {
    for (int32_t precision : {0, 5, 10}) {
        const int n = SegmentsForPrecision(precision);
        Layer* layer = LayerAt(precision);
        EntityArc ellipse;
        ellipse.primaryRadius = 2;
        ellipse.secondaryRadius = 1;
        ellipse.filled = true;
        layer->TessellateArc(&ellipse);
        EXPECT_EQ(CountsOf(layer), (Counts{n, n, n - 2})) << "precision " << precision;
    }
    Layer* layer = LayerAt(5);
    EntityArc quarter;
    quarter.primaryRadius = quarter.secondaryRadius = 1;
    quarter.startAngle = 1.0f;
    quarter.sweepAngle = HalfPi;  // just below five segments' worth
    quarter.filled = true;        // a partial arc is never filled
    layer->TessellateArc(&quarter);
    EXPECT_EQ(CountsOf(layer), (Counts{5, 4, 0}));
    const MeshVertex& last = layer->vertices[4];
    EXPECT_NEAR(last.x, std::cos(2.5707964), 1e-6);
    EXPECT_NEAR(last.y, std::sin(2.5707964), 1e-6);

    // A sweep worth a fraction of segments takes its whole ones: 20
    // segments a turn give 3.82 for 1.2 radians and 7.96 for 2.5.
    for (float sweep : {1.2f, -2.5f}) {
        Layer* arcs = LayerAt(5);
        EntityArc arc;
        arc.primaryRadius = arc.secondaryRadius = 1;
        arc.sweepAngle = sweep;
        arcs->TessellateArc(&arc);
        EXPECT_EQ(arcs->vertexCount, sweep > 0 ? 4 : 8) << sweep;
    }

    EntityArc tiny;  // few segments are raised to the minor count
    tiny.primaryRadius = tiny.secondaryRadius = 1;
    tiny.sweepAngle = 0.01f;
    layer->TessellateArc(&tiny);
    EXPECT_EQ(layer->vertexCount, 5 + 3);
}

TEST_F(Tessellation, CubesByFillAndCaps) {
    struct {
        bool filled, startCap, endCap;
        int triangles;
    } cases[] = {{false, true, true, 0}, {true, false, false, 8}, {true, true, false, 10}, {true, true, true, 12}};
    for (const auto& c : cases) {
        Layer* layer = LayerAt(5);
        EntityCube cube;
        cube.filled = c.filled;
        cube.startCap = c.startCap;
        cube.endCap = c.endCap;
        layer->TessellateCube(&cube);
        EXPECT_EQ(CountsOf(layer), (Counts{8, 12, c.triangles}));
    }
    Layer* layer = LayerAt(5);
    EntityCube cube;
    cube.matrix[0] = 2;    // stretched along x
    cube.matrix[14] = -1;  // and moved down
    layer->TessellateCube(&cube);
    EXPECT_EQ(layer->vertices[6].x, 2.0f);
    EXPECT_EQ(layer->vertices[6].z, 0.0f);
    EXPECT_EQ(layer->edges[11].lineStyle, 0xFFFF);
    EXPECT_EQ(layer->edges[11].width, 0.0f);
}

EntityProfil* Profile(int n, float y) {
    EntityProfil* profile = new EntityProfil(n);
    for (int k = 0; k < n; ++k) {
        profile->points[k][0] = float(k);
        profile->points[k][1] = y;
        profile->points[k][2] = 0;
    }
    return profile;
}

TEST_F(Tessellation, SolidsOfProjection) {
    struct {
        int nA, nB, extra;
        Counts expected;
    } cases[] = {{4, 5, 0, {9, 7, 0}}, {4, 4, 0, {8, 6, 6}}, {4, 4, 3, {11, 8, 6}}, {0, 4, 0, {4, 0, 0}}};
    for (const auto& c : cases) {
        Layer* layer = LayerAt(5);
        EntitySolid solid;
        solid.solidKind = 1;
        if (c.nA) solid.boundaryA.AddTail(Profile(c.nA, 0));
        solid.boundaryB.AddTail(Profile(c.nB, 1));
        if (c.extra) solid.boundaryC.AddTail(Profile(c.extra, 2));
        layer->TessellateSolid(&solid);
        EXPECT_EQ(CountsOf(layer), c.expected) << c.nA << " and " << c.nB << " points";
    }
    Layer* layer = LayerAt(5);
    EntitySolid other;
    other.solidKind = 2;
    layer->TessellateSolid(&other);
    EXPECT_EQ(CountsOf(layer), (Counts{0, 0, 0}));
}

// A solid turning full circles of the given radii about the z axis, the
// circles standing in the XZ plane at x = 5.
EntitySolid* TorusLike(std::initializer_list<float> radii) {
    EntitySolid* solid = new EntitySolid();
    solid->solidKind = 0;
    solid->filled = solid->startCap = solid->endCap = true;
    solid->sweep = new EntityArc();
    solid->sweep->primaryRadius = solid->sweep->secondaryRadius = 5;
    solid->sweep->matrix[12] = 7;  // the sweep's own placement does not tilt the axis
    for (float r : radii) {
        EntityArc* ring = new EntityArc();
        ring->primaryRadius = ring->secondaryRadius = r;
        // Ring plane XZ (row vectors: local y goes to z), centred at x = 5.
        ring->matrix[5] = 0, ring->matrix[6] = 1;
        ring->matrix[9] = 1, ring->matrix[10] = 0;
        ring->matrix[12] = 5;
        ring->colour = 0x0000FF;
        solid->boundaryA.AddTail(ring);
    }
    return solid;
}

TEST_F(Tessellation, SolidsOfRevolution) {
    for (int32_t precision : {0, 5}) {
        const int n = SegmentsForPrecision(precision);
        Layer* layer = LayerAt(precision);
        EntitySolid* solid = TorusLike({1});
        layer->TessellateSolid(solid);
        // n rings of n points; edges on the first and last ring; two caps
        // and n - 1 bands of 2n triangles.
        EXPECT_EQ(CountsOf(layer), (Counts{n * n, 2 * n, 2 * (n - 2) + (n - 1) * 2 * n}));
        // The axis is z through the origin: every point keeps its height
        // and its distance from the axis between 4 and 6.
        for (int i = 0; i < layer->vertexCount; ++i) {
            const MeshVertex& v = layer->vertices[i];
            float radial = std::hypot(v.x, v.y);
            EXPECT_TRUE(radial > 3.999f && radial < 6.001f) << "vertex " << i << " at " << radial;
        }
        delete solid;
    }
    Layer* layer = LayerAt(5);
    EntitySolid noSweep;
    layer->TessellateSolid(&noSweep);
    EXPECT_EQ(CountsOf(layer), (Counts{0, 0, 0}));
}

TEST_F(Tessellation, RevolutionJoinsEachArcToItsOwnPreviousRing) {
    Layer* layer = LayerAt(0);  // 5 segments
    EntitySolid* solid = TorusLike({1, 2});
    solid->startCap = solid->endCap = false;
    layer->TessellateSolid(solid);
    // Each step holds the small ring (5 points) then the large one (5).
    for (int t = 0; t < layer->triangleCount; ++t) {
        std::set<int> arcs;
        for (int c = 0; c < 3; ++c) arcs.insert(int(layer->triangles[t].VertexOf(c)) % 10 / 5);
        EXPECT_EQ(arcs.size(), 1u) << "triangle " << t << " spans two arcs";
    }
    EXPECT_EQ(layer->triangleCount, 2 * 4 * 2 * 5);
    delete solid;
}

// The three shapes a sweep angle drives: an arc, a revolution about a
// sweep of that angle, and a revolution of a ring of that angle; each
// tessellated into a fresh layer.
std::vector<Layer*> SweptShapes(Tessellation& test, float sweep) {
    std::vector<Layer*> layers;
    Layer* layer = test.LayerAt(10);
    EntityArc arc;
    arc.primaryRadius = arc.secondaryRadius = 1;
    arc.sweepAngle = sweep;
    layer->TessellateArc(&arc);
    layers.push_back(layer);

    layer = test.LayerAt(10);
    std::unique_ptr<EntitySolid> turned(TorusLike({1}));
    turned->sweep->sweepAngle = sweep;
    layer->TessellateSolid(turned.get());
    layers.push_back(layer);

    layer = test.LayerAt(10);
    std::unique_ptr<EntitySolid> ring(TorusLike({1}));
    static_cast<EntityArc*>(ring->boundaryA.GetAt(0))->sweepAngle = sweep;
    layer->TessellateSolid(ring.get());
    layers.push_back(layer);
    return layers;
}

// A sweep that is no number samples nothing: neither the arc nor a
// revolution about it, nor a revolution of such a ring, produces records.
TEST_F(Tessellation, SweepsThatAreNoNumberProduceNothing) {
    for (float sweep : {std::nanf(""), INFINITY, -INFINITY}) {
        for (Layer* layer : SweptShapes(*this, sweep)) EXPECT_EQ(CountsOf(layer), (Counts{0, 0, 0})) << sweep;
    }
}

// A sweep of more than a turn draws one turn in its direction: the same
// records, point for point, as a sweep of exactly one turn.
TEST_F(Tessellation, SweepsOfMoreThanATurnDrawOneTurn) {
    const float sweeps[] = {2 * Pi + 0.01f, 4 * Pi + 0.5f, -5 * Pi, 1.0e30f, -3.0e38f, 1.0e5f * 2.0f * Pi};
    for (float sweep : sweeps) {
        const std::vector<Layer*> shapes = SweptShapes(*this, sweep);
        const std::vector<Layer*> turns = SweptShapes(*this, sweep > 0 ? 2 * Pi : -2 * Pi);
        for (size_t k = 0; k < shapes.size(); ++k) {
            const Layer& a = *shapes[k];
            const Layer& b = *turns[k];
            ASSERT_GT(b.vertexCount, 0);
            ASSERT_EQ(CountsOf(&a), CountsOf(&b)) << "shape " << k << " sweeping " << sweep;
            for (int i = 0; i < a.vertexCount; ++i) {
                ASSERT_EQ(a.vertices[i].x, b.vertices[i].x);
                ASSERT_EQ(a.vertices[i].y, b.vertices[i].y);
                ASSERT_EQ(a.vertices[i].z, b.vertices[i].z);
            }
        }
    }
}

// A mesh whose room cannot be had adds nothing, and no exception leaves
// the builder; within a load, the load is refused.
TEST_F(Tessellation, MeshesWhoseRoomCannotBeHadAddNothing) {
    Layer* layer = LayerAt(5);
    const size_t beyond = std::vector<MeshVertex>().max_size() + 1;
    {
        MeshBuilder mesh(layer, beyond, 1, 1);
        EXPECT_FALSE(mesh.Ready());
        mesh.Flush();
    }
    EXPECT_EQ(CountsOf(layer), (Counts{0, 0, 0}));
    LoadBudget budget(1000);
    EXPECT_FALSE(MeshBuilder(layer, 100, 0, 0).Ready());  // 9600 bytes past the budget
    EXPECT_TRUE(budget.refused);
}

// A mesh is charged to the load budget for its records in the builder and
// in the layer; the builder's share comes back when it goes.
TEST_F(Tessellation, MeshesKeepTheLayersShareOfTheLoadBudget) {
    Layer* layer = LayerAt(5);
    LoadBudget budget(100000);
    {
        MeshBuilder mesh(layer, 100, 0, 0);
        ASSERT_TRUE(mesh.Ready());
        EXPECT_EQ(budget.remaining, 100000u - 2 * 100 * sizeof(MeshVertex));
    }
    EXPECT_EQ(budget.remaining, 100000u - 100 * sizeof(MeshVertex));
}

// The revolution counts its steps with 1/(2 pi) in double precision, the
// arc its points with 1/(2 pi) in single precision: a quarter turn at 20
// segments, worth just below five segments in single precision and just
// above in double, gives the arc 5 points and the revolution 6 steps.
TEST_F(Tessellation, RevolutionStepsAreCountedInDoublePrecision) {
    Layer* layer = LayerAt(5);
    ASSERT_EQ(SegmentsForPrecision(5), 20);
    EntitySolid* solid = TorusLike({1});
    solid->sweep->sweepAngle = HalfPi;
    solid->filled = false;
    layer->TessellateSolid(solid);
    EXPECT_EQ(layer->vertexCount, 6 * 20);
    delete solid;
}

TEST_F(Tessellation, CountingPassSizesTheArraysExactly) {
    EntityCone cone;
    cone.radius1 = cone.radius2 = 1;
    cone.filled = cone.capped = true;
    EntityCube cube;
    cube.filled = true;
    Layer* layer = LayerAt(5);
    list.BeginCounting();
    layer->TessellateCone(&cone);
    layer->TessellateCube(&cube);
    Counts counted = CountsOf(layer);
    list.EndCounting();
    layer->TessellateCone(&cone);
    layer->TessellateCube(&cube);
    EXPECT_EQ(CountsOf(layer), counted);
    EXPECT_EQ(layer->vertexCapacity, counted.vertices + 1);
    EXPECT_EQ(layer->triangleCapacity, counted.triangles + 1);
    // Cube indices continue after the cone's vertices.
    EXPECT_EQ(layer->edges[layer->edgeCount - 1].vertexB, uint32_t(40 + 7));
}

}  // namespace
