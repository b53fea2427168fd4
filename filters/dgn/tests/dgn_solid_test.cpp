// Cones, surfaces and solids of designs built in code: the tessellated
// counts against the segment counts, the node ids of the fills against the
// vertices sent, and the primitives handed to the host.
#include <gtest/gtest.h>

#include <cmath>

#include "dgn_builder.h"
#include "dgn_importer.h"
#include "entity.h"
#include "host_callback_entry.h"
#include "import_record.h"
#include "layer.h"
#include "layer_list.h"
#include "mesh_records.h"
#include "view_document.h"

namespace {

class DgnSolidTest : public ::testing::Test {
protected:
    void SetUp() override {
        document.layers = new LayerList();
        CallbackState().record = &record;
        settings.usePrimitives = false;
    }
    void TearDown() override { CallbackState().record = nullptr; }

    int32_t Import(const std::vector<Bytes>& elements) {
        delete document.layers;
        document.layers = new LayerList();
        const Bytes file = Design(elements, true);
        DgnImporter importer(&document, FilterHostEntry);
        importer.SetSettings(settings);
        const int32_t result = importer.RunOnData(file.data(), file.size());
        reason = importer.Reason();
        return result;
    }
    const Layer& First() { return *document.layers->layers[0]; }

    ViewDocument document;
    ImportRecord record;
    DgnImportSettings settings;
    std::string reason;
};

TEST_F(DgnSolidTest, TessellatesConesByTheirSegmentCounts) {
    // The segment count n follows the precision: 5 at 0, 20 at 5, 36 at 10
    // for an object as large as the design.
    const struct { int32_t precision, n; } precisions[] = {{0, 5}, {5, 20}, {10, 36}};
    for (const auto& p : precisions) {
        settings.precision = p.precision;
        const int n = p.n;
        const struct {
            Bytes cone;
            int vertices, edges, triangles;
        } cases[] = {
            // Two rings: each ring fill, and two triangles a segment between.
            {Cone({0, 0, 0}, 1000, {0, 0, 3000}, 500), 2 * (n + 1), 3 * n, 2 * (n - 2) + 2 * n},
            // An apex below a ring: generators from the apex and one cap.
            {Cone({0, 0, 0}, 0, {0, 0, 3000}, 1000), 1 + n + 1, 2 * n, n + (n - 2)},
            {Cone({0, 0, 0}, 1000, {0, 0, 3000}, 0), 1 + n + 1, 2 * n, n + (n - 2)},
            // A hole draws its edges only; two apexes make one edge.
            {Cone({0, 0, 0}, 1000, {0, 0, 3000}, 500, true), 2 * (n + 1), 3 * n, 0},
            {Cone({0, 0, 0}, 0, {0, 0, 3000}, 0), 2, 1, 0},
        };
        for (const auto& c : cases) {
            ASSERT_EQ(Import({c.cone}), 1) << reason;
            EXPECT_EQ(First().vertexCount, c.vertices) << p.precision;
            EXPECT_EQ(First().edgeCount, c.edges) << p.precision;
            EXPECT_EQ(First().triangleCount, c.triangles) << p.precision;
        }
    }
    // The first ring stands around the first centre, at its radius.
    settings.precision = 5;
    ASSERT_EQ(Import({Cone({0, 0, 0}, 1000, {0, 0, 3000}, 500)}), 1);
    EXPECT_NEAR(First().vertices[0].x, 1, 1e-5);
    EXPECT_NEAR(First().vertices[21].x, 0.5, 1e-5);
    EXPECT_NEAR(First().vertices[21].z, 3, 1e-5);
}

TEST_F(DgnSolidTest, SendsConesSurfacesAndSolidsAsPrimitivesWhenAsked) {
    settings.usePrimitives = true;
    const Bytes square =
        AsComponent(Element(6, 1, Points({0, 0, 0, 1000, 0, 0, 1000, 1000, 0, 0, 1000, 0, 0, 0, 0}, true, 3)));
    const Bytes top = AsComponent(
        Element(6, 1, Points({0, 0, 2000, 1000, 0, 2000, 1000, 1000, 2000, 0, 1000, 2000, 0, 0, 2000}, true, 3)));
    const Bytes rule = AsRule(Element(3, 1, Points({0, 0, 0, 0, 0, 2000}, false, 3)));
    const Bytes profile = AsComponent(Arc3(0, 90, 1000, {3000, 0, 0}));
    const Bytes turn = AsRule(Arc3(0, 360, 3000, {0, 0, 0}));
    const struct {
        Bytes element;
        int32_t type;
        bool startCap, endCap;
    } cases[] = {
        {Cone({0, 0, 0}, 1000, {0, 0, 3000}, 500), EntityTypeCone, false, false},
        // Two rectangles of a solid of projection: a box with both caps.
        {Surface(19, 0, 1, {square, rule, top}), EntityTypeCube, true, true},
        {Surface(18, 0, 1, {square, rule, top}), EntityTypeCube, false, false},
        // A surface of revolution of one piece carries both caps.
        {Surface(18, 8, 1, {profile, turn}), EntityTypeSolid, true, true},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Import({c.element}), 1) << reason;
        ASSERT_EQ(First().entities.GetCount(), 1);
        const auto* entity = static_cast<const Entity*>(First().entities.GetAt(0));
        EXPECT_EQ(entity->type, c.type);
        EXPECT_EQ(First().vertexCount, 0);
        if (c.type == EntityTypeCube) {
            const auto* cube = static_cast<const EntityCube*>(entity);
            EXPECT_EQ(cube->startCap, c.startCap);
            EXPECT_EQ(cube->endCap, c.endCap);
            // Its third row runs from the first rectangle to the second.
            EXPECT_FLOAT_EQ(cube->matrix[10], 2.0f);
        }
        if (c.type == EntityTypeSolid) {
            const auto* solid = static_cast<const EntitySolid*>(entity);
            EXPECT_EQ(solid->startCap, c.startCap);
            EXPECT_EQ(solid->endCap, c.endCap);
            EXPECT_EQ(solid->solidKind, 0);
            ASSERT_NE(solid->sweep, nullptr);
            EXPECT_FLOAT_EQ(solid->sweep->primaryRadius, 3.0f);
        }
    }
}

TEST_F(DgnSolidTest, TurnsAProfileAboutItsRuleAndExtrudesAlongItsRules) {
    // A profile of 3 points turned a full turn by a rule of sweep 360:
    // 20 segments, 21 copies.
    const Bytes profile = AsComponent(Element(4, 1, Points({3000, 0, 0, 4000, 0, 0, 4000, 0, 1000}, true, 3)));
    const Bytes fullTurn = AsRule(Arc3(90, 360, 3000, {0, 0, 0}));
    const Bytes quarter = AsRule(Arc3(0, 90, 3000, {0, 0, 0}));
    const Bytes rule = AsRule(Element(3, 1, Points({0, 0, 0, 0, 0, 2000}, false, 3)));
    const Bytes square =
        AsComponent(Element(6, 1, Points({0, 0, 0, 1000, 0, 0, 1000, 1000, 0, 0, 1000, 0, 0, 0, 0}, true, 3)));
    const Bytes top = AsComponent(
        Element(6, 1, Points({0, 0, 2000, 1000, 0, 2000, 1000, 1000, 2000, 0, 1000, 2000, 0, 0, 2000}, true, 3)));
    const struct {
        Bytes element;
        int copies;  // of the profile that the rule turns; 0 for a projection
        int triangles;
    } cases[] = {
        // Copies: 21 (full), 6 (a quarter of 20 + 1); each pair of copies
        // gives 2 triangles per profile segment. The profile sent again at
        // the end has 3 more vertices.
        {Surface(18, 8, 1, {profile, fullTurn}), 21, 20 * 2 * 2},
        {Surface(18, 8, 1, {profile, quarter}), 6, 5 * 2 * 2},
        // A solid adds its start and end caps (one triangle each).
        {Surface(19, 8, 1, {profile, quarter}), 6, 5 * 2 * 2 + 2},
        // A type the converters do not draw.
        {Surface(18, 7, 1, {profile, quarter}), -1, 0},
        // Two squares and a rule: the band around between them.
        {Surface(18, 0, 1, {square, rule, top}), 0, 8},
        {Surface(19, 0, 1, {square, rule, top}), 0, 8 + 2 + 2},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Import({c.element}), 1) << reason;
        if (c.copies < 0) {
            EXPECT_EQ(document.layers->layerCount == 0 || First().vertexCount == 0, true);
            continue;
        }
        const Layer& layer = First();
        EXPECT_EQ(layer.triangleCount, c.triangles) << c.copies;
        if (c.copies > 0) {
            // The rule's 2 or more points, the copies, the profile again.
            EXPECT_EQ(layer.vertexCount - 3, c.copies * 3 + (c.copies == 21 ? 21 : 6)) << c.copies;
        }
        // Every triangle's corners are vertices sent for this element and
        // make a real triangle: no id points at a point the fill dropped.
        for (int t = 0; t < layer.triangleCount; ++t) {
            const MeshTriangle& tri = layer.triangles[t];
            const uint32_t corners[3] = {tri.corner0, tri.corner1, tri.corner2};
            for (uint32_t k : corners) ASSERT_LT(k, uint32_t(layer.vertexCount));
            const MeshVertex& a = layer.vertices[corners[0]];
            const MeshVertex& b = layer.vertices[corners[1]];
            const MeshVertex& d = layer.vertices[corners[2]];
            const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
            const double vx = d.x - a.x, vy = d.y - a.y, vz = d.z - a.z;
            const double area = std::hypot(uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx);
            EXPECT_GT(area, 1e-6) << c.copies << " triangle " << t;
        }
    }
    // The first copy of a turn is the profile where it stands, whatever
    // angle the rule starts at.
    ASSERT_EQ(Import({Surface(18, 8, 1, {profile, fullTurn})}), 1);
    const Layer& layer = First();
    // The rule's points come first (21), then the copies.
    EXPECT_NEAR(layer.vertices[21].x, 3, 1e-5);
    EXPECT_NEAR(layer.vertices[21].y, 0, 1e-5);
}

// A line of a three-dimensional design, from p to q (UORs).
Bytes Line3(int x0, int y0, int z0, int x1, int y1, int z1) {
    return Element(3, 1, Points({x0, y0, z0, x1, y1, z1}, false, 3));
}

TEST_F(DgnSolidTest, BoundariesOfLinesKeepEveryLineAsPrimitives) {
    // A unit square at the heights 0 and 2, one line a side, and the four
    // rules that join their corners.
    settings.usePrimitives = true;
    const int corner[4][2] = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
    std::vector<Bytes> bottom, rules, top;
    for (int i = 0; i < 4; ++i) {
        const int* p = corner[i];
        const int* q = corner[(i + 1) % 4];
        bottom.push_back(AsComponent(Line3(p[0], p[1], 0, q[0], q[1], 0)));
        rules.push_back(AsRule(Line3(p[0], p[1], 0, p[0], p[1], 2000)));
        top.push_back(AsComponent(Line3(p[0], p[1], 2000, q[0], q[1], 2000)));
    }
    std::vector<Bytes> box = bottom;
    box.insert(box.end(), rules.begin(), rules.end());
    box.insert(box.end(), top.begin(), top.end());
    const struct {
        Bytes element;
        int startPoints, endPoints, rules;  // of the one solid; -1 for none
        int vertices, edges;                // drawn by the filter itself
    } cases[] = {
        // A box whose boundaries are four lines each: one solid between
        // the whole bottom and the whole top.
        {Surface(19, 0, 4, box), 8, 8, 4, 0, 0},
        // A ruled surface between two lines: both lines are its profiles.
        {Surface(18, 4, 1, {bottom[0], rules[0], rules[1], top[0]}), 2, 2, 2, 0, 0},
        // A boundary with nothing to project it along is its outline.
        {Surface(19, 0, 4, bottom), -1, -1, -1, 8, 7},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Import({c.element}), 1) << reason;
        const Layer& layer = First();
        EXPECT_EQ(layer.vertexCount, c.vertices) << c.startPoints;
        EXPECT_EQ(layer.edgeCount, c.edges) << c.startPoints;
        if (c.startPoints < 0) {
            EXPECT_EQ(layer.entities.GetCount(), 0);
            continue;
        }
        EXPECT_EQ(layer.entities.GetCount(), 1) << c.startPoints;
        if (layer.entities.GetCount() < 1) continue;
        const auto* solid = static_cast<const EntitySolid*>(layer.entities.GetAt(0));
        ASSERT_EQ(solid->type, EntityTypeSolid);
        EXPECT_EQ(solid->solidKind, 1);
        const auto points = [](const OCObjectList& list) {
            if (list.GetCount() != 1) return -1;
            const auto* profil = static_cast<const Entity*>(list.GetAt(0));
            return profil->type == EntityTypeProfil ? static_cast<const EntityProfil*>(profil)->nPoints : -1;
        };
        EXPECT_EQ(points(solid->boundaryA), c.startPoints);
        EXPECT_EQ(points(solid->boundaryB), c.endPoints);
        EXPECT_EQ(solid->boundaryC.GetCount(), c.rules);
    }
}

}  // namespace
