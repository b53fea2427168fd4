// The DXF filter as a host meets it: the contract's answers, the counts
// and placement of the converted entities, layers, linetypes, colours, the
// end-of-import codes and the active view, and drawings that fail with
// the library's status and a reason, leaving the document as it was.
#include <cmath>
#include <sstream>

#include "dorsen_test_host.h"
#include "host_linetype.h"

namespace {

constexpr double Pi = 3.14159265358979323846;

TEST_F(DorsenTest, AnswersTheContract) {
    const FilterModule& m = *host.Modules()[0];
    const char bytes[4] = {'d', 'a', 'c', 'A'};
    EXPECT_EQ(std::memcmp(&m.tag, bytes, 4), 0);
    EXPECT_EQ(m.kinds, FilterKindImport);
    ASSERT_EQ(m.formats.size(), 1u);
    EXPECT_EQ(m.formats[0].description, "Drawing eXchange Format (*.DXF)");
    EXPECT_EQ(m.formats[0].pattern, "*.DXF");
    EXPECT_NE(host.ModuleFor("C:\\plans\\site.dxf"), nullptr);
    EXPECT_EQ(host.ModuleFor("C:\\plans\\site.dwg"), nullptr);
    for (int32_t op : {2, 3, 4, 8, 9, 14, 15}) {
        int32_t count = 0;
        EXPECT_EQ(m.Call(op, &count, 0), 0) << op;
        EXPECT_EQ(count, 0) << op;
    }
}

// One entity on layer 0, its vertex, edge and triangle counts at
// precision 5 (20 segments, at least 3 points to an arc).
TEST_F(DorsenTest, CurvesTakeTheirPointCounts) {
    const struct Case {
        const char* what;
        std::string entity;
        int32_t vertices, edges, triangles;
    } cases[] = {
        {"arc of 100 degrees", "0\nARC\n8\n0\n40\n1\n50\n0\n51\n100\n", 7, 6, 0},
        {"arc from 0 to 0", "0\nARC\n8\n0\n40\n1\n50\n0\n51\n0\n", 3, 2, 0},
        {"arc from 350 to 10", "0\nARC\n8\n0\n40\n1\n50\n350\n51\n10\n", 3, 2, 0},
        // Angles many turns apart sweep what is left of the last turn.
        {"arc of huge angles", "0\nARC\n8\n0\n40\n1\n50\n0\n51\n1e300\n", -1, -1, 0},
        {"circle", "0\nCIRCLE\n8\n0\n40\n1000\n", 20, 20, 0},
        {"closed ellipse", "0\nELLIPSE\n8\n0\n11\n2\n40\n0.5\n41\n0\n42\n6.283185307179586\n", 20, 20, 0},
        {"open ellipse", "0\nELLIPSE\n8\n0\n11\n2\n40\n0.5\n41\n0\n42\n1\n", 4, 3, 0},
        {"ellipse of huge parameters", "0\nELLIPSE\n8\n0\n11\n2\n40\n0.5\n41\n0\n42\n1e300\n", 20, 20, 0},
        {"line with thickness", "0\nLINE\n8\n0\n39\n2\n11\n1\n", 4, 1, 2},
        // 20 side triangles and a top closed over the whole ring.
        {"circle with thickness", "0\nCIRCLE\n8\n0\n39\n1\n40\n1\n", 40, 20 + 20 + 20, 40 + 18},
        {"point", "0\nPOINT\n8\n0\n10\n1\n", 1, 0, 0},
        {"spline",
         "0\nSPLINE\n8\n0\n70\n8\n71\n3\n72\n8\n73\n4\n40\n0\n40\n0\n40\n0\n40\n0\n40\n1\n40\n1\n40\n1\n40\n1\n"
         "10\n0\n20\n0\n10\n1\n20\n1\n10\n2\n20\n-1\n10\n3\n20\n0\n",
         10, 9, 0},
        {"closed spline without knots",
         "0\nSPLINE\n8\n0\n70\n9\n71\n3\n73\n4\n"
         "10\n0\n20\n0\n10\n1\n20\n1\n10\n2\n20\n-1\n10\n3\n20\n0\n",
         10, 10, 0},
        {"spline of a degree its points cannot carry", "0\nSPLINE\n8\n0\n71\n5\n73\n2\n10\n0\n20\n0\n10\n1\n20\n1\n", 0,
         0, 0},
        {"spline by its fit points alone", "0\nSPLINE\n8\n0\n71\n3\n74\n3\n11\n0\n21\n0\n11\n1\n21\n1\n11\n2\n21\n0\n",
         3, 2, 0},
        {"line not finite", "0\nLINE\n8\n0\n10\n1e300\n11\n1\n", 0, 0, 0},
        {"invisible line", "0\nLINE\n8\n0\n60\n1\n11\n1\n", 0, 0, 0},
    };
    for (const Case& c : cases) {
        Reset();
        ASSERT_EQ(Import(Drawing(c.entity)), 1) << c.what << ": " << reason;
        const Layer* layer = LayerNamed("0");
        ASSERT_NE(layer, nullptr) << c.what;
        if (c.vertices < 0) {
            EXPECT_GE(layer->vertexCount, 3) << c.what;
            EXPECT_LE(layer->vertexCount, 22) << c.what;
            continue;
        }
        EXPECT_EQ(layer->vertexCount, c.vertices) << c.what;
        EXPECT_EQ(layer->edgeCount, c.edges) << c.what;
        EXPECT_EQ(layer->triangleCount, c.triangles) << c.what;
    }
}

TEST_F(DorsenTest, PointsLandWhereTheirEntitiesPutThem) {
    const std::string entities =
        // An arc of radius 2 about (10, 0) from 0 to 90 degrees.
        "0\nARC\n8\n0\n10\n10\n40\n2\n50\n0\n51\n90\n"
        // A circle on the far side of its plane: (x, y) turns to (-x, y).
        "0\nCIRCLE\n8\nB\n10\n5\n20\n0\n30\n3\n40\n1\n210\n0\n220\n0\n230\n-1\n"
        // An ellipse whose major axis points along +Y, in a plane seen
        // from +X: its minor axis (N x major) runs along +Z.
        "0\nELLIPSE\n8\nC\n11\n0\n21\n4\n31\n0\n40\n0.5\n41\n0\n42\n6.283185307179586\n210\n1\n220\n0\n230\n0\n"
        "0\nPOINT\n8\nD\n10\n1\n20\n2\n30\n3\n";
    ASSERT_EQ(Import(Drawing(entities)), 1) << reason;
    const Layer* arc = LayerNamed("0");
    ASSERT_EQ(arc->vertexCount, 7);
    EXPECT_FLOAT_EQ(arc->vertices[0].x, 12);
    EXPECT_NEAR(arc->vertices[6].x, 10, 1e-5);
    EXPECT_FLOAT_EQ(arc->vertices[6].y, 2);
    const Layer* circle = LayerNamed("B");
    ASSERT_EQ(circle->vertexCount, 20);
    EXPECT_FLOAT_EQ(circle->vertices[0].x, -6);
    EXPECT_FLOAT_EQ(circle->vertices[0].z, -3);
    const Layer* ellipse = LayerNamed("C");
    ASSERT_EQ(ellipse->vertexCount, 20);
    EXPECT_FLOAT_EQ(ellipse->vertices[0].y, 4);
    EXPECT_FLOAT_EQ(ellipse->vertices[5].z, 2);
    EXPECT_NEAR(ellipse->vertices[5].y, 0, 1e-5);
    EXPECT_FLOAT_EQ(ellipse->vertices[5].x, 0);
    const Layer* point = LayerNamed("D");
    ASSERT_EQ(point->vertexCount, 1);
    EXPECT_EQ(point->vertices[0].flags & 4, 4);
    EXPECT_FLOAT_EQ(point->vertices[0].z, 3);
}

TEST_F(DorsenTest, LayersLinetypesAndColoursReachTheHost) {
    const std::string longName(50, 'L');
    const std::string tables = Table("LTYPE",
                                     "0\nLTYPE\n2\nCONTINUOUS\n70\n0\n73\n0\n"
                                     "0\nLTYPE\n2\nDASHED\n70\n0\n73\n2\n40\n0.75\n49\n0.5\n49\n-0.25\n") +
                               Table("LAYER",
                                     "0\nLAYER\n2\n0\n70\n0\n62\n7\n6\nCONTINUOUS\n"
                                     "0\nLAYER\n2\nWALLS\n70\n0\n62\n1\n6\nDashed\n"
                                     "0\nLAYER\n2\nFROZEN\n70\n1\n62\n3\n6\nCONTINUOUS\n"
                                     "0\nLAYER\n2\nOFF\n70\n0\n62\n-4\n6\nCONTINUOUS\n"
                                     "0\nLAYER\n2\n" +
                                         longName + "\n70\n0\n62\n5\n6\nCONTINUOUS\n");
    const std::string line = "0\nLINE\n11\n1\n";
    const std::string entities = line + "8\nWALLS\n" +                     // BYLAYER: red, the layer's DASHED
                                 line + "8\nWALLS\n62\n7\n6\nbyLayer\n" +  // 7 is black; "bylayer" in any case
                                 line + "8\nWALLS\n62\n-3\n6\ndashed\n" +  // negative: BYLAYER; the name in any case
                                 line + "8\nWALLS\n62\n0\n6\nBYBLOCK\n" +  // BYBLOCK outside a block: black
                                 line + "8\n" + longName + "\n" +          // a name longer than the host keeps
                                 line + "8\nMISSING\n62\n3\n";             // a layer the table lacks
    ASSERT_EQ(Import(Drawing(entities, tables)), 1) << reason;

    // Every linetype goes to the host, in table order, with its dashes.
    const OCObjectList& linetypes = document->layers->hostList;
    ASSERT_EQ(linetypes.count, 2);
    const auto* dashed = static_cast<const HostLinetype*>(const_cast<OCObjectList&>(linetypes).GetAt(1));
    EXPECT_STREQ(dashed->name.buffer, "DASHED");
    EXPECT_EQ(dashed->index, 1);
    EXPECT_EQ(dashed->dashLengths, (std::vector<double>{0.5, -0.25}));
    EXPECT_EQ(static_cast<const HostLinetype*>(const_cast<OCObjectList&>(linetypes).GetAt(0))->index, -1);

    const Layer* walls = LayerNamed("WALLS");
    ASSERT_NE(walls, nullptr);
    ASSERT_EQ(walls->edgeCount, 4);
    const struct {
        uint32_t colour;
        uint16_t style;
    } edges[] = {{0x0000FF, 1}, {0, 1}, {0x0000FF, 1}, {0, 0xFFFF}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(walls->edges[i].colour, edges[i].colour) << i;
        EXPECT_EQ(walls->edges[i].lineStyle, edges[i].style) << i;
    }
    EXPECT_EQ(LayerNamed("FROZEN")->visible, 0);
    EXPECT_EQ(LayerNamed("OFF")->visible, 0);
    EXPECT_EQ(walls->visible, 1);
    const Layer* longLayer = LayerNamed(longName.substr(0, 42).c_str());
    ASSERT_NE(longLayer, nullptr);
    EXPECT_EQ(longLayer->edgeCount, 1);
    EXPECT_EQ(longLayer->edges[0].colour, 0xFF0000u);
    // Its BYLAYER line takes its own layer's CONTINUOUS, not the DASHED of
    // the layer the entities before it were on.
    EXPECT_EQ(longLayer->edges[0].lineStyle, 0);
    const Layer* missing = LayerNamed("MISSING");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->edgeCount, 1);
    EXPECT_EQ(missing->edges[0].colour, 0x00FF00u);

    // A second drawing with the same layers adds none of them again and
    // leaves their visibility alone.
    LayerNamed("FROZEN")->visible = 1;
    const int32_t layers = document->layers->layerCount;
    ASSERT_EQ(Import(Drawing(line + "8\nWALLS\n", tables)), 1) << reason;
    EXPECT_EQ(document->layers->layerCount, layers);
    EXPECT_EQ(LayerNamed("FROZEN")->visible, 1);
    EXPECT_EQ(document->layers->hostList.count, 4);
}

TEST_F(DorsenTest, TheImportEndsWithTheSceneAndTheActiveView) {
    // Looking down, twisted by 30 degrees, 50 high about (10, 20) of the
    // screen, whose axes the twist turned back: about (18.66, 12.32) of the
    // world, where a short line lies.
    const std::string vport = Table("VPORT",
                                    "0\nVPORT\n2\n*ACTIVE\n70\n0\n12\n10\n22\n20\n16\n0\n26\n0\n36\n1\n"
                                    "17\n0\n27\n0\n37\n0\n40\n50\n51\n30\n");
    ASSERT_EQ(Import(Drawing("0\nLINE\n8\n0\n10\n15\n20\n10\n11\n20\n21\n14\n", vport)), 1) << reason;
    EXPECT_TRUE(record.hasBackground);
    EXPECT_EQ(record.backgroundScheme, ColourSchemeCustom);
    EXPECT_EQ(record.background, 0xFFFFFFu);
    EXPECT_EQ(record.cleanCount, 1);
    EXPECT_FLOAT_EQ(record.cleanTolerance, 1e-5f);
    EXPECT_EQ(record.updateLayersCount, 1);
    EXPECT_EQ(record.updateViewCount, 1);
    EXPECT_EQ(record.documentOptionCount, 1);
    EXPECT_EQ(record.documentOptionValue, 1);
    EXPECT_EQ(record.documentOptionFlag, 1);
    ASSERT_EQ(record.views.size(), 1u);
    EXPECT_EQ(record.views[0].kind, 7);
    const ViewCamera& camera = document->camera;
    EXPECT_STREQ(camera.name, "*ACTIVE");
    EXPECT_EQ(camera.viewKind, 1u);
    EXPECT_EQ(camera.parallel, 1);
    EXPECT_NEAR(camera.azimuth, -Pi / 2 - Pi / 6, 1e-5);
    EXPECT_FLOAT_EQ(camera.elevation, 0);
    EXPECT_FLOAT_EQ(camera.distance, 50);
    const double c = std::cos(Pi / 6), s = std::sin(Pi / 6);
    EXPECT_NEAR(camera.target.x, 10 * c + 20 * s, 1e-5);
    EXPECT_NEAR(camera.target.y, -10 * s + 20 * c, 1e-5);
    // The eye stands above the target, not at the offset itself.
    EXPECT_FLOAT_EQ(camera.eye.x, camera.target.x);
    EXPECT_FLOAT_EQ(camera.eye.z, 50);
    // The view's height fills the picture's.
    EXPECT_FLOAT_EQ(camera.focal, 600);
    EXPECT_NEAR(document->light.azimuth, -Pi / 4, 1e-6);
    EXPECT_NEAR(document->light.elevation, Pi / 4, 1e-6);
    ASSERT_GE(record.progress.size(), 2u);
    EXPECT_EQ(record.progress[record.progress.size() - 2], 95);
    EXPECT_EQ(record.progress.back(), 100);

    // A direction of no length looks down rather than dividing by zero;
    // another direction is a perspective view of its own angles.
    const struct {
        const char* direction;
        uint32_t view;
        double azimuth, elevation;
    } cases[] = {{"16\n0\n26\n0\n36\n0\n", 1, -Pi / 2, 0}, {"16\n1\n26\n1\n36\n0\n", 4, Pi / 4, Pi / 2}};
    for (const auto& c : cases) {
        Reset();
        const std::string table =
            Table("VPORT", std::string("0\nVPORT\n2\n*Active\n70\n0\n") + c.direction + "40\n10\n");
        ASSERT_EQ(Import(Drawing("0\nLINE\n8\n0\n11\n1\n", table)), 1) << reason;
        ASSERT_EQ(record.views.size(), 1u) << c.direction;
        EXPECT_EQ(document->camera.viewKind, c.view);
        EXPECT_NEAR(document->camera.azimuth, c.azimuth, 1e-6);
        EXPECT_NEAR(document->camera.elevation, c.elevation, 1e-6);
        EXPECT_TRUE(std::isfinite(document->camera.eye.x) && std::isfinite(document->camera.eye.y));
    }
}

TEST_F(DorsenTest, AnActiveViewThatShowsNoneOfTheDrawingIsCentredOnIt) {
    // A view 297 high about (1000, 800), far beside a drawing 12 wide at
    // the origin (as some programs save a sheet's default view whatever
    // the drawing holds): the view looks at the drawing, which fills it
    // but for a margin of a twentieth on each side.
    const std::string vport =
        Table("VPORT", "0\nVPORT\n2\n*Active\n70\n0\n12\n1000\n22\n800\n16\n0\n26\n0\n36\n1\n40\n297\n");
    ASSERT_EQ(Import(Drawing("0\nLINE\n8\n0\n11\n12\n21\n7\n", vport)), 1) << reason;
    ASSERT_EQ(record.views.size(), 1u);
    const ViewCamera& camera = document->camera;
    EXPECT_EQ(camera.viewKind, 1u);
    EXPECT_EQ(camera.parallel, 1);
    EXPECT_FLOAT_EQ(camera.target.x, 6);
    EXPECT_FLOAT_EQ(camera.target.y, 3.5f);
    // 12 wide with the margin across the picture's 800 pixels.
    EXPECT_NEAR(camera.focal / camera.distance * 12 * 1.1, 800, 1e-3);
}

TEST_F(DorsenTest, ADrawingWithoutVerticesOrViewEndsQuietly) {
    const struct {
        std::string content;
        uint32_t views;
    } cases[] = {
        // Vertices but no active view: the reset perspective camera.
        {Drawing("0\nLINE\n8\n0\n11\n1\n"), 0},
        // No vertex: none of the end-of-import codes.
        {Drawing("0\nRAY\n8\n0\n11\n1\n"), 0},
        // A paper-space layout with nothing on it: model space instead.
        {Drawing("0\nLINE\n8\n0\n11\n1\n", "", 0), 0},
    };
    for (const auto& c : cases) {
        Reset();
        ASSERT_EQ(Import(c.content), 1) << reason;
        EXPECT_EQ(record.views.size(), c.views);
        EXPECT_EQ(record.progress.back(), 100);
        const bool any = document->layers->layerCount > 0 && document->layers->layers[0]->vertexCount > 0;
        EXPECT_EQ(record.cleanCount, any ? 1 : 0);
        EXPECT_EQ(record.documentOptionCount, any ? 1 : 0);
        if (any) {
            EXPECT_EQ(document->camera.viewKind, 4u);
        }
    }
}

TEST_F(DorsenTest, ProgressRunsFromReadingThroughConversion) {
    std::string entities;
    for (int i = 0; i < 250; ++i) entities += "0\nPOINT\n8\n0\n10\n" + std::to_string(i) + "\n";
    ASSERT_EQ(Import(Drawing(entities)), 1) << reason;
    std::vector<int32_t> conversion;
    for (int32_t p : record.progress)
        if (p > 50 && p < 95) conversion.push_back(p);
    EXPECT_EQ(conversion, (std::vector<int32_t>{68, 86}));
    for (size_t i = 0; i < record.progress.size(); ++i) EXPECT_LE(record.progress[i], 100);
}

TEST_F(DorsenTest, DrawingsThatCannotBeReadFailWithTheLibrarysStatus) {
    const std::string root = TestData();
    struct Case {
        std::string path;
        int32_t status;
        const char* why;
    };
    std::vector<Case> cases = {{"/nonexistent/folder/plan.dxf", 0, "cannot be read"}};
    if (!root.empty()) {
        cases.push_back({root + "/damaged/dxf_r12_truncated.dxf", 0, "cannot be read"});
        cases.push_back({root + "/damaged/dxf_bad_counts.dxf", 0, "cannot be read"});
        cases.push_back({root + "/damaged/dwg_r13_truncated.dwg", 0, "cannot be read"});
        cases.push_back({root + "/dwg/unsupported/example_2004.dwg", 3, "DWG version"});
    }
    for (const Case& c : cases) {
        Reset();
        // Something already in the scene stays as it was.
        document->layers->AddLayer("kept")->AddVertex(1, 2, 3, 0);
        EXPECT_EQ(ImportFile(c.path), c.status) << c.path;
        EXPECT_NE(reason.find(c.why), std::string::npos) << reason;
        ASSERT_EQ(document->layers->layerCount, 1) << c.path;
        EXPECT_EQ(document->layers->layers[0]->vertexCount, 1);
        EXPECT_EQ(document->layers->hostList.count, 0);
    }
}

TEST_F(DorsenTest, ADwgDrawingIsReadByItsExtension) {
    const std::string root = TestData();
    if (root.empty()) GTEST_SKIP() << "the corpus (HV_TESTDATA or ../shared/testdata) is absent";
    // The same drawing saved as DWG and as DXF gives the same scene.
    std::vector<std::string> summaries;
    for (const char* file : {"/dwg/r2000/entities-3d.dwg", "/dwg/r2000/entities-3d.dxf"}) {
        Reset();
        ASSERT_EQ(ImportFile(root + file), 1) << reason;
        std::ostringstream summary;
        for (int32_t i = 0; i < document->layers->layerCount; ++i) {
            const Layer& l = *document->layers->layers[i];
            summary << l.name << ": " << l.vertexCount << " " << l.edgeCount << " " << l.triangleCount << "\n";
        }
        for (float b : document->layers->bounds) summary << b << " ";
        summaries.push_back(summary.str());
    }
    EXPECT_EQ(summaries[0], summaries[1]);
    EXPECT_EQ(summaries[0].find("0: 0 "), std::string::npos) << summaries[0];
}

}  // namespace
