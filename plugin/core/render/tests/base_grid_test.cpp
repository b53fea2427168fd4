// The base layer under a frame: its cells, colours and place for any cell
// count, the lines of the wireframe grid, and that taking it away never
// takes a scene layer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <utility>

#include "base_grid.h"
#include "scheme_colours.h"
#include "test_scene.h"

namespace {

// A scene from (0, 0, 0) to (2, 1, 0.5): the largest side is 2, so the base
// reaches 4 from (1, 0.5) on every side, at z = -0.0005.
struct BaseScene : ::testing::Test {
    TestDocument scene{200, 100};
    uint32_t minor = 0, major = 0;
    const float cx = 1.0f, cy = 0.5f, half = 4.0f, z = -0.0005f;

    void SetUp() override {
        scene.AddLayer("scene", {{0, 0, 0}, {2, 1, 0.5f}});
        scene.list.UpdateBounds();
        GetSchemeColours(nullptr, &minor, &major);
    }

    // Vertex (i, j) of a grid of n cells a side lies at this corner.
    void ExpectCorner(const Layer* base, int32_t n, int32_t i, int32_t j, float cell) {
        const MeshVertex& v = base->vertices[(n + 1) * j + i];
        EXPECT_NEAR(v.x, cx - half + float(i) * cell, 1e-5f) << i << ", " << j;
        EXPECT_NEAR(v.y, cy - half + float(j) * cell, 1e-5f) << i << ", " << j;
        EXPECT_FLOAT_EQ(v.z, z);
    }
};

enum Pattern { Plain, Checkerboard, Stripes };

TEST_F(BaseScene, SolidCellsFollowTheCellCountAndType) {
    struct Case {
        uint32_t cells, type;
        int32_t n;   // cells a side after the count is held in range
        float cell;  // half size over the halved count
        Pattern pattern;
    } cases[] = {
        {10, BaseTypeCheckered, 10, 0.8f, Checkerboard},
        {5, BaseTypeCheckered, 5, 2.0f, Stripes},  // 5 / 2 = 2: the grid runs past the far side
        {10, BaseTypePlain, 10, 0.8f, Plain},
        {0, BaseTypeCheckered, 2, 4.0f, Checkerboard},  // no halved count of 0
        {1, BaseTypeCheckered, 2, 4.0f, Checkerboard},
        {0xFFFFFFFF, BaseTypeCheckered, 256, 4.0f / 128.0f, Checkerboard},  // a damaged file's count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cells " << c.cells);
        scene.document.baseCells = c.cells;
        scene.document.baseType = c.type;
        Layer* base = BuildBaseGrid(&scene.document);
        ASSERT_EQ(scene.list.layerCount, 2);
        ASSERT_EQ(base, scene.list.layers[1]);
        EXPECT_STREQ(base->name, BaseLayerName);
        EXPECT_EQ(base->ignoreSection, 1);
        EXPECT_EQ(base->hasGeometry, 1);
        ASSERT_EQ(base->vertexCount, (c.n + 1) * (c.n + 1));
        ASSERT_EQ(base->triangleCount, 2 * c.n * c.n);
        EXPECT_NE(base->cornerNormals, nullptr);
        ExpectCorner(base, c.n, 0, 0, c.cell);
        ExpectCorner(base, c.n, c.n, c.n, c.cell);
        ExpectCorner(base, c.n, c.n / 2, 1, c.cell);
        for (int32_t j = 0; j < c.n; ++j) {
            for (int32_t i = 0; i < c.n; ++i) {
                bool odd = c.pattern == Checkerboard ? (i + j) % 2 == 1 : c.pattern == Stripes && i % 2 == 1;
                for (int t = 0; t < 2; ++t) {
                    const MeshTriangle& tri = base->triangles[2 * (j * c.n + i) + t];
                    ASSERT_EQ(tri.colour, odd ? major : minor) << i << ", " << j;
                    // Facing down, as a falling light meets it: the base is
                    // never in its own shadow.
                    ASSERT_FLOAT_EQ(tri.nz, -1.0f) << i << ", " << j;
                }
            }
        }
        EXPECT_EQ(RemoveBaseGrid(&scene.document), 1);
        EXPECT_EQ(scene.list.layerCount, 1);
    }
}

TEST_F(BaseScene, WireframeGridIsTenByTenWhateverTheCellCount) {
    scene.document.baseCells = 3;
    scene.document.baseType = BaseTypeCheckered;
    Layer* base = BuildWireframeBaseGrid(&scene.document);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->ignoreSection, 1);
    ASSERT_EQ(base->vertexCount, 121);
    ASSERT_EQ(base->edgeCount, 220);
    EXPECT_EQ(base->triangleCount, 0);
    ExpectCorner(base, 10, 10, 10, 0.8f);
    // Every edge joins two neighbouring corners, and no two edges are the
    // same: the 220 edges are exactly the 2 x 11 x 10 unit steps of the grid.
    std::set<std::pair<uint32_t, uint32_t>> seen;
    for (int k = 0; k < base->edgeCount; ++k) {
        const MeshEdge& e = base->edges[k];
        int32_t a = int32_t(e.vertexA), b = int32_t(e.vertexB);
        EXPECT_EQ(std::abs(a % 11 - b % 11) + std::abs(a / 11 - b / 11), 1) << a << "-" << b;
        EXPECT_EQ(e.colour, major);
        seen.insert({std::min(e.vertexA, e.vertexB), std::max(e.vertexA, e.vertexB)});
    }
    EXPECT_EQ(seen.size(), 220u);
}

TEST(BaseGrid, RemovingTakesOnlyABaseLayer) {
    TestDocument scene;
    // No geometry yet: the layer is appended, empty, and still removed.
    Layer* empty = BuildBaseGrid(&scene.document);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->hasGeometry, 0);
    EXPECT_EQ(empty->vertexCount, 0);
    EXPECT_EQ(RemoveBaseGrid(&scene.document), 1);
    EXPECT_EQ(scene.list.layerCount, 0);
    // A scene layer at the end stays, base or no base before it.
    scene.AddLayer("scene", {{0, 0, 0}, {1, 1, 1}});
    EXPECT_EQ(RemoveBaseGrid(&scene.document), 0);
    EXPECT_EQ(scene.list.layerCount, 1);
    {
        BaseGridScope base(&scene.document, BaseGridScope::WireframeBase);
        EXPECT_EQ(scene.list.layerCount, 2);
    }
    ASSERT_EQ(scene.list.layerCount, 1);
    EXPECT_STREQ(scene.list.layers[0]->name, "scene");
}

}  // namespace
