// The layer list: adding and removing layers, bounds, the screen rectangle
// and the transformations of all vertices.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "angles.h"
#include "command_ids.h"
#include "test_scene.h"

namespace {

TEST(LayerList, LayersGrowByHalfAndKeepTheirIndices) {
    LayerList list;
    // Ten slots at least, then half as many again: 10, 20, 30, 45.
    for (int i = 0; i < 31; ++i) {
        EXPECT_EQ(list.AddLayer("x")->index, i);
        EXPECT_EQ(list.layerCapacity, i < 10 ? 10 : i < 20 ? 20 : i < 30 ? 30 : 45) << i;
    }
    // Twenty removals from the end leave layers 0 to 10.
    for (int i = 31; i > 11; --i) ASSERT_TRUE(list.RemoveLayer(-1));
    EXPECT_EQ(list.layerCount, 11);
    Layer* primitives = list.AddPrimitivesLayer("p");
    EXPECT_EQ(primitives->primitivesOnly, 1);
    // The list keeps a flag of its own besides the layer's, set as soon as a primitives layer is
    // added.
    EXPECT_EQ(list.hasPrimitiveLayers, 1);
}

TEST(LayerList, RemoveLayerCountsNegativeIndicesFromTheEnd) {
    LayerList list;
    Layer* first = list.AddLayer("a");
    list.AddLayer("b");
    Layer* third = list.AddLayer("c");
    // With three layers the valid indices run from -3 to 2. One step outside at either end returns
    // false and changes nothing.
    EXPECT_FALSE(list.RemoveLayer(3));
    EXPECT_FALSE(list.RemoveLayer(-4));
    EXPECT_EQ(list.layerCount, 3);
    EXPECT_TRUE(list.RemoveLayer(-2));  // "b"
    ASSERT_EQ(list.layerCount, 2);
    EXPECT_EQ(list.layers[0], first);
    EXPECT_EQ(list.layers[1], third);
    EXPECT_EQ(third->index, 2);  // not renumbered
    EXPECT_TRUE(list.RemoveLayer(0));
    EXPECT_TRUE(list.RemoveLayer(-1));
    // Removing the last layer also gives up the array, so the next AddLayer starts from an empty
    // list with index 0.
    EXPECT_EQ(list.layers, nullptr);
    EXPECT_EQ(list.layerCapacity, 0);
    EXPECT_EQ(list.AddLayer("again")->index, 0);
}

TEST(LayerList, BoundsOfAllLayersIncludingHiddenVertices) {
    TestDocument scene;
    scene.list.AddLayer("empty");
    scene.list.UpdateBounds();
    // With no vertices the box stays inside out, each minimum at FLT_MAX and each maximum at
    // -FLT_MAX, so that the first vertex replaces both.
    EXPECT_EQ(scene.list.bounds[0], FLT_MAX);
    EXPECT_EQ(scene.list.bounds[5], -FLT_MAX);
    scene.AddLayer("a", {{0, 0, 0}, {1, 2, 3}});
    Layer* b = scene.AddLayer("b", {{-4, 1, 1}});
    b->vertices[0].flags |= VertexHidden;
    scene.list.UpdateBounds();
    // The order is minimum and maximum of x, then y, then z. The -4 comes from the hidden vertex.
    const float expected[6] = {-4, 1, 0, 2, 0, 3};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(scene.list.bounds[i], expected[i]);
}

TEST(LayerList, ScreenRectCountsShownLayersOrAllInWireframe) {
    TestDocument scene;  // eye (0,-10,0), focal 100, centre (100, 50)
    scene.AddLayer("shown", {{0, 0, 0}});
    Layer* off = scene.AddLayer("off", {{5, 0, 0}, {0, -30, 0}});
    off->visible = 0;
    scene.list.UpdateScreen(scene.document.Projection());
    // Only the visible layer counts: its one vertex lies on the line of sight and projects to the
    // centre, x = 100.
    EXPECT_EQ(scene.list.screenRect[1], 100.0f);
    EXPECT_EQ(scene.list.partlyBehind, 0);
    scene.document.layersOffInWireframe = 1;
    scene.list.UpdateScreenRect(scene.document.Projection());
    // The hidden layer now counts. Its vertex at x = 5 lies 10 in front of the eye and projects to
    // 100 + 100 * 5 / 10 = 150, while the one at y = -30 is behind the eye and sets partlyBehind.
    EXPECT_EQ(scene.list.screenRect[1], 150.0f);
    EXPECT_EQ(scene.list.partlyBehind, 1);
    scene.document.layersOffInWireframe = 0;
    scene.document.layerMode = CmdLayerModeCurrent;
    scene.document.currentLayer = 1;
    scene.list.UpdateScreenRect(scene.document.Projection());
    // In current mode only layer 1 counts, although it is not visible, so the left edge moves from
    // 100 to 150 as well.
    EXPECT_EQ(scene.list.screenRect[0], 150.0f);
}

TEST(LayerList, TransformFromCapturedIsIdempotent) {
    TestDocument scene;
    Layer* layer = scene.AddLayer("t", {{1, 2, 3}});
    // Element 12 holds the shift in x here, whereas an instance matrix has it in element 3.
    const float shift[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1};
    // With true the matrix is applied to the captured position, so both calls give 1 + 10 = 11.
    // With false it is applied to the current one, giving 11 + 10 = 21. The captured 1 survives
    // all three calls, which is what the restore relies on.
    scene.list.Transform(shift, true);
    scene.list.Transform(shift, true);
    EXPECT_EQ(layer->vertices[0].x, 11.0f);
    scene.list.Transform(shift, false);
    EXPECT_EQ(layer->vertices[0].x, 21.0f);
    scene.list.RestoreOriginalVertices();
    EXPECT_EQ(layer->vertices[0].x, 1.0f);
}

TEST(LayerList, RotateTurnsShownLayersOrAll) {
    TestDocument scene;
    Layer* shown = scene.AddLayer("shown", {{1, 0, 0}});
    Layer* off = scene.AddLayer("off", {{1, 0, 0}});
    off->visible = 0;
    // The axis runs from p to q, here along +z, and a positive quarter turn takes +x to +y.
    const float p[3] = {0, 0, 0}, q[3] = {0, 0, 1};
    scene.list.Rotate(p, q, HalfPi, CmdLayerModeActive, -1, false);
    EXPECT_NEAR(shown->vertices[0].y, 1.0f, 1e-6f);
    EXPECT_EQ(off->vertices[0].y, 0.0f);
    EXPECT_EQ(shown->vertices[0].origX, 1.0f);  // captured position kept
    // The last argument includes layers that are not visible. The turn starts from the current
    // positions, so the shown vertex, now turned twice, ends at x = -1.
    scene.list.Rotate(p, q, HalfPi, CmdLayerModeActive, -1, true);
    EXPECT_NEAR(off->vertices[0].y, 1.0f, 1e-6f);
    EXPECT_NEAR(shown->vertices[0].x, -1.0f, 1e-6f);
}

TEST(LayerList, CountsOverAllLayers) {
    LayerList list;
    AddSquare(list);
    AddSquare(list);
    // Each square has four vertices, five edges and two triangles.
    EXPECT_EQ(list.CountVertices(), 8);
    EXPECT_EQ(list.CountEdges(), 10);
    EXPECT_EQ(list.CountTriangles(), 4);
}

}  // namespace

// Only a layer of lines alone is kept in wireframe: one with faces, one
// whose primitives layer holds faces, a primitives layer itself and the
// base keep their rule, and a layer already kept stays so.
TEST(LayerList, LayersOfLinesAloneAreKeptInWireframe) {
    TestDocument scene;
    // Each such layer has one edge and no faces, so it would be kept if nothing else were changed;
    // the cases below add one reason each against it.
    auto lines = [&](const char* name) {
        Layer* layer = scene.AddLayer(name, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
        layer->AddEdge(0, 1, 0, 0xFFFF, 0, 1.0f);
        return layer;
    };
    Layer* plan = lines("plan");
    Layer* faced = lines("faced");
    faced->AddTriangle(0, 1, 2, 0xFF, 0);
    // A layer with vertices but no edges is not a layer of lines.
    Layer* points = scene.AddLayer("points", {{0, 0, 0}});
    Layer* withPrimitives = lines("with primitives");
    Layer* primitives = scene.list.AddPrimitivesLayer("with primitives");
    primitives->AddVertex(0, 0, 0, 0), primitives->AddVertex(1, 0, 0, 0), primitives->AddVertex(0, 1, 0, 0);
    primitives->AddTriangle(0, 1, 2, 0xFF, 0);
    // The faces are reached through this link; the layer itself still holds nothing but lines.
    withPrimitives->primitivesLayer = primitives;
    Layer* base = lines("base");
    base->ignoreSection = 1;
    Layer* kept = lines("kept");
    kept->AddTriangle(0, 1, 2, 0xFF, 0);
    // The pass sets the flag where the rule is met but does not clear it elsewhere, so this layer
    // stays kept despite its triangle.
    kept->alwaysWireframe = 1;
    scene.list.KeepLineLayersInWireframe();
    EXPECT_EQ(plan->alwaysWireframe, 1);
    EXPECT_EQ(faced->alwaysWireframe, 0);
    EXPECT_EQ(points->alwaysWireframe, 0);
    EXPECT_EQ(withPrimitives->alwaysWireframe, 0);
    EXPECT_EQ(primitives->alwaysWireframe, 0);
    EXPECT_EQ(base->alwaysWireframe, 0);
    EXPECT_EQ(kept->alwaysWireframe, 1);
}
