// Layers: the adders and their growth, the counting pass, bounds, the
// screen update with the section cut, and layer texts.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "command_ids.h"
#include "layer_text.h"
#include "render_cache.h"
#include "scene_sample.h"
#include "test_scene.h"

namespace {

TEST(Layer, NameIsCutToItsField) {
    LayerList list;
    std::string longName(255, 'n');
    // A different first letter shows that the name loses its end and not its beginning.
    longName[0] = 'A';
    Layer* layer = list.AddLayer(longName.c_str());
    // One place of the field is left for the closing zero. A null name gives an empty one.
    EXPECT_EQ(std::string(layer->name), longName.substr(0, LayerNameSize - 1));
    EXPECT_EQ(std::string(list.AddLayer(nullptr)->name), "");
    EXPECT_EQ(std::string(list.AddLayer("Walls")->name), "Walls");
}

TEST(Layer, NewLayerDefaults) {
    LayerList list;
    Layer* layer = list.AddLayer("a");
    EXPECT_EQ(layer->owner, &list);
    EXPECT_EQ(layer->opacity, 1.0f);
    EXPECT_EQ(layer->visible, 1);
    // The default crease angle is 75 degrees in radians.
    EXPECT_NEAR(layer->creaseAngle, 1.309f, 1e-6f);
    EXPECT_EQ(layer->hasGeometry, 0);
    EXPECT_EQ(layer->entities.growBy, 100);
}

// The same filling code runs twice. Between BeginCounting and EndCounting the adders only raise
// the counts; EndCounting then allocates the arrays and sets the counts back to 0, and the second
// run stores the records. Both runs must add the same number, or the arrays have to grow after
// all.
TEST(Layer, CountingPassThenExactArrays) {
    LayerList list;
    Layer* layer = list.AddLayer("counted");
    MeshVertex vertices[4] = {};
    MeshEdge edges[3] = {};
    MeshTriangle triangles[2] = {};
    auto fill = [&] {
        // While counting there is no record to point to and AddVertex returns null, so a caller
        // must not write through the result in that pass.
        EXPECT_EQ(layer->AddVertex(1, 2, 3, 1), list.counting ? nullptr : &layer->vertices[0]);
        layer->AddVertices(4, vertices);
        layer->AddEdge(0, 1, 0, 0, 0, 1.0f);
        layer->AddEdges(3, edges);
        layer->AddTriangle(0, 1, 2, 0, 0);
        layer->AddTriangles(2, triangles);
    };
    list.BeginCounting();
    fill();
    EXPECT_EQ(layer->vertices, nullptr);
    EXPECT_EQ(layer->vertexCount, 5);
    EXPECT_EQ(layer->edgeCount, 4);
    EXPECT_EQ(layer->triangleCount, 3);
    list.EndCounting();
    EXPECT_EQ(layer->vertexCount, 0);
    // Each array gets one spare record beyond the count: 5 + 1 vertices, 4 + 1 edges and 3 + 1
    // triangles.
    EXPECT_EQ(layer->vertexCapacity, 6);
    EXPECT_EQ(layer->edgeCapacity, 5);
    EXPECT_EQ(layer->triangleCapacity, 4);
    // An unchanged address after the second run shows that nothing was reallocated.
    MeshVertex* array = layer->vertices;
    fill();
    // The filling pass fits into the exact arrays.
    EXPECT_EQ(layer->vertices, array);
    EXPECT_EQ(layer->vertexCapacity, 6);
    EXPECT_EQ(layer->edgeCapacity, 5);
    EXPECT_EQ(layer->triangleCapacity, 4);
    EXPECT_EQ(layer->vertexCount, 5);
}

TEST(Layer, AddersGrowByTheirSteps) {
    LayerList list;
    Layer* layer = list.AddLayer("grown");
    layer->AddVertex(0, 0, 0, 0);
    EXPECT_EQ(layer->vertexCapacity, 300);
    layer->AddEdge(0, 0, 0, 0, 0, 0);
    EXPECT_EQ(layer->edgeCapacity, 100);
    // A bulk add that would exactly fill the array still leaves a spare.
    MeshTriangle triangles[100] = {};
    // 0 + 100 would fill the first step of 100 to the last slot, so the bulk adder takes a second
    // step and ends at 200.
    layer->AddTriangles(100, triangles);
    EXPECT_EQ(layer->triangleCount, 100);
    EXPECT_EQ(layer->triangleCapacity, 200);
    MeshVertex vertices[299] = {};
    // The one vertex already there and these 299 make 300, the full capacity, so the array grows
    // to 600. Adding 300 vertices one at a time would stay at 300.
    layer->AddVertices(299, vertices);
    EXPECT_EQ(layer->vertexCapacity, 600);
}

// A single adder grows its array only when the array is full: by its step
// from empty, and only past the spare record after the counting pass.
TEST(Layer, SingleAddersGrowWhenTheArrayIsFull) {
    // The three adders share one test body: add calls the adder through a plain function pointer,
    // and capacity is a pointer to the member it must change.
    struct Case {
        const char* name;
        int growth;
        void (*add)(Layer&);
        int32_t Layer::*capacity;
    } cases[] = {
        {"vertex", 300, [](Layer& l) { l.AddVertex(0, 0, 0, 0); }, &Layer::vertexCapacity},
        {"edge", 100, [](Layer& l) { l.AddEdge(0, 0, 0, 0, 0, 0); }, &Layer::edgeCapacity},
        {"triangle", 100, [](Layer& l) { l.AddTriangle(0, 0, 0, 0, 0); }, &Layer::triangleCapacity},
    };
    for (const Case& c : cases) {
        LayerList list;
        Layer& grown = *list.AddLayer("grown");
        // Exactly one step of records fits without growing; the next record takes the second step.
        for (int i = 0; i < c.growth; ++i) c.add(grown);
        EXPECT_EQ(grown.*c.capacity, c.growth) << c.name;
        c.add(grown);
        EXPECT_EQ(grown.*c.capacity, 2 * c.growth) << c.name;

        Layer& exact = *list.AddLayer("exact");
        list.BeginCounting();
        for (int i = 0; i < 3; ++i) c.add(exact);
        list.EndCounting();
        // Three records were counted, so the fourth uses the spare slot and the fifth grows the
        // array by a whole step, to 304 vertices or 104 edges or triangles.
        for (int i = 0; i < 4; ++i) c.add(exact);
        EXPECT_EQ(exact.*c.capacity, 4) << c.name;
        c.add(exact);
        EXPECT_EQ(exact.*c.capacity, 4 + c.growth) << c.name;
    }
}

// A smoothed square whose triangle count then changes, its vertices
// moved into the plane x = 0: the renderers and instances take the faces'
// new normals, never the old corner normals nor memory past them.
TEST(Layer, ChangedTriangleCountDropsTheCornerNormals) {
    struct Case {
        const char* name;
        void (*change)(LayerList&, Layer&);
    } cases[] = {
        {"counting pass",
         [](LayerList& list, Layer& layer) {
             // A counting pass on a layer that already has geometry starts over: the result is the
             // three triangles added here, not these and the square's two.
             for (int pass = 0; pass < 2; ++pass) {
                 if (pass == 0) list.BeginCounting();
                 for (int i = 0; i < 4; ++i) layer.AddVertex(0, 0, 0, 0);
                 layer.AddTriangle(0, 1, 2, 0xFF, 0);
                 layer.AddTriangle(0, 2, 3, 0xFF, 0);
                 layer.AddTriangle(1, 0, 3, 0xFF, 0);
                 if (pass == 0) list.EndCounting();
             }
         }},
        {"single add", [](LayerList&, Layer& layer) { layer.AddTriangle(1, 0, 3, 0xFF, 0); }},
        {"bulk add",
         [](LayerList&, Layer& layer) {
             MeshTriangle more = {};
             // AddTriangles keeps the corner order while AddTriangle exchanges the second and
             // third, so this triangle winds the opposite way to that of the single add.
             more.corner0 = 1, more.corner1 = 0, more.corner2 = 3;
             layer.AddTriangles(1, &more);
         }},
    };
    for (const Case& c : cases) {
        LayerList list;
        Layer* layer = AddSquare(list);
        layer->ComputeNormals(false);
        layer->ComputeSmoothing(false);  // every corner (0, 0, 1)
        c.change(list, *layer);
        ASSERT_EQ(layer->triangleCount, 3) << c.name;
        const float points[4][3] = {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}};
        // In the plane x = 0 a face normal is (1, 0, 0) or (-1, 0, 0), whereas a leftover corner
        // normal would have x = 0. The two cannot be mistaken for each other.
        for (int i = 0; i < 4; ++i) SetPosition(layer->vertices[i], points[i]);
        // Smoothing is deliberately not run again, for that would replace the corner normals whose
        // absence is being tested.
        layer->ComputeNormals(false);
        LayerRenderCache* cache = BuildLayerRenderCache(layer);
        for (int v = 0; v < cache->vertexCount; ++v) {
            const float* n = &cache->normals[3 * v];
            // The sign depends on the winding, which differs between the cases, so only the size
            // is compared.
            EXPECT_EQ(std::fabs(n[0]), 1.0f) << c.name << " cache vertex " << v;
        }
        // The cache belongs to the caller and is freed before the layer is used again.
        FreeLayerRenderCache(cache);
        Layer* instance = list.AddInstanceLayer("copy", 0, nullptr);
        EXPECT_EQ(instance->triangleCount, 3) << c.name;
    }
}

TEST(Layer, AddedRecordsKeepTheirFields) {
    LayerList list;
    Layer* layer = list.AddLayer("fields");
    // Copied by value, because a later add may move the vertex array and leave a pointer into it
    // dangling.
    MeshVertex v = layer->AddVertex(1, 2, 3, 1)[0];
    EXPECT_EQ(v.origX, 1.0f);
    EXPECT_EQ(v.origZ, 3.0f);
    EXPECT_EQ(v.flags, VertexPoint);
    MeshVertex source[2] = {};
    source[0].x = 4, source[0].flags = 0xFF;  // only the point bit is taken
    // x is left at 0, so the stored origX must be 0 and the 9 is ignored.
    source[1].origX = 9;                      // captured position comes from x
    layer->AddVertices(2, source);
    EXPECT_EQ(layer->vertices[1].origX, 4.0f);
    EXPECT_EQ(layer->vertices[1].flags, VertexPoint);
    EXPECT_EQ(layer->vertices[2].origX, 0.0f);

    // The last argument becomes TriangleFlag. Corners 0, 1, 2 are stored as 0, 2, 1, which turns
    // the winding round.
    MeshTriangle* t = layer->AddTriangle(0, 1, 2, 0x123456, 1);
    EXPECT_EQ(t->corner0, 0u);
    EXPECT_EQ(t->corner1, 2u);  // second and third corners exchanged
    EXPECT_EQ(t->corner2, 1u);
    EXPECT_EQ(t->flags, TriangleFlag);
    MeshTriangle bulk[3] = {};
    bulk[0].corner0 = 0, bulk[0].corner1 = 1, bulk[0].corner2 = 2, bulk[0].flags = 0xFF;
    // A second corner with all bits set ends the list early whatever the given count: one of the
    // three is stored, which makes two with the single add above.
    bulk[1].corner1 = uint32_t(-1);  // stops the copy here
    layer->AddTriangles(3, bulk);
    ASSERT_EQ(layer->triangleCount, 2);
    EXPECT_EQ(layer->triangles[1].corner1, 1u);  // bulk keeps the order
    // Of the 0xFF given, only TriangleFlag is taken over, as with the point bit of a vertex.
    EXPECT_EQ(layer->triangles[1].flags, TriangleFlag);

    MeshEdge* e = layer->AddEdge(3, 4, 0xABCDEF, 0xFFFE, 77, 2.5f);
    EXPECT_EQ(e->lineStyle, 0xFFFE);
    EXPECT_EQ(e->edgeValue, 77u);
    EXPECT_EQ(e->width, 2.5f);
}

TEST(Layer, IsShownByLayerMode) {
    LayerList list;
    Layer* layer = list.AddLayer("l");
    // A layer without geometry is shown in none of the modes, even as the current layer.
    for (uint32_t mode : {CmdLayerModeAll, CmdLayerModeActive, CmdLayerModeCurrent}) {
        EXPECT_FALSE(layer->IsShown(mode, true)) << "no geometry yet, mode " << mode;
    }
    layer->hasGeometry = 1;
    layer->visible = 0;
    // The second argument says whether the layer is the current one. Mode all disregards both it
    // and visible, active goes by visible, and current goes by the argument alone.
    EXPECT_TRUE(layer->IsShown(CmdLayerModeAll, false));
    EXPECT_FALSE(layer->IsShown(CmdLayerModeActive, true));
    EXPECT_TRUE(layer->IsShown(CmdLayerModeCurrent, true));
    EXPECT_FALSE(layer->IsShown(CmdLayerModeCurrent, false));
    EXPECT_FALSE(layer->IsShown(1052, true));
}

TEST(Layer, BoundsSkipMarkedAndOptionallyHiddenVertices) {
    TestDocument scene;
    // A z of FLT_MAX marks a vertex that no bounds may include; without that rule the third vertex
    // would stretch x and y to 50.
    Layer* layer = scene.AddLayer("b", {{1, 2, 3}, {-1, 5, 0}, {50, 50, FLT_MAX}, {9, 9, 9}});
    layer->vertices[3].flags |= VertexHidden;
    // The argument decides whether hidden vertices count: with true the last vertex takes the
    // maximum x to 9, with false it drops back to 1.
    layer->UpdateBounds(true);
    EXPECT_EQ(layer->bounds[1], 9.0f);
    layer->UpdateBounds(false);
    const float expected[6] = {-1, 1, 2, 5, 0, 3};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(layer->bounds[i], expected[i]);
}

TEST(Layer, UpdateScreenHidesBehindTheSectionPlane) {
    TestDocument scene;  // eye (0,-10,0) looking at the origin, focal 100
    Layer* layer = scene.AddLayer("cut", {{-1, 0, 0}, {1, 0, 0}, {0, -20, 0}, {2, 0, 1}});
    layer->vertices[2].flags |= VertexHidden;  // behind the eye: kept as it was
    scene.document.sectionCut = 1;
    // A vertex is cut when a * x + b * y + c * z + d is 0 or less. Here that is simply x, so the
    // vertices at 1 and 2 remain.
    const float plane[4] = {1, 0, 0, 0};  // x <= 0 is cut away
    for (int i = 0; i < 4; ++i) scene.document.clipPlane[i] = plane[i];
    layer->UpdateScreen(scene.document.Projection());
    EXPECT_TRUE(layer->vertices[0].flags & VertexHidden);
    EXPECT_FALSE(layer->vertices[1].flags & VertexHidden);
    EXPECT_TRUE(layer->vertices[2].flags & VertexHidden);
    EXPECT_EQ(layer->partlyBehind, 1);
    // Only the unhidden vertices in front of the eye widen the screen box.
    EXPECT_NEAR(layer->screenBounds[0], 110.0f, 1e-4f);
    EXPECT_NEAR(layer->screenBounds[1], 120.0f, 1e-4f);
    EXPECT_NEAR(layer->screenBounds[2], 40.0f, 1e-4f);
    EXPECT_NEAR(layer->screenBounds[3], 50.0f, 1e-4f);

    layer->ignoreSection = 1;
    // The update takes the hidden bit away as well as setting it, so a vertex in front of the eye
    // comes back once the section no longer applies to its layer.
    layer->UpdateScreen(scene.document.Projection());
    EXPECT_FALSE(layer->vertices[0].flags & VertexHidden);
    layer->ignoreSection = 0;
    scene.document.sectionCut = 0;
    layer->UpdateScreen(scene.document.Projection());
    EXPECT_FALSE(layer->vertices[0].flags & VertexHidden);
    // The vertex at x = -1 counts again: 100 - 10 = 90.
    EXPECT_NEAR(layer->screenBounds[0], 90.0f, 1e-4f);
}

// The flags byte as the filters' host and the scene records read it: 4
// marks a point given to AddVertex, 2 a vertex that the section plane
// x = 2 cuts away, a vertex lying exactly on the plane included.
TEST(Layer, PointAndSectionBitsOfTheFlagsByte) {
    TestDocument scene;
    Layer* layer = scene.AddLayer("bits", {});
    struct Case {
        float x;
        uint8_t isPoint;
        uint8_t flags;
    } cases[] = {
        {3, 1, 0x04}, {2, 1, 0x06}, {2, 0, 0x02}, {1.5f, 0, 0x02}, {2.5f, 2, 0x00},
    };
    for (const Case& c : cases) layer->AddVertex(c.x, 0, 0, c.isPoint);
    scene.document.sectionCut = 1;
    // The plane value is x - 2, which is exactly 0 for a vertex at x = 2.
    const float plane[4] = {1, 0, 0, -2};
    for (int i = 0; i < 4; ++i) scene.document.clipPlane[i] = plane[i];
    layer->UpdateScreen(scene.document.Projection());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(layer->vertices[i].flags, cases[i].flags) << "x " << cases[i].x;
}

TEST(LayerText, NewRecordHoldsTheDefaults) {
    LayerList list;
    LayerText* text = list.AddLayer("t")->AddText("AB");
    EXPECT_STREQ(text->text, "AB");
    EXPECT_EQ(text->widthFactor, 1.0f);
    EXPECT_EQ(text->scale, 1.0f);
    // 400 is the normal weight of a Windows font.
    EXPECT_EQ(text->weight, 400u);
    EXPECT_EQ(text->height, 0.0f);
    EXPECT_EQ(text->faceName[0], '\0');
    EXPECT_EQ(text->textFlag, 0);
    // A null text stays null, unlike a layer's null name, which becomes an empty string. The
    // record is added all the same and counts as the second.
    EXPECT_EQ(list.layers[0]->AddText(nullptr)->text, nullptr);
    EXPECT_EQ(list.layers[0]->textCount, 2);
}

TEST(LayerText, CopyHoldsEveryFieldAndATextOfItsOwn) {
    std::unique_ptr<ViewDocument> sample = NewSceneDocument();
    FillSampleScene(*sample, 32);
    const LayerText& source = *sample->layers->layers[0]->texts[0];  // every field set
    LayerText copy;
    // The target starts with a string of its own, which CopyFrom has to replace.
    copy.SetText("replaced");
    copy.CopyFrom(source);
    ExpectSameText(source, copy);
    EXPECT_NE(copy.text, source.text);
    // Copying a text onto itself must leave it intact; releasing the old string before reading the
    // source would lose it.
    copy.CopyFrom(copy);
    ExpectSameText(source, copy);
}

TEST(LayerText, ProjectionAndScreenHeight) {
    TestDocument scene;  // eye (0,-10,0), focal 100, centre (100, 50)
    Layer* layer = scene.AddLayer("texts", {{0, 0, 0}});
    LayerText* text = layer->AddText("label");
    text->x = 1, text->z = 1;
    // The alignment point lies 20 behind the eye, so its depth is negative and it alone sets the
    // layer's partlyBehind.
    text->alignX = 0, text->alignY = -30;  // behind the eye
    text->height = 2;
    layer->UpdateScreen(scene.document.Projection());
    EXPECT_NEAR(text->insertionScreen[0], 110.0f, 1e-4f);
    EXPECT_NEAR(text->insertionScreen[1], 40.0f, 1e-4f);
    // Element 4 is the depth along the line of sight: the eye is at y = -10 and the point at y =
    // 0.
    EXPECT_NEAR(text->insertionScreen[4], 10.0f, 1e-4f);
    EXPECT_LT(text->alignScreen[4], 0.0f);
    EXPECT_EQ(layer->partlyBehind, 1);
    // The layer's only vertex projects to 100, so the edge at 110 comes from the insertion point:
    // texts widen the screen box too.
    EXPECT_NEAR(layer->screenBounds[1], 110.0f, 1e-4f);
    // The height runs along model y at the origin: seen end-on from this
    // eye it projects to a point.
    EXPECT_NEAR(text->screenHeight, 0.0f, 1e-4f);
    scene.document.camera.eye = {};
    scene.document.camera.eye.z = 10;
    // The camera's other values follow from eye and target, so it must be updated before the text
    // is projected again.
    scene.document.camera.Update(CameraFromEyeTarget);  // looking down
    text->UpdateScreen(scene.document.camera);
    // Now the height lies across the view: 2 units at a distance of 10 give 100 * 2 / 10 = 20
    // pixels.
    EXPECT_NEAR(text->screenHeight, 20.0f, 1e-3f);
    text->height = 0;
    text->UpdateScreen(scene.document.camera);
    EXPECT_EQ(text->screenHeight, 0.0f);
}

}  // namespace
