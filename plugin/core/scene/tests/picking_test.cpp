// Picking vertices and triangles of a layer by screen position.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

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
        layer->UpdateScreen(scene.document.Projection());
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

// A pixel on an edge belongs to the triangle on the edge's inside only
// when the inside lies to the right of it or below it, as in the
// platform's polygon regions.
TEST(Picking, EdgePixelsFollowTheTopLeftRule) {
    const float below[3][2] = {{100, 50}, {110, 50}, {100, 40}};  // right angle at the lower left
    const float above[3][2] = {{100, 40}, {110, 40}, {100, 50}};  // right angle at the upper left
    struct Case {
        const char* name;
        const float (*corners)[2];
        int x, y;
        bool picked;
    } cases[] = {
        {"inside", below, 104, 47, true},
        {"left edge", below, 100, 45, true},
        {"bottom edge", below, 105, 50, false},
        {"slanted right edge", below, 105, 45, false},
        {"top corner", below, 100, 40, false},
        {"lower left corner", below, 100, 50, false},
        {"just outside the slanted edge", below, 106, 44, false},
        {"top edge", above, 105, 40, true},
        {"upper left corner", above, 100, 40, true},
        {"upper right corner", above, 110, 40, false},
        {"left edge below the top", above, 100, 49, true},
        {"bottom corner", above, 100, 50, false},
        {"slanted edge", above, 105, 45, false},
    };
    for (const Case& c : cases) {
        LayerList list;
        Layer* layer = AddScreenTriangle(list, c.corners);
        int index = -1;
        float depth = layer->PickTriangle(c.x, c.y, &index);
        EXPECT_EQ(depth != FLT_MAX, c.picked) << c.name;
        EXPECT_EQ(index, c.picked ? 0 : -1) << c.name;
    }
}

// Screen positions are truncated to whole pixels as long as an int holds
// them; a triangle with a corner past that range is not picked.
TEST(Picking, TrianglesReachToTheIntRange) {
    const float top = 2147483520.0f;  // the greatest float below 2^31
    struct Case {
        const char* name;
        float corners[3][2];
        int x, y;
        bool picked;
    } cases[] = {
        {"1.5e9", {{0, 0}, {1.5e9f, 0}, {0, 1.5e9f}}, 10, 10, true},
        {"least int", {{0, 0}, {-2147483648.0f, 0}, {0, -2147483648.0f}}, -10, -10, true},
        {"whole range",
         {{-2147483648.0f, -2147483648.0f}, {top, -2147483648.0f}, {-2147483648.0f, top}},
         -1000,
         -1000,
         true},
        {"2^31", {{0, 0}, {2147483648.0f, 0}, {0, 1.5e9f}}, 10, 10, false},
        {"below the least int", {{0, 0}, {-2147483904.0f, 0}, {0, -1.5e9f}}, -10, -10, false},
    };
    for (const Case& c : cases) {
        LayerList list;
        Layer* layer = AddScreenTriangle(list, c.corners);
        int index = -1;
        EXPECT_EQ(layer->PickTriangle(c.x, c.y, &index) != FLT_MAX, c.picked) << c.name;
    }
}

// A perspective view of a square in front of the eye (depth 10) and of its
// mirror image behind the eye (depth -10): the mirror image projects onto
// the same pixels, (90..110, 40..60), and is nearer by depth.
struct BehindTheEye : ::testing::Test {
    TestDocument scene;  // eye (0,-10,0) looking at the origin, focal 100
    Layer* layer = nullptr;

    void SetUp() override {
        layer = scene.AddLayer("mirror", {
                                             {-1, -20, -1},  // 0..3 behind: (110,40) (90,40) (90,60) (110,60)
                                             {1, -20, -1},
                                             {1, -20, 1},
                                             {-1, -20, 1},
                                             {1, 0, 1},  // 4..7 in front: (110,40) (90,40) (90,60) (110,60)
                                             {-1, 0, 1},
                                             {-1, 0, -1},
                                             {1, 0, -1},
                                         });
        // On the screen triangles 0 and 3 cover the upper left half of the
        // square, 1, 2 and 4 its lower right half.
        layer->AddTriangle(0, 1, 2, 0, 0);  // behind
        layer->AddTriangle(0, 2, 3, 0, 0);
        layer->AddTriangle(6, 7, 0, 0, 0);  // one corner behind
        layer->AddTriangle(4, 5, 6, 0, 0);  // in front
        layer->AddTriangle(4, 6, 7, 0, 0);
        layer->UpdateScreen(scene.document.Projection());
    }
};

TEST_F(BehindTheEye, VerticesBehindTheEyeAreNotPicked) {
    ASSERT_NEAR(layer->vertices[3].screenX, 110.0f, 1e-4f);
    ASSERT_NEAR(layer->vertices[3].screenY, 60.0f, 1e-4f);
    int index = -1;
    EXPECT_NEAR(layer->PickVertex(110, 60, &index, 2.0f), 10.0f, 1e-4f);
    EXPECT_EQ(index, 7);
    // Vertices 1 and 5 both lie at (90, 40).
    index = -1;
    EXPECT_NEAR(layer->PickNearestVertex(91, 42, &index, 5.0f), std::sqrt(5.0f), 1e-4f);
    EXPECT_EQ(index, 5);
}

TEST_F(BehindTheEye, TrianglesWithACornerBehindTheEyeAreNotPicked) {
    int index = -1;
    EXPECT_NEAR(layer->PickTriangle(100, 55, &index), 10.0f, 1e-4f);
    EXPECT_EQ(index, 4);
    // With the front square and triangle 1 out of the way, each pixel
    // below lies in one triangle with a corner behind the eye.
    layer->vertices[3].flags |= VertexHidden;
    layer->vertices[4].flags |= VertexHidden;
    struct Case {
        const char* name;
        int x, y;
    } cases[] = {{"wholly behind", 100, 45}, {"one corner behind", 105, 50}};
    for (const Case& c : cases) {
        index = -1;
        EXPECT_EQ(layer->PickTriangle(c.x, c.y, &index), FLT_MAX) << c.name;
        EXPECT_EQ(index, -1) << c.name;
    }
}

// The nearest-vertex pick looks 25 pixels around the layer's screen box,
// here the single point (100, 50), and no farther.
TEST(Picking, NearestVertexLooks25PixelsAroundTheBox) {
    TestDocument scene;
    Layer* layer = scene.AddLayer("point", {{0, 0, 0}});
    layer->UpdateScreen(scene.document.Projection());
    struct Case {
        int x, y;
        bool picked;
    } cases[] = {
        {125, 50, true}, {126, 50, false}, {75, 50, true},  {74, 50, false},
        {100, 75, true}, {100, 76, false}, {100, 25, true}, {100, 24, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(layer->PickNearestVertex(c.x, c.y, nullptr, 100.0f) != FLT_MAX, c.picked) << c.x << "," << c.y;
    }
}

// Two equal triangles over equal vertices: on a tie in depth or in screen
// distance the earlier record keeps the pick.
TEST(Picking, TiesKeepTheEarlierRecord) {
    TestDocument scene;
    Layer* layer = scene.AddLayer("twins", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
    layer->AddTriangle(0, 1, 2, 0, 0);  // (100,50) (110,50) (100,40)
    layer->AddTriangle(3, 4, 5, 0, 0);
    layer->UpdateScreen(scene.document.Projection());
    struct Case {
        const char* name;
        float (*pick)(const Layer&, int*);
    } cases[] = {
        {"vertex", [](const Layer& l, int* i) { return l.PickVertex(100, 50, i, 1.0f); }},
        {"nearest vertex", [](const Layer& l, int* i) { return l.PickNearestVertex(101, 50, i, 5.0f); }},
        {"triangle", [](const Layer& l, int* i) { return l.PickTriangle(102, 47, i); }},
    };
    for (const Case& c : cases) {
        int index = -1;
        EXPECT_NE(c.pick(*layer, &index), FLT_MAX) << c.name;
        EXPECT_EQ(index, 0) << c.name;
    }
}

}  // namespace
