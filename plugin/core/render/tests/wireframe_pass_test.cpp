// The wireframe edge pass: which layers and edges it draws, the triangle
// sides of a scene without edges, edges reaching behind the eye or cut by the
// section plane, and the density that thins edges during a drag.
#include <gtest/gtest.h>

#include <algorithm>

#include "software_scene.h"
#include "wireframe_pass.h"

namespace {

constexpr uint32_t White = 0x00FFFFFF, EdgeColour = 0x000080FF;  // scene colour: orange

struct EdgeScene : ::testing::Test {
    SoftwareScene s{200, 100};

    void SetUp() override { Paint(White); }
    void Paint(uint32_t colour) {
        for (int y = 0; y < 100; ++y) std::fill(s.canvas.Pixel(0, y), s.canvas.Pixel(0, y) + 200, colour);
    }
    // A layer of edges between the given point pairs.
    Layer* AddEdges(const char* name, std::initializer_list<std::initializer_list<float>> ends) {
        Layer* layer = s.scene.list.AddLayer(name);
        for (const auto& p : ends) layer->AddVertex(p.begin()[0], p.begin()[1], p.begin()[2], 0);
        for (int i = 0; i + 1 < layer->vertexCount; i += 2) layer->AddEdge(i, i + 1, EdgeColour, 0xFFFF, 0, 1.0f);
        layer->hasGeometry = 1;
        return layer;
    }
    uint32_t At(int x, int y) const { return s.At(x, y); }
};

const uint32_t Orange = SwapRedBlue(EdgeColour);

TEST_F(EdgeScene, SceneWithoutEdgesShowsItsTrianglesInBlack) {
    const float corners[3][3] = {{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}};
    AddSingleTriangle(s.scene.list, "faces", corners, 0x00FF00);
    s.Project();
    DrawEdges(&s.document, s.frame, 0);
    EXPECT_EQ(At(100, 60), 0u);  // the bottom side, row 60
    EXPECT_EQ(At(100, 55), White);
    // One edge anywhere, even on a hidden layer, and only edges are drawn.
    AddEdges("hidden", {{-3, 0, 3}, {3, 0, 3}})->visible = 0;
    Paint(White);
    s.Project();
    DrawEdges(&s.document, s.frame, 0);
    EXPECT_EQ(At(100, 60), White);
    EXPECT_EQ(At(100, 20), White);  // the hidden layer's edge is not drawn either
}

TEST_F(EdgeScene, EdgeReachingBehindTheEyeKeepsItsFrontPart) {
    AddEdges("e", {{-1, 0, -0.05f}, {0, -20, -0.05f}});  // from (90, 50.5) leftwards; mirrored, to (100, 49.5)
    s.Project();
    DrawEdges(&s.document, s.frame, 0);
    EXPECT_EQ(At(89, 50), Orange);
    EXPECT_EQ(At(95, 50), White);
    s.document.camera.viewKind = 1;  // the Top view, parallel: the whole edge
    s.document.camera.parallel = 1;
    s.Project();
    DrawEdges(&s.document, s.frame, 0);
    EXPECT_EQ(At(95, 50), Orange);
}

TEST_F(EdgeScene, EdgeCutBySectionEndsOnThePlane) {
    AddEdges("e", {{-1, 0, 0}, {1, 0, 0}, {-1, 0, 1}, {-0.5f, 0, 1}});
    s.document.sectionCut = 1;
    const float plane[4] = {1, 0, 0, 0};  // keeps x > 0
    std::copy(plane, plane + 4, s.document.clipPlane);
    s.Project();
    DrawEdges(&s.document, s.frame, 0);
    EXPECT_EQ(At(109, 50), Orange);  // from the kept end (110, 50) ...
    EXPECT_EQ(At(101, 50), Orange);
    EXPECT_EQ(At(100, 50), White);  // ... to the plane at x = 100, end excluded
    EXPECT_EQ(At(95, 50), White);
    EXPECT_EQ(At(92, 40), White);  // both ends cut away
}

TEST_F(EdgeScene, HalfDensityDrawsEverySecondEdge) {
    AddEdges("rows", {{-1, 0, 1}, {1, 0, 1}, {-1, 0, 2}, {1, 0, 2}, {-1, 0, 3}, {1, 0, 3}, {-1, 0, 4}, {1, 0, 4}});
    s.canvas.edgeDensity = 0.5f;
    s.Project();
    DrawEdges(&s.document, s.frame, 0);
    EXPECT_EQ(At(100, 40), White);   // edges 1 and 3
    EXPECT_EQ(At(100, 30), Orange);  // edges 2 and 4
    EXPECT_EQ(At(100, 20), White);
    EXPECT_EQ(At(100, 10), Orange);
}

TEST_F(EdgeScene, InsideASolidFrameOnlyWireframeAndSwitchedOffLayersAreDrawn) {
    struct Case {
        uint8_t alwaysWireframe, visible, offInWireframe;
        bool drawn;
    };
    const Case cases[] = {{1, 1, 0, true}, {0, 1, 0, false}, {0, 0, 0, false}, {0, 0, 1, true}};
    for (const Case& c : cases) {
        SoftwareScene solid(200, 100);
        Layer* layer = solid.scene.list.AddLayer("e");
        layer->AddVertex(-1, 0, 0, 0);
        layer->AddVertex(1, 0, 0, 0);
        layer->AddEdge(0, 1, EdgeColour, 0xFFFF, 0, 1.0f);
        layer->hasGeometry = 1;
        layer->alwaysWireframe = c.alwaysWireframe;
        layer->visible = c.visible;
        solid.document.layersOffInWireframe = c.offInWireframe;
        solid.Project();
        std::fill(solid.depth.begin(), solid.depth.end(), 0.0f);  // perspective: all far
        DrawEdges(&solid.document, solid.frame, 1);
        EXPECT_EQ(solid.At(95, 50) == Orange, c.drawn) << int(c.alwaysWireframe) << int(c.visible);
    }
}

}  // namespace
