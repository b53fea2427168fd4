// Normals, smoothing, the three outline styles and the widget highlight,
// on a small mesh: a flat square of two triangles and a third triangle
// standing upright on the square's right side.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "command_ids.h"
#include "test_scene.h"
#include "view_document.h"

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

// Smoothing checked against its definition, pair by pair: at each corner
// the triangle's own normal plus the normal of every other triangle at
// that vertex within the crease angle of it, normalised when any was
// added. The mesh has fans of coplanar triangles around shared vertices,
// folds and random faces, so that both coplanar groups and distinct
// normals meet at a vertex.
TEST(Smoothing, EveryCornerFollowsThePairwiseDefinition) {
    LayerList list;
    Layer* layer = list.AddLayer("mesh");
    uint32_t state = 12345;
    auto next = [&state](int n) {
        state = state * 1664525u + 1013904223u;
        return int((state >> 8) % uint32_t(n));
    };
    const int rim = 40;
    layer->AddVertex(0, 0, 0, 0);  // the hub of a fan, flat on one side, folded on the other
    for (int i = 0; i < rim; ++i) {
        float a = 6.2831853f * float(i) / rim;
        layer->AddVertex(std::cos(a), std::sin(a), i < rim / 2 ? 0.0f : 0.1f * float(i % 3), 0);
    }
    for (int i = 0; i < 30; ++i) layer->AddVertex(float(next(9)), float(next(9)), float(next(5)) * 0.5f, 0);
    for (int i = 0; i < rim; ++i) layer->AddTriangle(0, uint32_t(1 + i), uint32_t(1 + (i + 1) % rim), 7, 0);
    for (int i = 0; i < 120; ++i) {
        uint32_t a = uint32_t(next(rim + 31)), b = uint32_t(next(rim + 31)), c = uint32_t(next(rim + 31));
        if (a != b && b != c && a != c) layer->AddTriangle(a, b, c, 7, 0);
    }
    layer->hasGeometry = 1;
    layer->ComputeNormals(false);
    // A larger layer smoothed first: the lists this one reuses must hold
    // nothing of it.
    Layer* larger = list.AddLayer("larger");
    for (int i = 0; i < 400; ++i) larger->AddVertex(float(i % 20), float(i / 20), float(i % 7), 0);
    for (uint32_t i = 0; i + 21 < 400; ++i) larger->AddTriangle(i, i + 1, i + 21, 7, 0);
    larger->hasGeometry = 1;
    larger->ComputeNormals(false);
    larger->ComputeSmoothing(false);
    for (float crease : {0.0f, 0.3f, 0.8f, 1.6f, 3.2f}) {
        SCOPED_TRACE(crease);
        layer->creaseAngle = crease;
        layer->ComputeSmoothing(false);
        ASSERT_NE(layer->cornerNormals, nullptr);
        const float c = std::cos(crease);
        for (int t = 0; t < layer->triangleCount; ++t) {
            const MeshTriangle& own = layer->triangles[t];
            for (int corner = 0; corner < 3; ++corner) {
                const uint32_t v = own.VertexOf(corner);
                double sum[3] = {own.nx, own.ny, own.nz};
                int summed = 1;
                for (int u = 0; u < layer->triangleCount; ++u) {
                    const MeshTriangle& other = layer->triangles[u];
                    if (u == t) continue;
                    for (int k = 0; k < 3; ++k) {
                        if (other.VertexOf(k) != v) continue;
                        if (own.nx * other.nx + own.ny * other.ny + own.nz * other.nz < c) continue;
                        sum[0] += other.nx, sum[1] += other.ny, sum[2] += other.nz;
                        ++summed;
                    }
                }
                const double length = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
                const float* got = &layer->cornerNormals[t * 9 + corner * 3];
                for (int axis = 0; axis < 3; ++axis) {
                    const double want = summed > 1 && length > 0 ? sum[axis] / length : sum[axis];
                    ASSERT_NEAR(got[axis], want, 1e-5) << "triangle " << t << " corner " << corner;
                }
            }
        }
    }
}

// Wavy grids of several sizes, enough triangles in all for the list to
// spread its layers over threads.
void AddWavyLayers(LayerList& list) {
    for (int rows : {160, 90, 40, 2, 1}) {
        Layer* layer = list.AddLayer("wavy");
        const int columns = 120;
        for (int r = 0; r <= rows; ++r) {
            for (int c = 0; c <= columns; ++c) {
                layer->AddVertex(float(c), float(r), std::sin(float(c * rows) * 0.37f) + 0.2f * float(r % 5), 0);
            }
        }
        std::vector<MeshTriangle> triangles;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                const uint32_t a = uint32_t(r * (columns + 1) + c), b = a + uint32_t(columns + 1);
                for (const auto& corners : {std::array<uint32_t, 3>{a, a + 1, b}, {a + 1, b + 1, b}}) {
                    MeshTriangle t = {};
                    t.corner0 = corners[0], t.corner1 = corners[1], t.corner2 = corners[2];
                    triangles.push_back(t);
                }
            }
        }
        layer->AddTriangles(int(triangles.size()), triangles.data());
        layer->hasGeometry = 1;
        layer->creaseAngle = 0.2f * float(rows % 7);
    }
}

// The list's passes run its layers on several threads at once: the
// normals (inverted here) and the smoothed corners are those of each
// layer done alone, bit for bit.
TEST(Smoothing, ALargeListGivesWhatEachLayerGivesAlone) {
    ViewDocument document(64, 48);
    document.layers = new LayerList();
    document.inverseFaces = 1;
    AddWavyLayers(*document.layers);
    ASSERT_GT(document.layers->CountTriangles(), 65536);
    document.ComputeNormals();
    document.ComputeSmoothing(false);

    LayerList alone;
    AddWavyLayers(alone);
    for (int l = 0; l < alone.layerCount; ++l) {
        SCOPED_TRACE(l);
        Layer& want = *alone.layers[l];
        want.ComputeNormals(true);
        want.ComputeSmoothing(false);
        const Layer& got = *document.layers->layers[l];
        ASSERT_EQ(got.triangleCount, want.triangleCount);
        for (int t = 0; t < want.triangleCount; ++t) {
            ASSERT_EQ(std::memcmp(&got.triangles[t].nx, &want.triangles[t].nx, 3 * sizeof(float)), 0) << t;
        }
        if (want.triangleCount == 0) continue;
        ASSERT_NE(got.cornerNormals, nullptr);
        EXPECT_EQ(std::memcmp(got.cornerNormals, want.cornerNormals, size_t(want.triangleCount) * 9 * sizeof(float)),
                  0);
    }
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
