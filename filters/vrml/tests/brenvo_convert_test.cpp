// VRML scenes imported through the host: layers named and filled as the
// traversal says, transforms, colours and opacities, the geometry of each
// node type with its counts, the nodes that are skipped instead of failing
// the import, the bounds on what a scene may expand to, and the corpus
// against what Coin reports of the same files.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "brenvo_import_fixture.h"
#include "layer_text.h"
#include "mesh_records.h"
#include "user_settings.h"
#include "vrml_test_data.h"

namespace {

using BrenvoConvertTest = BrenvoImportFixture;

TEST_F(BrenvoConvertTest, AHeaderAloneImportsOneEmptyRootLayer) {
    ASSERT_EQ(Import(""), 1) << reason;
    ASSERT_EQ(LayerCount(), 1);
    EXPECT_EQ(Name(0), "Root");
    EXPECT_EQ(record.progress.front(), 0);
    EXPECT_EQ(record.progress.back(), 100);
    for (size_t i = 1; i < record.progress.size(); ++i) EXPECT_GE(record.progress[i], record.progress[i - 1]);
    EXPECT_EQ(record.cleanCount + record.updateLayersCount + record.updateViewCount, 0);

    ASSERT_EQ(Import("Shape { geometry Box { } }"), 1) << reason;
    EXPECT_EQ(record.cleanCount, 1);
    EXPECT_EQ(record.updateLayersCount, 1);
    EXPECT_EQ(record.updateViewCount, 1);
}

TEST_F(BrenvoConvertTest, LayersFollowShapesSeparatorsAndNames) {
    ASSERT_EQ(Import("DEF Chair Shape { geometry Box { } } Shape { geometry Box { } } Box { }"), 1) << reason;
    ASSERT_EQ(LayerCount(), 4);
    EXPECT_EQ(Name(1), "Chair");
    EXPECT_EQ(Name(2), "LAYER_0");
    // Geometry outside a Shape is a layer of its own.
    EXPECT_EQ(Name(3), "LAYER_1");
    EXPECT_EQ(L(3).triangleCount, 12);

    // After a nested Separator its parent's geometry goes back into the
    // parent's layer.
    ASSERT_EQ(Import("DEF Outer Separator { Cube { } DEF Inner Separator { Sphere { } } Cone { } }", 1), 1) << reason;
    ASSERT_EQ(LayerCount(), 3);
    EXPECT_EQ(Name(1), "Outer");
    EXPECT_EQ(L(1).triangleCount, 12 + 40);
    EXPECT_EQ(L(2).triangleCount, 360);

    // A Switch shows its chosen child only; -1 none.
    ASSERT_EQ(Import("Switch { whichChoice 1 choice [ Shape { geometry Box { } } Shape { geometry Sphere { } } "
                     "Shape { geometry Cone { } } ] } Switch { choice Shape { geometry Box { } } }"),
              1)
        << reason;
    EXPECT_EQ(Total(&Layer::triangleCount), 360);

    // -3 shows every child in VRML 1.0 (and none in VRML 2.0), in the
    // state of the group around: the Translation moves the Cone after it.
    struct SwitchCase {
        const char* text;
        int32_t version;
        int64_t triangles;
        double maxX;
    } switches[] = {
        {"Separator { Switch { whichChild -3 Cube { } Translation { translation 5 0 0 } Sphere { } } Cone { } }", 1,
         12 + 360 + 40, 6},
        {"Separator { Switch { whichChild 2 Cube { } Translation { translation 5 0 0 } Sphere { } } Cone { } }", 1,
         360 + 40, 1},
        {"Separator { Switch { Cube { } Sphere { } } Cone { } }", 1, 40, 1},
        {"Switch { whichChoice -3 choice [ Shape { geometry Box { } } Shape { geometry Cone { } } ] }", 2, 0, -DBL_MAX},
    };
    for (const SwitchCase& c : switches) {
        ASSERT_EQ(Import(c.text, c.version), 1) << c.text << ": " << reason;
        EXPECT_EQ(Total(&Layer::triangleCount), c.triangles) << c.text;
        EXPECT_NEAR(Bounds().max[0], c.maxX, 1e-5) << c.text;
    }
}

TEST_F(BrenvoConvertTest, PrimitivesHaveTheirCountsAndSizes) {
    struct Case {
        const char* node;
        int32_t vertices, edges, triangles;
    } cases[] = {
        // 20 segments: cone 2N + 2 points, 2N edges and triangles; cylinder
        // 2N + 2, 3N, 4N; sphere N/2 - 1 rings of N points and the poles,
        // 2N x (N/2 - 1) triangles.
        {"Box { size 2 4 6 }", 8, 12, 12},
        {"Cone { }", 22, 40, 40},
        {"Cylinder { }", 42, 60, 80},
        {"Sphere { }", 182, 380, 360},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Import(std::string("Shape { geometry ") + c.node + " }"), 1) << reason;
        EXPECT_EQ(L(1).vertexCount, c.vertices) << c.node;
        EXPECT_EQ(L(1).edgeCount, c.edges) << c.node;
        EXPECT_EQ(L(1).triangleCount, c.triangles) << c.node;
        EXPECT_EQ(record.refused, 0) << c.node;
    }
    ASSERT_EQ(Import("Shape { geometry Box { size 2 4 6 } }"), 1);
    Box3 b = Bounds();
    EXPECT_EQ(b.min[1], -2);
    EXPECT_EQ(b.max[2], 3);
    // Every band of the sphere alike: its points reach both poles and its
    // last ring sits one band above the south pole.
    ASSERT_EQ(Import("Shape { geometry Sphere { radius 2 } }"), 1);
    b = Bounds();
    EXPECT_FLOAT_EQ(float(b.min[2]), -2);
    EXPECT_FLOAT_EQ(float(b.max[2]), 2);
    EXPECT_FLOAT_EQ(L(1).vertices[L(1).vertexCount - 2].z, float(2 * std::cos(3.14159265358979323846 * 9 / 10)));

#if defined(_WIN32)
    // A setting below 6 segments still gives a sphere with rings. (The
    // module reads the registry the test writes only on Windows: natively
    // each module keeps its own settings.)
    UserSettingsKey key("Software\\HastrelTechnologies\\Common");
    key.WriteDword("precision", 0);
    ASSERT_EQ(Import("Shape { geometry Sphere { } }"), 1);
    key.DeleteValue("precision");
    EXPECT_EQ(L(1).vertexCount, 2 * 6 + 2);
    EXPECT_EQ(L(1).triangleCount, 2 * 6 * 2);
#endif
}

TEST_F(BrenvoConvertTest, TransformsApplyInnermostFirst) {
    struct Case {
        const char* text;
        int32_t version;
        double x, y, z;
    } cases[] = {
        // VRML 1.0: a later node applies to the points first, whatever
        // their kinds; two translations add up.
        {"Separator { Translation { translation 1 0 0 } Rotation { rotation 0 0 1 1.5707963 } "
         "Coordinate3 { point [ 1 0 0, 0 0 0 ] } IndexedLineSet { coordIndex [ 0 1 ] } }",
         1, 1, 1, 0},
        {"Separator { Translation { translation 1 0 0 } Translation { translation 0 2 0 } "
         "Coordinate3 { point [ 0 0 0, 0 0 0 ] } IndexedLineSet { coordIndex [ 0 1 ] } }",
         1, 1, 2, 0},
        {"Separator { Rotation { rotation 0 0 0 1 } Coordinate3 { point [ 1 0 0, 0 0 0 ] } "
         "IndexedLineSet { coordIndex [ 0 1 ] } }",
         1, 1, 0, 0},
        // VRML 2.0: the centre of a rotation; nested transforms inner first.
        {"Transform { center 1 0 0 rotation 0 0 1 3.14159265 children Shape { geometry IndexedLineSet { "
         "coord Coordinate { point [ 0 0 0, 0 0 0 ] } coordIndex [ 0 1 ] } } }",
         2, 2, 0, 0},
        {"Transform { translation 5 0 0 children Transform { scale 2 2 2 children Shape { geometry "
         "IndexedLineSet { coord Coordinate { point [ 1 1 1, 1 1 1 ] } coordIndex [ 0 1 ] } } } }",
         2, 7, 2, 2},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Import(c.text, c.version), 1) << reason;
        const Layer& layer = L(1);
        ASSERT_GE(layer.vertexCount, 1) << c.text;
        EXPECT_NEAR(layer.vertices[0].x, c.x, 1e-5) << c.text;
        EXPECT_NEAR(layer.vertices[0].y, c.y, 1e-5) << c.text;
        EXPECT_NEAR(layer.vertices[0].z, c.z, 1e-5) << c.text;
    }
}

TEST_F(BrenvoConvertTest, MaterialsGiveColoursAndOpacity) {
    struct Case {
        const char* material;
        int32_t version;
        uint32_t colour;
        float opacity;
    } cases[] = {
        // VRML 2.0 surfaces show their diffuse colour (the default emissive
        // black does not hide it); an emissive colour alone shows.
        {"Material { diffuseColor 1 0.5 0 }", 2, 0x00007FFF, 1},
        {"Material { }", 2, 0x00CCCCCC, 1},
        {"Material { emissiveColor 0 0 1 }", 2, 0x00FF0000, 1},
        {"Material { transparency 0.5 }", 2, 0x00CCCCCC, 0.5f},
        {"Material { diffuseColor 0 1 0 }", 1, 0x0000FF00, 1},
        {"Material { ambientColor 1 0 0 diffuseColor 0.8 0.8 0.8 }", 1, 0x000000FF, 1},
        {"Material { ambientColor 1 0 0 }", 1, 0, 1},
    };
    for (const Case& c : cases) {
        std::string text = c.version == 2 ? std::string("Shape { appearance Appearance { material ") + c.material +
                                                " } geometry Box { } }"
                                          : std::string("Separator { ") + c.material + " Cube { } }";
        ASSERT_EQ(Import(text, c.version), 1) << reason;
        ASSERT_EQ(L(1).triangleCount, 12) << c.material;
        EXPECT_EQ(L(1).triangles[0].colour, c.colour) << c.material;
        EXPECT_EQ(L(1).edges[0].colour, c.colour) << c.material;
        EXPECT_FLOAT_EQ(L(1).opacity, c.opacity) << c.material;
    }
}

TEST_F(BrenvoConvertTest, FaceSetsCheckTheirIndicesAndColourTheirFaces) {
    const char* square = "coord Coordinate { point [ 0 0 0, 1 0 0, 1 1 0, 0 1 0 ] } ";
    struct Case {
        std::string geometry;
        int32_t vertices, edges, triangles;
    } cases[] = {
        {std::string("IndexedFaceSet { ") + square + "coordIndex [ 0 1 2 -1 0 2 3 ] }", 4, 6, 2},
        {std::string("IndexedFaceSet { ") + square + "coordIndex [ 0 1 2 3 -1 ] }", 4, 4, 2},
        {std::string("IndexedFaceSet { ") + square + "coordIndex [ 0 1 1 2 3 -1 ] }", 4, 5, 2},
        // A loop closed by a point at the first one's position: filled as
        // its distinct corners outline it.
        {"IndexedFaceSet { coord Coordinate { point [ 0 0 0, 1 0 0, 1 1 0, 0 1 0, 0 0 0 ] } coordIndex [ 0 1 2 3 4 -1 "
         "] }",
         5, 5, 2},
        // Faces that name a point the list does not have are left out.
        {std::string("IndexedFaceSet { ") + square + "coordIndex [ 0 1 7 -1 0 2 3 -1 0 -5 2 ] }", 3, 3, 1},
        {std::string("IndexedFaceSet { coord Coordinate { point [ 0 0 0, 1 1 1, 2 2 2, 3 3 3 ] } coordIndex [ 0 1 2 "
                     "3 ] }"),
         4, 4, 0},
        {"IndexedFaceSet { coordIndex [ -1 -1 ] }", 0, 0, 0},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Import("Shape { geometry " + c.geometry + " }"), 1) << reason;
        EXPECT_EQ(L(1).vertexCount, c.vertices) << c.geometry;
        EXPECT_EQ(L(1).edgeCount, c.edges) << c.geometry;
        EXPECT_EQ(L(1).triangleCount, c.triangles) << c.geometry;
        EXPECT_EQ(record.refused, 0) << c.geometry;
    }

    // A non-planar hexagon is cut into triangles that keep its corners.
    ASSERT_EQ(Import("Shape { geometry IndexedFaceSet { coord Coordinate { point [ 0 0 0, 1 0 0, 2 0 1, 2 1 1, 1 1 0, "
                     "0 1 0 ] } coordIndex [ 0 1 2 3 4 5 ] } }"),
              1);
    EXPECT_EQ(L(1).triangleCount, 4);

    // Colours per face and per vertex; without colorIndex a corner takes
    // the colour of its point.
    ASSERT_EQ(Import(std::string("Shape { geometry IndexedFaceSet { ") + square +
                     "color Color { color [ 1 0 0, 0 1 0, 0 0 1 ] } colorPerVertex FALSE "
                     "coordIndex [ 0 1 2 -1 0 2 3 -1 0 1 3 -1 1 2 3 ] } }"),
              1);
    ASSERT_EQ(L(1).triangleCount, 4);
    EXPECT_EQ(L(1).triangles[0].colour, 0x0000FFu);
    EXPECT_EQ(L(1).triangles[2].colour, 0xFF0000u);
    EXPECT_EQ(L(1).triangles[3].colour, 0u);
    ASSERT_EQ(Import(std::string("Shape { geometry IndexedFaceSet { ") + square +
                     "color Color { color [ 0 0 0, 0 0 0, 1 1 1, 1 1 1 ] } coordIndex [ 2 3 0 ] } }"),
              1);
    EXPECT_EQ(L(1).triangles[0].colour, 0xAAAAAAu);

    // VRML 1.0: colours per face from the material binding.
    ASSERT_EQ(Import("Separator { Material { diffuseColor [ 1 0 0, 0 0 1 ] } MaterialBinding { value PER_FACE } "
                     "Coordinate3 { point [ 0 0 0, 1 0 0, 1 1 0, 0 1 0 ] } "
                     "IndexedFaceSet { coordIndex [ 0 1 2 -1 0 2 3 -1 ] } }",
                     1),
              1);
    EXPECT_EQ(L(1).triangles[0].colour, 0x0000FFu);
    EXPECT_EQ(L(1).triangles[1].colour, 0xFF0000u);
}

TEST_F(BrenvoConvertTest, LinesPointsAndGrids) {
    ASSERT_EQ(Import("Shape { geometry IndexedLineSet { coord Coordinate { point [ 0 0 0, 1 0 0, 2 0 0, 3 0 0, 4 0 0 "
                     "] } coordIndex [ 0 1 2 -1 3 4 ] } }"),
              1);
    EXPECT_EQ(L(1).vertexCount, 5);
    ASSERT_EQ(L(1).edgeCount, 3);
    EXPECT_EQ(L(1).edges[2].vertexA, 3u);
    EXPECT_EQ(L(1).edges[2].vertexB, 4u);

    ASSERT_EQ(Import("Separator { Coordinate3 { point [ 0 0 0, 1 0 0, 2 0 0, 3 0 0, 4 0 0 ] } "
                     "PointSet { startIndex 2 numPoints -1 } PointSet { startIndex 3 numPoints 9 } }",
                     1),
              1);
    ASSERT_EQ(L(1).vertexCount, 5);
    EXPECT_EQ(L(1).vertices[0].x, 2);
    EXPECT_NE(L(1).vertices[0].flags & VertexPoint, 0);

    // A grid of 3 x 2 in a layer of its own beside its Shape's.
    ASSERT_EQ(Import("Shape { geometry ElevationGrid { xDimension 3 zDimension 2 xSpacing 2 height [ 0 1 2 3 4 5 ] } "
                     "}"),
              1);
    ASSERT_EQ(LayerCount(), 3);
    EXPECT_EQ(L(1).vertexCount, 0);
    EXPECT_EQ(L(2).vertexCount, 6);
    EXPECT_EQ(L(2).edgeCount, 7);
    EXPECT_EQ(L(2).triangleCount, 4);
    EXPECT_EQ(L(2).vertices[4].x, 2);
    EXPECT_EQ(L(2).vertices[4].y, 4);
    EXPECT_EQ(L(2).vertices[4].z, 1);
}

TEST_F(BrenvoConvertTest, ExtrusionsFollowTheirSpines) {
    ASSERT_EQ(Import("Shape { geometry Extrusion { } }"), 1);
    ASSERT_EQ(LayerCount(), 3);
    EXPECT_EQ(L(2).vertexCount, 10);
    EXPECT_EQ(L(2).edgeCount, 13);
    EXPECT_EQ(L(2).triangleCount, 8 + 2 + 2);

    // A spine along x: every ring lies across it, at x 0 or 3.
    ASSERT_EQ(Import("Shape { geometry Extrusion { spine [ 0 0 0, 3 0 0 ] beginCap FALSE endCap FALSE } }"), 1);
    ASSERT_EQ(L(2).vertexCount, 10);
    EXPECT_EQ(L(2).triangleCount, 8);
    for (int32_t v = 0; v < 10; ++v) EXPECT_NEAR(L(2).vertices[v].x, v < 5 ? 0 : 3, 1e-6) << v;

    // A bent spine in the XY plane: the rings follow the bend.
    ASSERT_EQ(Import("Shape { geometry Extrusion { spine [ 0 0 0, 0 1 0, 1 2 0 ] scale [ ] orientation [ ] } }"), 1);
    ASSERT_EQ(L(2).vertexCount, 15);
    EXPECT_NEAR(L(2).vertices[10].x + L(2).vertices[12].x, 2, 1e-6);

    // Degenerate ones draw what they can and never fail the import.
    for (const char* e : {"spine [ 0 0 0, 0 0 0 ]", "spine [ 1 1 1 ]", "crossSection [ ]", "scale [ 1 1, 2 2, 3 3 ]"}) {
        ASSERT_EQ(Import(std::string("Shape { geometry Extrusion { ") + e + " } }"), 1) << e << ": " << reason;
        EXPECT_EQ(record.refused, 0) << e;
    }
}

TEST_F(BrenvoConvertTest, TextsAndSkippedNodes) {
    ASSERT_EQ(Import("Separator { FontStyle { size 10 family SANS style BOLD } "
                     "AsciiText { string [ \"a\", \"b\", \"c\" ] } }",
                     1),
              1);
    ASSERT_EQ(L(1).textCount, 3);
    EXPECT_EQ(L(1).texts[2]->y, -20);
    EXPECT_EQ(L(1).texts[2]->height, 10);
    EXPECT_STREQ(L(1).texts[0]->faceName, "Arial");
    EXPECT_EQ(L(1).texts[0]->weight, 700u);

    ASSERT_EQ(Import("Transform { scale 2 2 2 children Shape { geometry Text { string \"x\" fontStyle FontStyle { "
                     "style \"BOLDITALIC\" family \"SANS\" justify \"END\" } } } }"),
              1);
    ASSERT_EQ(L(1).textCount, 1);
    EXPECT_EQ(L(1).texts[0]->height, 1);
    EXPECT_EQ(L(1).texts[0]->oblique, 20);
    EXPECT_EQ(L(1).texts[0]->weight, 700u);
    EXPECT_EQ(L(1).texts[0]->horizontalJustify, 2);
    EXPECT_STREQ(L(1).texts[0]->faceName, "SANS");

    // A text without a font style takes VRML 1.0's default one (10 high,
    // serif); a face set without coordinates is left out, and the import
    // says so; the rest imports.
    ASSERT_EQ(Import("Separator { AsciiText { string [ \"kept\", \"too\" ] } IndexedFaceSet { coordIndex [ 0 1 2 ] } "
                     "Cube { } }",
                     1),
              1)
        << reason;
    ASSERT_EQ(L(1).textCount, 2);
    EXPECT_EQ(L(1).texts[1]->y, -10);
    EXPECT_EQ(L(1).texts[1]->height, 10);
    EXPECT_STREQ(L(1).texts[1]->faceName, "TimesNewRoman");
    EXPECT_EQ(L(1).texts[1]->weight, 400u);
    EXPECT_EQ(Total(&Layer::triangleCount), 12);
    EXPECT_NE(record.leftOut.find("1 part of the file left out; the first: IndexedFaceSet has no coordinates"),
              std::string::npos)
        << record.leftOut;
}

TEST_F(BrenvoConvertTest, UsesConvertAgainWithinBounds) {
    ASSERT_EQ(Import("DEF S Shape { geometry Box { } } Transform { translation 10 0 0 children USE S }"), 1);
    ASSERT_EQ(LayerCount(), 3);
    EXPECT_EQ(Name(2), "S");
    EXPECT_EQ(Bounds().max[0], 11);

    // A node that a field given again replaced is still the one its name
    // names: the use draws it.
    for (const char* text : {"Shape { geometry DEF A Box { } geometry Sphere { } } Shape { geometry USE A }",
                             "Group { children [ Shape { geometry DEF A Box { } } ] children [ Shape { geometry "
                             "Sphere { } } Shape { geometry USE A } ] }",
                             "PROTO P [ field MFNode kids [ ] ] { Group { children IS kids } } "
                             "P { kids [ DEF A Shape { geometry Box { } } ] kids [ Shape { geometry Sphere { } } ] } "
                             "Group { children USE A }"}) {
        ASSERT_EQ(Import(text), 1) << text << ": " << reason;
        EXPECT_EQ(Total(&Layer::triangleCount), 360 + 12) << text;
    }

    // Each group uses the one before twice: 2^30 conversions of a group
    // that draws nothing, weighed as copies of it before any is made.
    std::string doubling = "DEF G0 Group { } ";
    for (int i = 1; i <= 30; ++i)
        doubling += "DEF G" + std::to_string(i) + " Group { children [ USE G" + std::to_string(i - 1) + " USE G" +
                    std::to_string(i - 1) + " ] } ";
    EXPECT_EQ(Import(doubling), 0);
    EXPECT_NE(reason.find("the scene expands past the import's memory budget"), std::string::npos) << reason;
    EXPECT_EQ(document->layers->layerCount, 0);
}

// A face set gives its lists back once it is drawn, unless a USE draws it
// again: every copy of a face set, of a group around one or of a prototype
// instance, and every face set sharing a Coordinate, has all its triangles.
TEST_F(BrenvoConvertTest, FaceSetsDrawnAgainKeepTheirLists) {
    const std::string set =
        "IndexedFaceSet { coord DEF C Coordinate { point [ 0 0 0, 1 0 0, 1 1 0, 0 1 0 ] } coordIndex [ 0 1 2 -1 0 2 3 "
        "] }";
    struct Case {
        std::string text;
        int32_t version;
        int64_t triangles;
    } cases[] = {
        {"Shape { geometry DEF S " + set + " } Shape { geometry USE S }", 2, 4},
        {"DEF G Group { children Shape { geometry " + set + " } } Transform { children USE G }", 2, 4},
        {"Shape { geometry " + set + " } Shape { geometry IndexedFaceSet { coord USE C coordIndex [ 0 1 2 ] } }", 2, 3},
        {"PROTO P [ ] { Group { children [ DEF X Shape { geometry " + set + " } USE X ] } } P { } P { }", 2, 8},
        {"DEF T Separator { Coordinate3 { point [ 0 0 0, 1 0 0, 1 1 0 ] } IndexedFaceSet { coordIndex [ 0 1 2 ] } } "
         "USE T",
         1, 2},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Import(c.text, c.version), 1) << c.text << ": " << reason;
        EXPECT_EQ(Total(&Layer::triangleCount), c.triangles) << c.text;
    }
}

TEST_F(BrenvoConvertTest, CorpusMatchesCoinWhereTheConventionsAgree) {
    std::string root = VrmlTestData();
    if (root.empty()) GTEST_SKIP() << "no test corpus (set HV_TESTDATA)";
    struct Case {
        const char* path;
        int64_t triangles;  // Coin's: face sets, grids and extrusions only
        double min[3], max[3];
        bool exact;  // bounds equal to Coin's; else inside them
    } cases[] = {
        {"vrml/v2/teapot.wrl", 3014, {-2.63679, 0.00714648, -1.3289}, {3.0115, 2.77255, 2.18272}, true},
        {"vrml/v2/reuse_coordinate.wrl", 448, {-11.1721, -11.1721, -1}, {71.1721, 11.1721, 64}, true},
        {"vrml/v2/extrusion_concave_cap.wrl", 68, {-1.09, 44.84, 0}, {80.7, 233.72, 50}, true},
        {"vrml/v2/proto_nested.wrl", 360, {-1.1, -1, -6.1}, {11.1, 1.1, 1.1}, true},
        // The true box of the grid: Coin's is one spacing larger.
        {"vrml/v2/elevation_grid.wrl", 32, {0, 0, 0}, {14, 3, 4.5}, true},
        // Coin bounds each rotated part by its turned box, a larger one.
        {"vrml/v2/castle.wrl", 1066, {-148.839, -132.699, -1.9804}, {161.879, 147.82, 64}, false},
        {"vrml/v1/castle.wrl", 1066, {-148.839, -132.699, -1.9804}, {161.879, 147.82, 64}, false},
        {"vrml/v2/warbird.wrl", 251, {-600, -600, -35}, {600, 600, 2.07123}, false},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(ImportFile(root + "/" + c.path), 1) << c.path << ": " << reason;
        EXPECT_EQ(Total(&Layer::triangleCount), c.triangles) << c.path;
        EXPECT_EQ(record.refused, 0) << c.path;
        Box3 b = Bounds();
        for (int k = 0; k < 3; ++k) {
            if (c.exact) {
                EXPECT_NEAR(b.min[k], c.min[k], 1e-4) << c.path << " " << k;
                EXPECT_NEAR(b.max[k], c.max[k], 1e-4) << c.path << " " << k;
            } else {
                EXPECT_GE(b.min[k], c.min[k] - 1e-4) << c.path << " " << k;
                EXPECT_LE(b.max[k], c.max[k] + 1e-4) << c.path << " " << k;
            }
        }
    }
    // Every file of the corpus imports.
    for (const char* folder : {"v1", "v2"})
        for (const auto& entry : std::filesystem::directory_iterator(root + "/vrml/" + folder)) {
            if (entry.path().extension() != ".wrl") continue;
            EXPECT_EQ(ImportFile(entry.path().string()), 1) << entry.path() << ": " << reason;
            EXPECT_EQ(record.refused, 0) << entry.path();
        }
}

}  // namespace
