// The DXF filter's polylines, meshes, faces, block insertions, dimensions,
// paper-space viewports, ACIS bodies and images, through the host.
#include <cmath>

#include "dorsen_test_host.h"

namespace {

std::string Vertex(double x, double y, const std::string& more = "") {
    return "0\nVERTEX\n8\n0\n10\n" + std::to_string(x) + "\n20\n" + std::to_string(y) + "\n" + more;
}

// A 3 x 4 grid of mesh vertices (x = column, y = row).
std::string MeshGrid(int rows, int columns) {
    std::string v;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) v += Vertex(c, r, "70\n64\n");
    return v;
}

// One entity on layer 0: vertex, edge and triangle counts at precision 5.
TEST_F(DorsenTest, SurfacesAndChainsTakeTheirCounts) {
    const std::string seqend = "0\nSEQEND\n8\n0\n";
    const struct Case {
        const char* what;
        std::string entity;
        int32_t vertices, edges, triangles;
    } cases[] = {
        {"closed 2D polyline",
         "0\nPOLYLINE\n8\n0\n66\n1\n70\n1\n" + Vertex(0, 0) + Vertex(1, 0) + Vertex(1, 1) + Vertex(0, 1) + seqend, 4, 4,
         0},
        // The arc of bulge 0.5 takes 5 steps: 5 points after the first.
        {"bulged 2D polyline", "0\nPOLYLINE\n8\n0\n66\n1\n" + Vertex(0, 0, "42\n0.5\n") + Vertex(2, 0) + seqend, 6, 5,
         0},
        {"spline frame vertex passed over",
         "0\nPOLYLINE\n8\n0\n66\n1\n" + Vertex(0, 0) + Vertex(5, 5, "70\n16\n") + Vertex(1, 0, "70\n8\n") + seqend, 2,
         1, 0},
        {"closed polyline of one vertex", "0\nPOLYLINE\n8\n0\n66\n1\n70\n1\n" + Vertex(3, 3) + seqend, 1, 1, 0},
        {"3 x 4 mesh", "0\nPOLYLINE\n8\n0\n66\n1\n70\n16\n71\n3\n72\n4\n" + MeshGrid(3, 4) + seqend, 12, 17, 12},
        {"3 x 4 mesh closed in N", "0\nPOLYLINE\n8\n0\n66\n1\n70\n48\n71\n3\n72\n4\n" + MeshGrid(3, 4) + seqend, 12, 20,
         16},
        {"3 x 4 mesh closed both ways", "0\nPOLYLINE\n8\n0\n66\n1\n70\n49\n71\n3\n72\n4\n" + MeshGrid(3, 4) + seqend,
         12, 24, 24},
        {"mesh short of vertices", "0\nPOLYLINE\n8\n0\n66\n1\n70\n16\n71\n3\n72\n4\n" + MeshGrid(2, 4) + seqend, 0, 0,
         0},
        {"mesh of negative counts", "0\nPOLYLINE\n8\n0\n66\n1\n70\n16\n71\n-3\n72\n-4\n" + MeshGrid(3, 4) + seqend, 0,
         0, 0},
        {"smooth mesh of no density",
         "0\nPOLYLINE\n8\n0\n66\n1\n70\n16\n71\n2\n72\n2\n73\n0\n74\n0\n75\n6\n" + MeshGrid(2, 2) + seqend, 0, 0, 0},
        {"smooth mesh thinned",
         "0\nPOLYLINE\n8\n0\n66\n1\n70\n16\n71\n4\n72\n4\n73\n2\n74\n2\n75\n6\n" + MeshGrid(4, 4) + seqend, 4, 4, 2},
        // Faces (1, 2, -3, 0) and (1, 3, 4, 2): the first without its edge
        // 3 -> 1; faces naming 0 or a point past the mesh are passed over.
        {"polyface",
         "0\nPOLYLINE\n8\n0\n66\n1\n70\n64\n71\n4\n72\n2\n" + Vertex(0, 0, "70\n192\n") + Vertex(1, 0, "70\n192\n") +
             Vertex(1, 1, "70\n192\n") + Vertex(0, 1, "70\n192\n") + Vertex(0, 0, "70\n128\n71\n1\n72\n2\n73\n-3\n") +
             Vertex(0, 0, "70\n128\n71\n1\n72\n3\n73\n4\n74\n2\n") + Vertex(0, 0, "70\n128\n71\n1\n72\n0\n73\n3\n") +
             Vertex(0, 0, "70\n128\n71\n1\n72\n2\n73\n9\n") + seqend,
         4, 2 + 4, 3},
        {"lightweight polyline", "0\nLWPOLYLINE\n8\n0\n90\n3\n70\n1\n10\n0\n20\n0\n10\n1\n20\n0\n10\n1\n20\n1\n", 3, 3,
         0},
        {"lightweight polyline of no vertices", "0\nLWPOLYLINE\n8\n0\n90\n0\n", 0, 0, 0},
        {"3DFACE triangle, edges hidden", "0\n3DFACE\n8\n0\n70\n15\n11\n1\n12\n1\n22\n1\n13\n1\n23\n1\n", 3, 0, 1},
        {"3DFACE without its third edge", "0\n3DFACE\n8\n0\n70\n4\n11\n1\n12\n1\n22\n1\n23\n1\n", 4, 3, 2},
        {"SOLID square", "0\nSOLID\n8\n0\n11\n1\n12\n0\n22\n1\n13\n1\n23\n1\n", 4, 4, 2},
        {"SOLID with thickness", "0\nSOLID\n8\n0\n39\n1\n11\n1\n12\n0\n22\n1\n13\n1\n23\n1\n", 8, 4 + 8, 2 + 8 + 2},
        {"TRACE", "0\nTRACE\n8\n0\n11\n1\n12\n0\n22\n1\n13\n0\n23\n1\n", 4, 4, 2},
        {"IMAGE frame", "0\nIMAGE\n8\n0\n10\n10\n20\n20\n11\n0.1\n13\n100\n23\n50\n", 4, 4, 0},
    };
    for (const Case& c : cases) {
        Reset();
        ASSERT_EQ(Import(Drawing(c.entity)), 1) << c.what << ": " << reason;
        const Layer* layer = LayerNamed("0");
        ASSERT_NE(layer, nullptr) << c.what;
        EXPECT_EQ(layer->vertexCount, c.vertices) << c.what;
        EXPECT_EQ(layer->edgeCount, c.edges) << c.what;
        EXPECT_EQ(layer->triangleCount, c.triangles) << c.what;
        EXPECT_EQ(record.refused, 0) << c.what;
    }
}

TEST_F(DorsenTest, PolylineWidthsAndArcsLandWhereTheyShould) {
    const std::string entities = "0\nPOLYLINE\n8\nA\n66\n1\n70\n1\n" + Vertex(0, 0, "40\n1\n41\n2\n") +
                                 Vertex(4, 0, "40\n3\n41\n4\n") + "0\nSEQEND\n8\n0\n" +
                                 "0\nLWPOLYLINE\n8\nB\n90\n2\n43\n2\n10\n0\n20\n0\n42\n0.5\n10\n2\n20\n0\n" +
                                 "0\nIMAGE\n8\nC\n10\n10\n20\n20\n11\n0.1\n13\n100\n23\n50\n";
    ASSERT_EQ(Import(Drawing(entities)), 1) << reason;
    const Layer* a = LayerNamed("A");
    ASSERT_EQ(a->edgeCount, 2);
    EXPECT_FLOAT_EQ(a->edges[0].width, 1);
    // The closing edge runs from the last vertex back to the first, with
    // the last vertex's width.
    EXPECT_EQ(a->edges[1].vertexA, 1u);
    EXPECT_EQ(a->edges[1].vertexB, 0u);
    EXPECT_FLOAT_EQ(a->edges[1].width, 3);
    const Layer* b = LayerNamed("B");
    ASSERT_EQ(b->vertexCount, 6);
    // The bulge's arc turns counter-clockwise about (1, 0.75), radius
    // 1.25: below the chord, down to y -0.5.
    float low = 0;
    for (int i = 0; i < b->vertexCount; ++i) low = std::min(low, b->vertices[i].y);
    EXPECT_NEAR(low, -0.5, 0.03);
    EXPECT_FLOAT_EQ(b->vertices[5].x, 2);
    EXPECT_FLOAT_EQ(b->edges[0].width, 2);
    const Layer* c = LayerNamed("C");
    ASSERT_EQ(c->vertexCount, 4);
    // 100 x 50 pixels of 0.1 at (10, 20): the frame (10, 25) (20, 25) (20, 20) (10, 20).
    const float frame[4][2] = {{10, 25}, {20, 25}, {20, 20}, {10, 20}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(c->vertices[i].x, frame[i][0], 1e-4) << i;
        EXPECT_NEAR(c->vertices[i].y, frame[i][1], 1e-4) << i;
    }
    EXPECT_EQ(c->edges[0].colour, 0u);
}

// A bulge far too slight or too great for the arcs' arithmetic costs at
// most its own polyline: the drawing's other entities are imported.
TEST_F(DorsenTest, ExtremeBulgesLeaveTheDrawingWhole) {
    const struct Case {
        const char* bulge;
        int32_t vertices;  // of the polyline on layer A: 3 drawn (2 steps), 0 dropped
        double sagitta;    // how far the arc stands off its chord
    } cases[] = {
        {"1e-300", 3, 0},     // the centre past any float: drawn straight
        {"-1e-320", 3, 0},    // a quarter of it past a double
        {"1e-12", 3, 1e-12},  // the far centre leaves the arc exact
        {"1e200", 0, 0},      // most of a circle far wider than a float
    };
    for (const Case& c : cases) {
        Reset();
        const std::string chain = "0\nPOLYLINE\n8\nA\n66\n1\n" + Vertex(0, 0, "42\n" + std::string(c.bulge) + "\n") +
                                  Vertex(2, 0) + "0\nSEQEND\n8\nA\n";
        ASSERT_EQ(Import(Drawing(chain + "0\nLINE\n8\nB\n11\n5\n21\n5\n")), 1) << c.bulge << ": " << reason;
        const Layer* a = LayerNamed("A");
        ASSERT_NE(a, nullptr) << c.bulge;
        ASSERT_EQ(a->vertexCount, c.vertices) << c.bulge;
        float offChord = 0;
        for (int i = 0; i < a->vertexCount; ++i) {
            EXPECT_TRUE(std::isfinite(a->vertices[i].y)) << c.bulge;
            offChord = std::max(offChord, std::fabs(a->vertices[i].y));
        }
        // The middle point stands off the full sagitta, and none further.
        EXPECT_LE(offChord, c.sagitta) << c.bulge;
        EXPECT_GE(offChord, 0.9 * c.sagitta) << c.bulge;
        const Layer* b = LayerNamed("B");
        ASSERT_NE(b, nullptr) << c.bulge;
        EXPECT_EQ(b->vertexCount, 2) << c.bulge;
    }
}

TEST_F(DorsenTest, InsertsPlaceTheirBlocks) {
    const std::string blocks =
        Block("P", "0\nPOINT\n8\n0\n10\n2\n", "10\n1\n20\n0\n30\n0\n") +
        Block("L", "0\nLINE\n8\n0\n62\n0\n11\n1\n0\nLINE\n8\nB\n62\n0\n11\n1\n", "10\n0\n20\n0\n30\n0\n") +
        Block("ARR", "0\nPOINT\n8\n0\n10\n1\n");
    const std::string layers = Table("LAYER",
                                     "0\nLAYER\n2\n0\n70\n0\n62\n7\n0\nLAYER\n2\nA\n70\n0\n62\n5\n"
                                     "0\nLAYER\n2\nB\n70\n0\n62\n3\n");
    const std::string entities =
        // Base point (1, 0, 0), at (5, 0, 0), scale 2: (2, 0, 0) lands at (7, 0, 0).
        "0\nINSERT\n8\nA\n2\nP\n10\n5\n41\n2\n42\n2\n43\n2\n" +
        // Red, on layer A: its layer-0 line lands on A in red (BYBLOCK);
        // the line on layer B stays on B.
        std::string("0\nINSERT\n8\nA\n62\n1\n2\nL\n") +
        // 3 columns 10 apart, turned a quarter: along the scene's x axis.
        "0\nINSERT\n8\nARR\n2\nARR\n50\n90\n70\n3\n44\n10\n";
    ASSERT_EQ(Import(Drawing(entities, layers, 1, blocks)), 1) << reason;
    const Layer* a = LayerNamed("A");
    ASSERT_NE(a, nullptr);
    ASSERT_GE(a->vertexCount, 3);
    EXPECT_FLOAT_EQ(a->vertices[0].x, 7);
    EXPECT_EQ(a->vertices[0].flags & 4, 4);
    ASSERT_EQ(a->edgeCount, 1);
    EXPECT_EQ(a->edges[0].colour, 0x0000FFu);
    const Layer* b = LayerNamed("B");
    ASSERT_EQ(b->edgeCount, 1);
    EXPECT_EQ(b->edges[0].colour, 0x0000FFu);
    const Layer* arr = LayerNamed("ARR");
    ASSERT_EQ(arr->vertexCount, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(arr->vertices[i].x, 10 * i, 1e-4) << i;
        EXPECT_NEAR(arr->vertices[i].y, 1, 1e-4) << i;
    }
}

TEST_F(DorsenTest, BlocksThatInsertThemselvesAndHugeArraysEnd) {
    const std::string blocks = Block("SELF", "0\nLINE\n8\n0\n11\n1\n0\nINSERT\n8\n0\n2\nSELF\n10\n1\n") +
                               Block("X", "0\nINSERT\n8\n0\n2\nY\n") +
                               Block("Y", "0\nPOINT\n8\n0\n0\nINSERT\n8\n0\n2\nX\n") +
                               Block("HIDDEN", "0\nLINE\n8\n0\n60\n1\n11\n1\n");
    // 32767 x 32767 copies of a block whose line is not shown: reckoned
    // at a vertex a cell, more than the import's budget, and left out.
    const std::string entities =
        "0\nINSERT\n8\n0\n2\nSELF\n0\nINSERT\n8\n0\n2\nX\n"
        "0\nINSERT\n8\n0\n2\nHIDDEN\n70\n32767\n71\n32767\n44\n1\n45\n1\n";
    ASSERT_EQ(Import(Drawing(entities, "", 1, blocks)), 1) << reason;
    const Layer* layer = LayerNamed("0");
    ASSERT_NE(layer, nullptr);
    // The self-insert draws its line once; X and Y draw Y's point once.
    EXPECT_EQ(layer->edgeCount, 1);
    EXPECT_EQ(layer->vertexCount, 3);
    EXPECT_EQ(record.leftOut.rfind("The drawing was cut by the load budget: an array of 32767 x 32767 copies of "
                                   "block \"HIDDEN\"",
                                   0),
              0u)
        << record.leftOut;
    // SELF in itself, and Y's insertion of X inside X.
    EXPECT_NE(record.leftOut.find(" 2 insertions of a block inside itself are left out (the first: block \"SELF\")."),
              std::string::npos)
        << record.leftOut;
    if (const std::string root = TestData(); !root.empty()) {
        Reset();
        EXPECT_EQ(ImportFile(root + "/damaged/dxf_recursive_insert.dxf"), 1) << reason;
    }
}

// Blocks B1 ... Bn, each inserting the next from model space down; a line
// in each, or in the last alone.
std::string BlockChain(int n, bool lineInEach) {
    std::string blocks;
    for (int i = 1; i <= n; ++i) {
        std::string entities = lineInEach || i == n ? "0\nLINE\n8\n0\n10\n" + std::to_string(i) + "\n11\n" +
                                                          std::to_string(i) + "\n21\n1\n"
                                                    : "";
        if (i < n) entities += "0\nINSERT\n8\n0\n2\nB" + std::to_string(i + 1) + "\n";
        blocks += Block(("B" + std::to_string(i)).c_str(), entities);
    }
    return Drawing("0\nINSERT\n8\n0\n2\nB1\n", "", 1, blocks);
}

// Model space and 63 blocks below it are followed; a block nested deeper
// is left out, the import says which, and what lies above the cut stays.
TEST_F(DorsenTest, BlocksNestedPastTheDepthAreLeftOutAndSaid) {
    const char* cut = "1 insertion inside 64 nested blocks is left out (the first: block \"B64\").";
    const struct Case {
        const char* what;
        int blocks;
        bool lineInEach;
        int32_t edges;
        const char* said;
    } cases[] = {
        {"63 blocks, a line in the last", 63, false, 1, ""},
        {"64 blocks, a line in the last", 64, false, 0, cut},
        {"64 blocks, a line in each", 64, true, 63, cut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        ASSERT_EQ(Import(BlockChain(c.blocks, c.lineInEach)), 1) << reason;
        EXPECT_EQ(LayerNamed("0")->edgeCount, c.edges);
        EXPECT_EQ(record.leftOut, c.said);
    }
}

// Entities whose output takes more than a budget of 1 MB are left out
// before a point of it is made: a polyline whose bulges make nine points
// each, a spline of three points a control point, meshes of many faces.
// The line after each is drawn, and smaller ones fit.
TEST_F(DorsenTest, AnEntityLargerThanTheBudgetIsLeftOutBeforeItIsBuilt) {
    const ProcessLoadBudget budget(uint64_t(1) << 20);
    auto polyline = [](int n) {
        std::string v;
        for (int i = 0; i < n; ++i) v += Vertex(i, 0, "42\n1\n");
        return "0\nPOLYLINE\n8\n0\n66\n1\n70\n0\n" + v + "0\nSEQEND\n8\n0\n";
    };
    auto lwpolyline = [](int n) {
        std::string v = "0\nLWPOLYLINE\n8\n0\n90\n" + std::to_string(n) + "\n70\n0\n";
        for (int i = 0; i < n; ++i) v += "10\n" + std::to_string(i) + "\n20\n0\n42\n1\n";
        return v;
    };
    auto spline = [](int n) {
        std::string v = "0\nSPLINE\n8\n0\n70\n8\n71\n3\n73\n" + std::to_string(n) + "\n";
        for (int i = 0; i < n; ++i) v += "10\n" + std::to_string(i) + "\n20\n" + std::to_string(i % 2) + "\n30\n0\n";
        return v;
    };
    // Points along x, then a triangle of each three in a row.
    auto polyface = [](int n) {
        std::string v =
            "0\nPOLYLINE\n8\n0\n66\n1\n70\n64\n71\n" + std::to_string(n) + "\n72\n" + std::to_string(n - 2) + "\n";
        for (int i = 0; i < n; ++i) v += Vertex(i, i % 2, "70\n192\n");
        for (int i = 1; i + 2 <= n; ++i)
            v += "0\nVERTEX\n8\n0\n70\n128\n71\n" + std::to_string(i) + "\n72\n" + std::to_string(i + 1) + "\n73\n" +
                 std::to_string(i + 2) + "\n";
        return v + "0\nSEQEND\n8\n0\n";
    };
    const std::string mesh =
        "0\nPOLYLINE\n8\n0\n66\n1\n70\n16\n71\n40\n72\n50\n" + MeshGrid(40, 50) + "0\nSEQEND\n8\n0\n";
    // Two lines half a unit either side of a run of vertices.
    auto mline = [](int n) {
        std::string v = "0\nMLINE\n8\n0\n2\nSTANDARD\n70\n0\n71\n2\n72\n" + std::to_string(n) + "\n73\n2\n";
        for (int i = 0; i < n; ++i)
            v += "11\n" + std::to_string(i) +
                 "\n21\n0\n31\n0\n12\n1\n22\n0\n32\n0\n13\n0\n23\n1\n33\n0\n"
                 "74\n1\n41\n0.5\n75\n0\n74\n1\n41\n-0.5\n75\n0\n";
        return v;
    };
    const std::string line = "0\nLINE\n8\n0\n11\n1\n";
    const struct Case {
        const char* what;
        std::string entities;
        int32_t vertices;
        const char* said;
    } cases[] = {
        {"an MLINE of 4000 vertices", mline(4000) + line, 2, "an MLINE of 8000 vertices would take more than"},
        {"an MLINE of 400 vertices", mline(400) + line, 802, ""},
        {"a SPLINE of 3000 control points", spline(3000) + line, 2, "a SPLINE of 8998 vertices would take more than"},
        {"a polygon mesh of 40 x 50", mesh + line, 2, "a polygon mesh of 2000 vertices would take more than"},
        {"a polyface mesh of 3000 points", polyface(3000) + line, 2,
         "a polyface mesh of 3000 vertices would take more than"},
        {"a polyface mesh of 300 points", polyface(300) + line, 302, ""},
        {"a POLYLINE of 1000 bulges", polyline(1000) + line, 2, "a POLYLINE of 8992 vertices would take more than"},
        {"an LWPOLYLINE of 1000 bulges", lwpolyline(1000) + line, 2,
         "an LWPOLYLINE of 8992 vertices would take more than"},
        {"a POLYLINE of 100 bulges", polyline(100) + line, 894, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        ASSERT_EQ(Import(Drawing(c.entities)), 1) << reason;
        const Layer* layer = LayerNamed("0");
        EXPECT_EQ(layer->vertexCount, c.vertices);
        EXPECT_LE(uint64_t(layer->vertexCount) * ShownVertexBytes + uint64_t(layer->edgeCount) * ShownEdgeBytes,
                  uint64_t(1) << 20);
        if (!*c.said) EXPECT_EQ(record.leftOut, "");
        else
            EXPECT_EQ(record.leftOut.rfind(std::string("The drawing was cut by the load budget: ") + c.said, 0), 0u)
                << record.leftOut;
    }
}

// A closed LWPOLYLINE of more vertices than one call hands over: its edges
// join each vertex to the next across the calls, with that vertex's width.
TEST_F(DorsenTest, ChainsLongerThanOneCallAreJoinedAcrossIt) {
    const int n = 70000;
    std::string entity = "0\nLWPOLYLINE\n8\n0\n90\n" + std::to_string(n) + "\n70\n1\n";
    for (int i = 0; i < n; ++i) entity += "10\n" + std::to_string(i) + "\n20\n0\n40\n" + std::to_string(i % 7) + "\n";
    ASSERT_EQ(Import(Drawing(entity)), 1) << reason;
    const Layer* layer = LayerNamed("0");
    ASSERT_EQ(layer->vertexCount, n);
    ASSERT_EQ(layer->edgeCount, n);
    for (int k : {0, 65535, 65536, 65537, n - 1}) {
        SCOPED_TRACE(k);
        EXPECT_EQ(layer->edges[k].vertexA, uint32_t(k));
        EXPECT_EQ(layer->edges[k].vertexB, uint32_t((k + 1) % n));
        EXPECT_FLOAT_EQ(layer->edges[k].width, float(k % 7));
        EXPECT_FLOAT_EQ(layer->vertices[k].x, float(k));
    }
}

// Drawings that expand to more than the import's budget of 64 MB: arrays
// reckoned too large are left out before a copy is made, arrays whose
// reckoning fits but whose copies do not stop the import once it is spent;
// either way the import completes, what it holds is valid and within the
// budget, and its result says it was cut. An ordinary drawing of many
// references comes whole.
TEST_F(DorsenTest, DrawingsLargerThanTheBudgetAreCutAndSaySo) {
    const ProcessLoadBudget budget(uint64_t(64) << 20);
    const std::string line = "0\nLINE\n8\n0\n11\n1\n21\n1\n";
    auto array = [](const char* block, int rows, int columns) {
        return std::string("0\nINSERT\n8\n0\n2\n") + block + "\n70\n" + std::to_string(columns) + "\n71\n" +
               std::to_string(rows) + "\n44\n2\n45\n2\n";
    };
    std::string references;
    for (int i = 0; i < 20000; ++i)
        references +=
            "0\nINSERT\n8\n0\n2\nZ\n10\n" + std::to_string(i % 200) + "\n20\n" + std::to_string(i / 200) + "\n";
    const struct Case {
        const char* what;
        std::string blocks, entities;
        const char* said;  // what the result says was left out; empty: nothing
        int32_t edges;     // -1: some, within the budget
    } cases[] = {
        // The line after the array is still converted.
        {"an array of 65535 x 65535 lines", Block("L", line), array("L", 65535, 65535) + line,
         "an array of 32767 x 32767 copies of block \"L\" would take more than the 64 MB left of the 64 MB", 1},
        // Three blocks of a few hundred bytes nesting arrays of 100 x 100:
        // a hundred million lines.
        {"nested arrays", Block("A", line) + Block("B", array("A", 100, 100)) + Block("C", array("B", 100, 100)),
         array("C", 1, 1), "an array of 1 x 1 copies of block \"C\" would take more than", 0},
        // A circle is reckoned as a vertex: 90,000 of them pass the
        // reckoning, and the import stops once their segments spend the
        // budget.
        {"an array of circles", Block("O", "0\nCIRCLE\n8\n0\n40\n1\n"), array("O", 300, 300),
         "what it expands to takes more than the 64 MB of memory an import may use", -1},
        {"20,000 references of three lines", Block("Z", line + line + line), references, "", 60000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        const std::string text = Drawing(c.entities, "", 1, c.blocks);
        if (std::string(c.what) == "nested arrays") {
            EXPECT_LT(text.size(), 1000u);
        }
        ASSERT_EQ(Import(text), 1) << reason;
        const Layer* layer = LayerNamed("0");
        ASSERT_NE(layer, nullptr);
        if (!*c.said) {
            EXPECT_EQ(record.leftOut, "");
        } else {
            EXPECT_EQ(record.leftOut.rfind("The drawing was cut by the load budget: ", 0), 0u) << record.leftOut;
            EXPECT_NE(record.leftOut.find(c.said), std::string::npos) << record.leftOut;
        }
        if (c.edges >= 0) {
            EXPECT_EQ(layer->edgeCount, c.edges);
            continue;
        }
        EXPECT_GT(layer->edgeCount, 1000);
        EXPECT_LE(uint64_t(layer->vertexCount) * ShownVertexBytes + uint64_t(layer->edgeCount) * ShownEdgeBytes,
                  uint64_t(64) << 20);
    }
}

TEST_F(DorsenTest, DimensionsDrawTheirBlockOnTheirLayerInTheirColour) {
    const std::string blocks = Block("*D1", "0\nLINE\n8\nOTHER\n62\n0\n11\n1\n");
    const std::string entities = "0\nDIMENSION\n8\nDIM\n62\n3\n2\n*D1\n12\n5\n22\n5\n32\n0\n";
    ASSERT_EQ(Import(Drawing(entities, "", 1, blocks)), 1) << reason;
    const Layer* dim = LayerNamed("DIM");
    ASSERT_NE(dim, nullptr);
    ASSERT_EQ(dim->edgeCount, 1);
    EXPECT_EQ(dim->edges[0].colour, 0x00FF00u);
    EXPECT_FLOAT_EQ(dim->vertices[0].x, 5);
    EXPECT_FLOAT_EQ(dim->vertices[1].x, 6);
}

TEST_F(DorsenTest, APaperSpaceViewportShowsModelSpaceScaledAndClipped) {
    // Model space: a line across x -1000 .. 1000 at y 0. The layout: the
    // sheet viewport (id 1) and a window 100 x 50 about (150, 100) showing
    // 500 of model space about the origin, so a scale of 0.1.
    const std::string blocks =
        "0\nBLOCK\n8\n0\n2\n*Model_Space\n70\n0\n3\n*Model_Space\n0\nENDBLK\n8\n0\n"
        "0\nBLOCK\n8\n0\n2\n*Paper_Space\n70\n0\n3\n*Paper_Space\n"
        "0\nVIEWPORT\n8\n0\n67\n1\n10\n210\n20\n148\n40\n420\n41\n297\n68\n1\n69\n1\n12\n210\n22\n148\n16\n0\n26\n0\n36"
        "\n"
        "1\n45\n297\n"
        "0\nVIEWPORT\n8\n0\n67\n1\n10\n150\n20\n100\n40\n100\n41\n50\n68\n2\n69\n2\n12\n0\n22\n0\n16\n0\n26\n0\n36\n1\n"
        "45\n500\n"
        "0\nENDBLK\n8\n0\n";
    const std::string entities = "0\nLINE\n8\nM\n10\n-1000\n11\n1000\n";
    ASSERT_EQ(Import(Drawing(entities, "", 0, blocks)), 1) << reason;
    const Layer* m = LayerNamed("M");
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->vertexCount, 2);
    EXPECT_FLOAT_EQ(m->vertices[0].x, 100);
    EXPECT_FLOAT_EQ(m->vertices[1].x, 200);
    EXPECT_FLOAT_EQ(m->vertices[0].y, 100);
    // The sheet's camera is the scene's: a view of the paper from above.
    ASSERT_FALSE(record.views.empty());
    EXPECT_STREQ(document->camera.name, "*PAPER_SPACE");
    EXPECT_EQ(document->camera.viewKind, 1u);
    EXPECT_EQ(document->camera.parallel, 1);
}

TEST_F(DorsenTest, AcisBodiesWithoutAConverterArePassedOverAndCounted) {
    const std::string entities = "0\n3DSOLID\n8\n0\n1\nabc\n0\nREGION\n8\n0\n1\nabc\n0\nLINE\n8\n0\n11\n1\n";
    ASSERT_EQ(Import(Drawing(entities)), 1) << reason;
    EXPECT_EQ(LayerNamed("0")->vertexCount, 2);
    EXPECT_EQ(record.missingFilterQueries, 2);
    EXPECT_EQ(record.missingFilterTag, FilterTag("Sat_"));
}

TEST_F(DorsenTest, ExternalReferencesGoneFromTheirFolderAreFoundBesideTheDrawing) {
    // The reference names a folder that does not hold it; the file of its
    // name beside the drawing is read, and its layers arrive with the
    // drawing's name.
    Write(Drawing("0\nLINE\n8\nPIPE\n11\n1\n"), "dorsen_pump.dxf");
    const std::string blocks = Block("PUMP", "", "", 4, "../../elsewhere/dorsen_pump.dxf") +
                               Block("GONE", "", "", 4, "C:\\absent\\dorsen_nothing_here.dxf");
    const std::string site =
        Write(Drawing("0\nINSERT\n8\n0\n2\nPUMP\n10\n5\n0\nINSERT\n8\n0\n2\nGONE\n", "", 1, blocks), "dorsen_site.dxf");
    ASSERT_EQ(ImportFile(site), 1) << reason;
    const Layer* pipe = LayerNamed("dorsen_site_PIPE");
    ASSERT_NE(pipe, nullptr);
    ASSERT_EQ(pipe->vertexCount, 2);
    EXPECT_FLOAT_EQ(pipe->vertices[0].x, 5);
}

// A drawing of one line on the layer, at x.
std::string LineOn(const std::string& layer, int x, const std::string& blocks = "", const std::string& more = "") {
    return Drawing(
        "0\nLINE\n8\n" + layer + "\n10\n" + std::to_string(x) + "\n11\n" + std::to_string(x + 1) + "\n" + more, "", 1,
        blocks);
}

TEST_F(DorsenTest, ExternalReferencesAreReadWhereTheirPathLeads) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() /
                          ("dorsen_xref_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::remove_all(root);
    for (const char* sub : {"plans/parts", "common", "elsewhere"}) fs::create_directories(root / sub);
    auto write = [](const fs::path& at, const std::string& text) { std::ofstream(at, std::ios::binary) << text; };
    // The pump in its folder refers to the valve beside it; a file of the
    // pump's name beside the site is not the one stored.
    write(root / "plans" / "parts" / "pump.dxf",
          LineOn("PUMP", 1, Block("VALVE", "", "", 4, "valve.dxf"), "0\nINSERT\n8\n0\n2\nVALVE\n"));
    write(root / "plans" / "parts" / "valve.dxf", LineOn("VALVE", 2));
    write(root / "plans" / "pump.dxf", LineOn("DECOY", 3));
    write(root / "plans" / "beside.dxf", LineOn("BESIDE", 4));
    write(root / "common" / "title.dxf", LineOn("TITLE", 5));
    write(root / "elsewhere" / "far.dxf", LineOn("FAR", 6));
    const std::string site = (root / "plans" / "site.dxf").string();
    const struct {
        std::string stored;
        std::vector<const char*> layers;  // what the reference brings
    } cases[] = {
        {"parts\\pump.dxf", {"site_PUMP", "site_site_VALVE"}},
        {"parts/pump.dxf", {"site_PUMP", "site_site_VALVE"}},
        {".\\parts\\pump.dxf", {"site_PUMP", "site_site_VALVE"}},
        {"..\\common\\title.dxf", {"site_TITLE"}},
        {(root / "elsewhere" / "far.dxf").string(), {"site_FAR"}},
        // Gone from the folder stored: the name beside the drawing.
        {"C:\\gone\\beside.dxf", {"site_BESIDE"}},
        {"old\\beside.dxf", {"site_BESIDE"}},
        {"old\\absent.dxf", {}},
        // The drawing itself is not read again.
        {"..\\plans\\site.dxf", {}},
    };
    for (const auto& c : cases) {
        Reset();
        write(site, LineOn("SITE", 0, Block("REF", "", "", 4, c.stored), "0\nINSERT\n8\n0\n2\nREF\n"));
        ASSERT_EQ(ImportFile(site), 1) << c.stored << ": " << reason;
        EXPECT_EQ(LayerNamed("SITE")->vertexCount, 2) << c.stored;
        EXPECT_EQ(LayerNamed("site_DECOY"), nullptr) << c.stored;
        for (const char* layer : c.layers) {
            ASSERT_NE(LayerNamed(layer), nullptr) << c.stored << ": " << layer;
            EXPECT_EQ(LayerNamed(layer)->vertexCount, 2) << c.stored << ": " << layer;
        }
        // The drawing's own layers and those of the references it found.
        int32_t drawn = 0;
        for (int32_t i = 0; i < document->layers->layerCount; ++i)
            drawn += document->layers->layers[i]->vertexCount > 0;
        EXPECT_EQ(drawn, int32_t(1 + c.layers.size())) << c.stored;
    }
    fs::remove_all(root);
}

// References that refer back to one another are each read once in a
// chain of them, the import saying which reference led back; a chain of distinct references is read four drawings
// deep; the import says which reference it did not read, also one whose
// file is absent or is no drawing.
TEST_F(DorsenTest, ExternalReferencesReferringBackAreReadOnceAndThoseNotReadAreSaid) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() /
                          ("dorsen_xref_cycle_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::remove_all(root);
    fs::create_directories(root);
    // A drawing of one line on the layer that refers to the next file.
    auto write = [&root](const char* file, const char* layer, const char* next) {
        std::ofstream(root / file, std::ios::binary)
            << LineOn(layer, 0, Block("REF", "", "", 4, next), "0\nINSERT\n8\n0\n2\nREF\n");
    };
    write("b.dxf", "B", "c.dxf");
    write("c.dxf", "C", "b.dxf");
    write("r1.dxf", "R1", "r2.dxf");
    write("r2.dxf", "R2", "r3.dxf");
    write("r3.dxf", "R3", "r4.dxf");
    write("r4.dxf", "R4", "r5.dxf");
    write("r5.dxf", "R5", "r6.dxf");
    std::ofstream(root / "garbage.dxf", std::ios::binary) << "not a drawing\n";
    const struct {
        const char* first;
        std::vector<const char*> read, notRead;
        std::string said;
    } cases[] = {
        {"b.dxf",
         {"site_B", "site_site_C"},
         {"site_site_site_B"},
         "1 external reference back to a drawing it lies in is left out (the first: \"b.dxf\")."},
        {"r1.dxf",
         {"site_R1", "site_site_R2", "site_site_site_R3", "site_site_site_site_R4"},
         {"site_site_site_site_site_R5"},
         "1 external reference inside 4 nested references is left out (the first: \"r5.dxf\")."},
        {"absent.dxf", {}, {}, "1 external reference that could not be read is left out (the first: \"absent.dxf\")."},
        {"garbage.dxf",
         {},
         {},
         "1 external reference that could not be read is left out (the first: \"garbage.dxf\")."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        Reset();
        write("site.dxf", "SITE", c.first);
        ASSERT_EQ(ImportFile((root / "site.dxf").string()), 1) << reason;
        for (const char* layer : c.read) {
            ASSERT_NE(LayerNamed(layer), nullptr) << layer;
            EXPECT_EQ(LayerNamed(layer)->vertexCount, 2) << layer;
        }
        for (const char* layer : c.notRead) EXPECT_EQ(LayerNamed(layer), nullptr) << layer;
        EXPECT_EQ(record.leftOut, c.said);
    }
    fs::remove_all(root);
}

}  // namespace
