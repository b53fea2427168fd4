// Normals, smoothing, the three outline styles and the widget highlight,
// on a small mesh: a flat square of two triangles and a third triangle
// standing upright on the square's right side.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "command_ids.h"
#include "test_scene.h"

namespace {

struct FoldedMesh : ::testing::Test {
    LayerList list;
    Layer* layer = nullptr;

    void SetUp() override {
        layer = list.AddLayer("folded");
        const float points[5][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 0.5f, 1}};
        for (const auto& p : points) layer->AddVertex(p[0], p[1], p[2], 0);
        MeshTriangle t[3] = {};
        const uint32_t corners[3][3] = {{0, 1, 2}, {0, 2, 3}, {1, 4, 2}};
        for (int i = 0; i < 3; ++i) {
            t[i].corner0 = corners[i][0];
            t[i].corner1 = corners[i][1];
            t[i].corner2 = corners[i][2];
        }
        layer->AddTriangles(3, t);
        // Stored edges: (2, 1) high-first; no diagonal, nothing on the fold.
        const uint32_t edges[4][2] = {{0, 1}, {2, 1}, {2, 3}, {0, 3}};
        for (const auto& e : edges) layer->AddEdge(e[0], e[1], 0, 0xFFFF, 0, 1.0f);
        layer->hasGeometry = 1;
        layer->ComputeNormals(false);
    }

    // Which slots of triangle t have their edge hidden.
    std::vector<int> Hidden(int t) const {
        std::vector<int> bits;
        for (int i = 0; i < 3; ++i) bits.push_back((layer->triangles[t].Corner(i) & CornerEdgeHidden) ? 1 : 0);
        return bits;
    }
};

using Bits = std::vector<int>;

TEST_F(FoldedMesh, NormalsFaceOutwardOrInverted) {
    EXPECT_FLOAT_EQ(layer->triangles[0].nz, 1.0f);
    EXPECT_FLOAT_EQ(layer->triangles[2].nx, -1.0f);
    layer->ComputeNormals(true);
    EXPECT_FLOAT_EQ(layer->triangles[0].nz, -1.0f);
}

TEST_F(FoldedMesh, OutlineStylesMarkTheHiddenEdges) {
    layer->SetOutlineStyle(CmdOutlineOptimised);
    // Shown: edges stored low-first only.
    EXPECT_EQ(Hidden(0), (Bits{0, 1, 1}));
    EXPECT_EQ(Hidden(1), (Bits{1, 0, 0}));
    EXPECT_EQ(Hidden(2), (Bits{1, 1, 1}));
    // The corner indices themselves are untouched.
    EXPECT_EQ(layer->triangles[1].VertexOf(0), 0u);

    layer->SetOutlineStyle(CmdOutlineRealistic);
    // Hidden: the diagonal between the coplanar faces; the fold and the
    // borders stay.
    EXPECT_EQ(Hidden(0), (Bits{0, 0, 1}));
    EXPECT_EQ(Hidden(1), (Bits{1, 0, 0}));
    EXPECT_EQ(Hidden(2), (Bits{0, 0, 0}));
    // Normals can be taken again while the edge bits are set.
    layer->ComputeNormals(false);
    EXPECT_FLOAT_EQ(layer->triangles[1].nz, 1.0f);

    layer->creaseAngle = 1.6f;  // past a right angle the fold is smooth too
    layer->SetOutlineStyle(CmdOutlineRealistic);
    EXPECT_EQ(Hidden(0), (Bits{0, 1, 1}));
    EXPECT_EQ(Hidden(2), (Bits{0, 0, 1}));

    layer->SetOutlineStyle(1099);  // unknown styles change nothing
    EXPECT_EQ(Hidden(0), (Bits{0, 1, 1}));
    layer->SetOutlineStyle(CmdOutlineStandard);
    for (int t = 0; t < 3; ++t) EXPECT_EQ(Hidden(t), (Bits{0, 0, 0}));
}

// Faces meeting exactly at the crease angle count as smooth: with a crease
// angle of 0 the diagonal between the two coplanar faces (cosine exactly 1)
// is still hidden.
TEST_F(FoldedMesh, RealisticHidesAnEdgeExactlyAtTheCreaseAngle) {
    layer->creaseAngle = 0.0f;
    layer->SetOutlineStyle(CmdOutlineRealistic);
    EXPECT_EQ(Hidden(0), (Bits{0, 0, 1}));
    EXPECT_EQ(Hidden(1), (Bits{1, 0, 0}));
    EXPECT_EQ(Hidden(2), (Bits{0, 0, 0}));
}

TEST_F(FoldedMesh, OptimisedWithoutEdgesHidesEverything) {
    layer->edgeCount = 0;
    layer->SetOutlineStyle(CmdOutlineOptimised);
    for (int t = 0; t < 3; ++t) EXPECT_EQ(Hidden(t), (Bits{1, 1, 1}));
}

void ExpectCorner(const Layer* layer, int t, int corner, float x, float y, float z) {
    const float* n = &layer->cornerNormals[t * 9 + corner * 3];
    EXPECT_NEAR(n[0], x, 1e-5f) << "triangle " << t << " corner " << corner;
    EXPECT_NEAR(n[1], y, 1e-5f);
    EXPECT_NEAR(n[2], z, 1e-5f);
}

TEST_F(FoldedMesh, SmoothingAveragesFacesWithinTheCreaseAngle) {
    layer->SetOutlineStyle(CmdOutlineRealistic);  // edge bits do not disturb it
    layer->ComputeSmoothing(false);
    ASSERT_NE(layer->cornerNormals, nullptr);
    ExpectCorner(layer, 0, 0, 0, 0, 1);  // with the coplanar neighbour
    ExpectCorner(layer, 0, 1, 0, 0, 1);  // the fold is too sharp
    ExpectCorner(layer, 2, 0, -1, 0, 0);
    layer->creaseAngle = 1.6f;
    layer->ComputeSmoothing(false);
    ExpectCorner(layer, 0, 1, -0.70710677f, 0, 0.70710677f);
    ExpectCorner(layer, 2, 2, -0.4472136f, 0, 0.8944272f);  // vertex 2 joins three faces
    layer->ComputeSmoothing(true);
    ExpectCorner(layer, 2, 2, -1, 0, 0);
    ExpectCorner(layer, 1, 1, 0, 0, 1);
}

TEST(Smoothing, LayerWithoutTrianglesHasNoCornerNormals) {
    LayerList list;
    Layer* layer = list.AddLayer("points");
    layer->AddVertex(0, 0, 0, 1);
    layer->hasGeometry = 1;
    layer->ComputeSmoothing(false);
    EXPECT_EQ(layer->cornerNormals, nullptr);
}

TEST(Highlight, ColoursThePartsOfTheHouse) {
    LayerList list;
    Layer* house = list.AddLayer("house");
    MeshTriangle t[16] = {};
    for (auto& triangle : t) triangle.colour = 0x777777;
    house->AddTriangles(16, t);
    house->hasGeometry = 1;
    house->SetHighlight(5, true);
    for (int i = 0; i < 16; ++i) {
        uint32_t expected = (i == 6 || i == 15) ? 0xB1FFA0 : (i == 5 || i == 14) ? 0x26D900 : 0x777777;
        EXPECT_EQ(house->triangles[i].colour, expected) << "triangle " << i;
    }
    house->SetHighlight(-1, false);
    const uint32_t off[16] = {0x0300E4, 0x883B2D, 0x232380, 0xFF494F, 0x2C7616, 0x2C7616, 0x26D900, 0xFF494F,
                              0x883B2D, 0x0300E4, 0x883B2D, 0x232380, 0xFF494F, 0x2C7616, 0x2C7616, 0x26D900};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(house->triangles[i].colour, off[i]) << "triangle " << i;

    // A smaller layer keeps to its own triangles.
    Layer* small = list.AddLayer("small");
    small->AddTriangles(3, t);
    small->hasGeometry = 1;
    small->SetHighlight(-1, true);
    EXPECT_EQ(small->triangles[2].colour, 0x0300E4u);
}

}  // namespace
