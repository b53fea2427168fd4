// Picking vertices and triangles of a layer by screen position.
#include <gtest/gtest.h>

#include <cfloat>

#include "test_scene.h"

namespace {

// Two overlapping squares seen from (0,-10,0): the near one at depth 8 and
// the far one at depth 12, both centred on the screen point (100, 50).
struct PickScene : ::testing::Test {
    TestDocument scene;
    Layer* layer = nullptr;

    void SetUp() override {
        layer = scene.list.AddLayer("pick");
        const float depthY[2] = {2, -2};  // far, near
        for (float y : depthY) {
            uint32_t v = uint32_t(layer->vertexCount);
            layer->AddVertex(-1, y, -1, 0);
            layer->AddVertex(1, y, -1, 0);
            layer->AddVertex(1, y, 1, 0);
            layer->AddVertex(-1, y, 1, 0);
            layer->AddTriangle(v, v + 1, v + 2, 0, 0);
            layer->AddTriangle(v, v + 2, v + 3, 0, 0);
        }
        layer->hasGeometry = 1;
        layer->UpdateScreen(&scene.document);
    }
};

TEST_F(PickScene, PickVertexTakesTheNearestInDepthWithinTheRadius) {
    int index = -1;
    // Corner (1, y, 1): the near one at (112.5, 37.5), the far one at
    // (108.33, 41.67).
    EXPECT_NEAR(layer->PickVertex(110, 40, &index, 5.0f), 8.0f, 1e-4f);
    EXPECT_EQ(index, 6);
    index = -1;
    EXPECT_NEAR(layer->PickVertex(108, 42, &index, 1.0f), 12.0f, 1e-4f);
    EXPECT_EQ(index, 2);
    layer->vertices[6].flags |= VertexHidden;
    EXPECT_NEAR(layer->PickVertex(110, 40, &index, 5.0f), 12.0f, 1e-4f);
    index = -1;
    EXPECT_EQ(layer->PickVertex(100, 50, &index, 1.0f), FLT_MAX);
    EXPECT_EQ(index, -1);
}

TEST_F(PickScene, PickVertexOnlyInsideTheScreenBox) {
    int index = -1;
    // (126, 50) is 18.4 pixels from a vertex but outside the layer's box.
    EXPECT_EQ(layer->PickVertex(126, 50, &index, 20.0f), FLT_MAX);
    EXPECT_EQ(index, -1);
}

TEST_F(PickScene, PickNearestVertexLooksAroundTheBox) {
    int index = -1;
    EXPECT_NEAR(layer->PickNearestVertex(109, 41, &index, 50.0f), 0.9428f, 1e-3f);
    EXPECT_EQ(index, 2);
    // Within 25 pixels around the box a point still picks.
    EXPECT_NEAR(layer->PickNearestVertex(132, 37, nullptr, 50.0f), 19.5064f, 1e-3f);
    index = -1;
    EXPECT_EQ(layer->PickNearestVertex(140, 37, &index, 50.0f), FLT_MAX);
    EXPECT_EQ(layer->PickNearestVertex(112, 37, &index, 0.1f), FLT_MAX);
    EXPECT_EQ(index, -1);
}

TEST_F(PickScene, PickTriangleTakesTheNearestCoveringTriangle) {
    int index = -1;
    EXPECT_NEAR(layer->PickTriangle(104, 48, &index), 8.0f, 1e-4f);
    EXPECT_EQ(index, 2);
    // With the near square's lower right corner hidden, its lower triangle
    // drops out; the far square's covers the pixel.
    layer->vertices[5].flags |= VertexHidden;
    EXPECT_NEAR(layer->PickTriangle(104, 48, &index), 12.0f, 1e-4f);
    EXPECT_EQ(index, 0);
    index = -1;
    EXPECT_EQ(layer->PickTriangle(99, 120, &index), FLT_MAX);
    EXPECT_EQ(index, -1);
}

TEST(Picking, EdgePixelsOfATriangleArePicked) {
    TestDocument scene;
    Layer* layer = scene.AddLayer("edge", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
    layer->AddTriangle(0, 1, 2, 0, 0);
    layer->UpdateScreen(&scene.document);  // corners (100,50) (110,50) (100,40)
    int index = -1;
    EXPECT_NEAR(layer->PickTriangle(105, 50, &index), 10.0f, 1e-4f);
    EXPECT_NEAR(layer->PickTriangle(100, 40, &index), 10.0f, 1e-4f);
    EXPECT_EQ(layer->PickTriangle(106, 44, &index), FLT_MAX);  // just outside the slanted edge
}

}  // namespace
