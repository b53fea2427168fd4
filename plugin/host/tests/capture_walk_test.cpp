// Drawings built in code, captured through a drawing record's two walks:
// every kind of entity lands with the vertices, edges, triangles and texts
// its drawing gives, in layers sized exactly by the counting walk; blocks
// nest with their transforms and are captured once, however deep; the
// progress counts entities once; a failed walk leaves nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "acdb_entities.h"
#include "acut.h"
#include "angles.h"
#include "block_copy_cost.h"
#include "capture_sink.h"
#include "checked_alloc.h"
#include "drawing_record.h"
#include "layer.h"
#include "layer_list.h"
#include "layer_text.h"
#include "load_budget.h"
#include "progress_bar.h"
#include "scene_file.h"
#include "scene_file_fixture.h"
#include "scene_reader.h"
#include "scene_sink.h"
#include "scene_validator.h"
#include "view_document.h"

namespace {

const Layer* LayerNamed(const ViewDocument& scene, const char* name) {
    const LayerList& list = *scene.layers;
    for (int i = 0; i < list.layerCount; ++i)
        if (std::string(list.layers[i]->name) == name) return list.layers[i];
    return nullptr;
}

struct Counts {
    int vertices, edges, triangles, texts;
};

struct KindCase {
    const char* name;
    std::function<AcDbEntity*()> make;
    Counts expected;
};

AcDbPolyline* Square(bool closed, double width) {
    auto* p = new AcDbPolyline();
    const double corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& c : corners) p->addVertexAt({c[0], c[1]});
    p->setClosed(closed);
    if (width > 0) p->setConstantWidth(width);
    return p;
}

// What each kind gives: curves, texts and wires in the wire pass (two
// vertices a straight segment, 32 segments a turn plus one for arcs),
// faces in the render pass.
const KindCase KindCases[] = {
    {"line",
     [] {
         return new AcDbLine({0, 0, 0}, {1, 0, 0});
     },
     {2, 1, 0, 0}},
    {"thick line",
     [] {
         auto* l = new AcDbLine({0, 0, 0}, {1, 0, 0});
         l->setThickness(2.0);
         return l;
     },
     {12, 4, 2, 0}},
    {"point",
     [] {
         return new AcDbPoint({3, 3, 3});
     },
     {2, 1, 0, 0}},
    {"circle",
     [] {
         return new AcDbCircle({0, 0, 0}, AcGeVector3d::kZAxis, 1.0);
     },
     {34, 33, 0, 0}},
    {"arc",
     [] {
         return new AcDbArc({0, 0, 0}, AcGeVector3d::kZAxis, 1.0, 0.0, PiDouble / 2);
     },
     {10, 9, 0, 0}},
    {"closed polyline", [] { return Square(true, 0.0); }, {8, 4, 0, 0}},
    {"open wide polyline", [] { return Square(false, 0.5); }, {6 + 12, 3, 6, 0}},
    {"bulged polyline",
     [] {
         auto* p = new AcDbPolyline();
         p->addVertexAt({0, 0}, 1.0);  // a half circle to the next vertex
         p->addVertexAt({2, 0});
         return p;
     },
     {18, 17, 0, 0}},
    {"3d polyline",
     [] {
         auto* p = new AcDb3dPolyline();
         p->points = {{0, 0, 0}, {1, 0, 1}, {1, 1, 2}};
         return p;
     },
     {3, 2, 0, 0}},
    {"3d face",
     [] {
         return new AcDbFace({0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 1});
     },
     {12, 4, 2, 0}},
    {"3d face triangle",
     [] {
         return new AcDbFace({0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {1, 1, 1});
     },
     {9, 3, 1, 0}},
    {"solid",
     [] {
         return new AcDbSolid({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0});
     },
     {8, 4, 2, 0}},
    {"polygon mesh",
     [] {
         auto* m = new AcDbPolygonMesh();
         m->rows = m->columns = 3;
         for (int r = 0; r < 3; ++r)
             for (int c = 0; c < 3; ++c) m->points.push_back({double(c), double(r), double(r * c)});
         return m;
     },
     {18 + 9, 12, 8, 0}},
    {"polyface mesh",
     [] {
         auto* m = new AcDbPolyFaceMesh();
         m->vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}};
         m->faces = {{1, 2, 3, 4}, {1, -2, 5, 0}};  // a quad, and a triangle with a hidden edge
         return m;
     },
     {8 + 4 + 5, 6, 3, 0}},
    {"text",
     [] {
         return new AcDbText({1, 1, 0}, "door", 0.5, 0.3);
     },
     {0, 0, 0, 1}},
    {"multi-line text",
     [] {
         return new AcDbMText({0, 5, 0}, "first\\Psecond", 0.4);
     },
     {0, 0, 0, 2}},
    {"attribute definition",
     [] {
         return new AcDbAttributeDefinition({0, 0, 0}, "TAG", 1.0);
     },
     {0, 0, 0, 0}},
    {"3d solid",
     [] {
         return AcDb3dSolid::Box({0, 0, 0}, {1, 2, 3});
     },
     {24 + 8, 12, 12, 0}},
    {"ray",
     [] {
         return new AcDbRay({0, 0, 0}, {1, 0, 0});
     },
     {0, 0, 0, 0}},
};

TEST(CaptureWalk, EveryKindLandsInAnExactlySizedLayer) {
    for (const KindCase& c : KindCases) {
        AcDbDatabase db;
        AcDbObjectId layer = db.AddLayer("kind", 2);
        AcDbEntity* entity = c.make();
        entity->setLayer(layer);
        db.AppendEntity(entity);
        DrawingRecord record;
        ASSERT_EQ(record.Capture(&db, "kinds.dwg", 1), 1) << c.name;
        const Layer* l = LayerNamed(*record.scene, "kind");
        ASSERT_NE(l, nullptr) << c.name;
        EXPECT_EQ(l->vertexCount, c.expected.vertices) << c.name;
        EXPECT_EQ(l->edgeCount, c.expected.edges) << c.name;
        EXPECT_EQ(l->triangleCount, c.expected.triangles) << c.name;
        EXPECT_EQ(l->textCount, c.expected.texts) << c.name;
        // The counting walk sized the arrays (one record to spare); the
        // filling walk did not grow them.
        EXPECT_EQ(l->vertexCapacity, l->vertexCount + 1) << c.name;
        EXPECT_EQ(l->edgeCapacity, l->edgeCount + 1) << c.name;
        EXPECT_EQ(l->triangleCapacity, l->triangleCount + 1) << c.name;
        for (int e = 0; e < l->edgeCount; ++e) EXPECT_EQ(l->edges[e].colour, 0x00FFFFu) << c.name;  // yellow, by layer
        EXPECT_EQ(db.OpenObjectCount(), 0) << c.name;
    }
}

TEST(CaptureWalk, TextsKeepTheirPlaceSizeAndAngle) {
    AcDbDatabase db;
    auto* text = new AcDbText({1, 2, 3}, "door", 0.5, PiDouble / 6);
    text->oblique = 0.25;
    text->widthFactor = 0.75;
    db.AppendEntity(text);
    DrawingRecord record;
    ASSERT_EQ(record.Capture(&db, "", 1), 1);
    const Layer* l = LayerNamed(*record.scene, "0");
    ASSERT_EQ(l->textCount, 1);
    const LayerText& t = *l->texts[0];
    EXPECT_STREQ(t.text, "door");
    EXPECT_EQ(t.x, 1.0f);
    EXPECT_EQ(t.y, 2.0f);
    EXPECT_EQ(t.z, 3.0f);
    EXPECT_EQ(t.height, 0.5f);
    EXPECT_NEAR(t.rotation, PiDouble / 6, 1e-6);
    EXPECT_EQ(t.oblique, 0.25f);
    EXPECT_EQ(t.scale, 0.75f);
}

// Block "A" (origin (1, 0, 0)) holds a line from (1, 0, 0) to (2, 0, 0);
// each further block inserts the one before; the model space inserts the
// last. The line is captured once, where the composed transforms put it.
TEST(CaptureWalk, NestedBlocksComposeTheirTransformsAndAreCapturedOnce) {
    AcDbDatabase db;
    AcDbObjectId a = db.AddBlock("A", {1, 0, 0});
    db.AppendEntity(a, new AcDbLine({1, 0, 0}, {2, 0, 0}));
    AcDbObjectId b = db.AddBlock("B");
    auto* aInB = new AcDbBlockReference({0, 0, 0}, a);
    aInB->scale = {2, 2, 2};
    db.AppendEntity(b, aInB);
    AcDbObjectId c = db.AddBlock("C");
    auto* bInC = new AcDbBlockReference({5, 0, 0}, b);
    bInC->rotation = PiDouble / 2;
    db.AppendEntity(c, bInC);
    db.AppendEntity(new AcDbBlockReference({0, 0, 10}, c));
    DrawingRecord record;
    ASSERT_EQ(record.Capture(&db, "", 1), 1);
    const Layer* l = LayerNamed(*record.scene, "0");
    ASSERT_EQ(l->edgeCount, 1);
    ASSERT_EQ(l->vertexCount, 2);
    const float expected[2][3] = {{5, 0, 10}, {5, 2, 10}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(l->vertices[i].x, expected[i][0], 1e-5);
        EXPECT_NEAR(l->vertices[i].y, expected[i][1], 1e-5);
        EXPECT_NEAR(l->vertices[i].z, expected[i][2], 1e-5);
    }
    EXPECT_EQ(record.sink->total, 1u);
    EXPECT_EQ(record.sink->processed, 4u);  // three references and the line, once each
}

TEST(CaptureWalk, DeepNestingCostsOneCaptureAnEntity) {
    AcDbDatabase db;
    AcDbObjectId inner = db.AddBlock("B0");
    db.AppendEntity(inner, AcDb3dSolid::Box({0, 0, 0}, {1, 1, 1}));
    db.AppendEntity(inner, new AcDbCircle({0, 0, 0}, AcGeVector3d::kZAxis, 1.0));
    for (int depth = 1; depth <= 12; ++depth) {
        AcDbObjectId outer = db.AddBlock(("B" + std::to_string(depth)).c_str());
        db.AppendEntity(outer, new AcDbBlockReference({1, 0, 0}, inner));
        inner = outer;
    }
    db.AppendEntity(new AcDbBlockReference({0, 0, 0}, inner));
    DrawingRecord record;
    ASSERT_EQ(record.Capture(&db, "", 1), 1);
    const Layer* l = LayerNamed(*record.scene, "0");
    EXPECT_EQ(l->triangleCount, 12);
    EXPECT_EQ(l->edgeCount, 12 + 33);
    EXPECT_EQ(record.sink->processed, 13u + 2u);
    EXPECT_NEAR(l->vertices[0].x, 12.0f, 1e-4);  // moved by one along x by each of the 12 blocks
}

// Forty levels of blocks, each holding two references to the next, a line
// at the bottom: 2^40 lines from 41 blocks.
void FanOfReferences(AcDbDatabase& db) {
    AcDbObjectId next = db.AddBlock("L40");
    db.AppendEntity(next, new AcDbLine({0, 0, 0}, {1, 0, 0}));
    for (int level = 39; level >= 0; --level) {
        AcDbObjectId block = db.AddBlock(("L" + std::to_string(level)).c_str());
        db.AppendEntity(block, new AcDbBlockReference({0, 0, 0}, next));
        db.AppendEntity(block, new AcDbBlockReference({0, 1, 0}, next));
        next = block;
    }
    db.AppendEntity(new AcDbBlockReference({0, 0, 0}, next));
}

// A rows x columns array of a block; spaced by 2.
AcDbMInsertBlock* Array(const AcDbObjectId& block, uint16_t rows, uint16_t columns) {
    auto* grid = new AcDbMInsertBlock({0, 0, 0}, block);
    grid->setRows(rows);
    grid->setColumns(columns);
    grid->rowSpacing = grid->columnSpacing = 2;
    return grid;
}

// count references to a block of three lines.
void References(AcDbDatabase& db, int count) {
    AcDbObjectId zigzag = db.AddBlock("zigzag");
    for (int i = 0; i < 3; ++i) db.AppendEntity(zigzag, new AcDbLine({i * 1.0, 0, 0}, {i + 1.0, 1, 0}));
    for (int i = 0; i < count; ++i)
        db.AppendEntity(new AcDbBlockReference({(i % 100) * 4.0, (i / 100) * 2.0, 0}, zigzag));
}

// A drawing within an 8 MB budget comes whole. A block reference whose
// copies would take more than is left (blocks that double their work at
// every level, arrays of arrays, a grid of 65535 x 65535 cells) is left out
// whole before the host expands any of it, the same in both walks, and the
// capture reads on; the command line says what was left out, once.
// Entities of model space past the budget cut the capture there, nothing
// after. Each drawing ends with a line of its own; every layer is sized
// exactly.
TEST(CaptureWalk, TheLoadBudgetLeavesOutCopiesTooLargeAndCutsTheRest) {
    // The machine's budget stands at 8 MB through the test.
    struct Budget {
        Budget() { SetLoadBudget(uint64_t(8) << 20); }
        ~Budget() { SetLoadBudget(0); }
    } budget;
    enum Outcome { Whole, LeftOut, Cut };
    const struct {
        const char* what;
        std::function<void(AcDbDatabase&)> fill;
        Outcome outcome;
        int lines;        // drawn before the last line: all of them, or those that stay
        uint64_t nested;  // entities begun inside blocks, when not cut
        const char* said;
    } drawings[] = {
        {"forty levels of two references", FanOfReferences, LeftOut, 0, 0,
         "a reference to block \"L0\" would take more than the 8 MB left of the 8 MB of memory a capture may use, "
         "and is left out"},
        {"a grid of 65535 x 65535 cells",
         [](AcDbDatabase& db) {
             AcDbObjectId cell = db.AddBlock("cell");
             db.AppendEntity(cell, new AcDbLine({0, 0, 0}, {1, 0, 0}));
             db.AppendEntity(Array(cell, 65535, 65535));
         },
         LeftOut, 0, 0, "an array of 65535 x 65535 copies of block \"cell\" would take more than"},
        // An array of 1000 x 1000 arrays of 1000 x 1000 lines, twice, a
        // line between them: both are left out, the line stays.
        {"nested arrays",
         [](AcDbDatabase& db) {
             AcDbObjectId cell = db.AddBlock("cell");
             db.AppendEntity(cell, new AcDbLine({0, 0, 0}, {1, 0, 0}));
             AcDbObjectId inner = db.AddBlock("inner");
             db.AppendEntity(inner, Array(cell, 1000, 1000));
             db.AppendEntity(Array(inner, 1000, 1000));
             db.AppendEntity(new AcDbLine({0, 0, 0}, {0, 1, 0}));
             db.AppendEntity(Array(inner, 1000, 1000));
         },
         LeftOut, 1, 0, "is left out (2 block references in all)"},
        // 40,000 references to a block of three lines, some 28 MB of scene:
        // those that fit come, the 27,948 after them are left out.
        {"40,000 references", [](AcDbDatabase& db) { References(db, 40000); }, LeftOut,
         3 * int((uint64_t(8) << 20) / (3 * ShownLineBytes)), 3 * ((uint64_t(8) << 20) / (3 * ShownLineBytes)),
         "is left out (27948 block references in all)"},
        // 40,000 lines: those that fit come, and the one that passes the
        // budget; nothing after.
        {"40,000 lines",
         [](AcDbDatabase& db) {
             for (int i = 0; i < 40000; ++i) db.AppendEntity(new AcDbLine({i * 1.0, 0, 0}, {i + 1.0, 1, 0}));
         },
         Cut, int((uint64_t(8) << 20) / ShownLineBytes) + 1, 0, "; the viewer shows the first 36158 entities drawn"},
        // 8,000 references: 24,000 lines, some 6 MB.
        {"8,000 references", [](AcDbDatabase& db) { References(db, 8000); }, Whole, 24000, 24000, ""},
        // A block inserting itself adds nothing inside itself.
        {"a block inserting itself twice",
         [](AcDbDatabase& db) {
             AcDbObjectId a = db.AddBlock("A");
             db.AppendEntity(a, new AcDbLine({0, 0, 0}, {1, 0, 0}));
             db.AppendEntity(a, new AcDbBlockReference({1, 0, 0}, a));
             db.AppendEntity(a, new AcDbBlockReference({0, 1, 0}, a));
             db.AppendEntity(new AcDbBlockReference({0, 0, 0}, a));
         },
         Whole, 1, 3, ""},
    };
    for (const auto& d : drawings) {
        SCOPED_TRACE(d.what);
        AcDbDatabase db;
        d.fill(db);
        db.AppendEntity(new AcDbLine({0, 0, 0}, {0, 0, 1}));
        acutClearCommandLine();
        DrawingRecord record;
        ASSERT_EQ(record.Capture(&db, "", 1), 1);
        const std::string said = acutCommandLine();
        const Layer* l = LayerNamed(*record.scene, "0");
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(db.OpenObjectCount(), 0);
        // Every line of the drawing or of its first part, whole.
        EXPECT_EQ(l->vertexCount, 2 * l->edgeCount);
        EXPECT_EQ(l->vertexCapacity, l->vertexCount + 1);
        EXPECT_EQ(l->edgeCapacity, l->edgeCount + 1);
        EXPECT_EQ(l->edgeCount, d.lines + (d.outcome == Cut ? 0 : 1));
        const size_t cut = said.find("\nThe drawing was cut by the load budget: ");
        EXPECT_EQ(cut != std::string::npos, d.outcome != Whole) << said;
        // The copies left out were not begun.
        if (d.outcome != Cut) {
            EXPECT_EQ(record.sink->begun - record.sink->total, d.nested);
        }
        if (d.outcome == Whole) continue;
        EXPECT_NE(said.find(d.said, cut), std::string::npos) << said;
        EXPECT_EQ(said.find("The drawing was cut", cut + 2), std::string::npos);
    }
}

TEST(CaptureWalk, ArraysAndAttributesOfReferences) {
    AcDbDatabase db;
    AcDbObjectId cell = db.AddBlock("cell");
    db.AppendEntity(cell, new AcDbLine({0, 0, 0}, {1, 0, 0}));
    auto* array = new AcDbMInsertBlock({0, 0, 0}, cell);
    array->setRows(2);
    array->setColumns(3);
    array->rowSpacing = 5;
    array->columnSpacing = 10;
    db.AppendEntity(array);
    auto* tagged = new AcDbBlockReference({0, 50, 0}, cell);
    auto* value = new AcDbAttribute({0, 51, 0}, "A-101", 0.2);
    tagged->attributes.push_back(db.AppendEntity(db.AddBlock("*attributes"), value));
    db.AppendEntity(tagged);
    DrawingRecord record;
    ASSERT_EQ(record.Capture(&db, "", 1), 1);
    const Layer* l = LayerNamed(*record.scene, "0");
    EXPECT_EQ(l->edgeCount, 6 + 1);
    ASSERT_EQ(l->textCount, 1);
    EXPECT_STREQ(l->texts[0]->text, "A-101");
    float farthest = 0;
    for (int i = 0; i < l->vertexCount; ++i)
        if (l->vertices[i].y < 40) farthest = std::max(farthest, l->vertices[i].x + l->vertices[i].y);
    EXPECT_NEAR(farthest, 21.0f + 5.0f, 1e-5);  // the last cell's line ends at (21, 5)
}

// An entity that draws another inside its own drawing, then a curve of its
// own: the nested one is captured once on its layer, and the curve in the
// outer entity's wire pass, on the outer entity's layer.
class Leader : public AcDbEntity {
public:
    HV_ACRX_CLASS(Leader)
    explicit Leader(const AcDbObjectId& arrowLayer) { arrow.setLayer(arrowLayer); }
    AcDbLine arrow{{0, 0, 0}, {0, 1, 0}};
    bool worldDraw(AcGiWorldDraw* draw) override {
        draw->geometry().draw(&arrow);
        const AcGePoint3d own[2] = {{0, 0, 0}, {5, 0, 0}};
        draw->geometry().polyline(2, own);
        return true;
    }
};

TEST(CaptureWalk, AnEntityDrawingAnotherKeepsItsOwnPass) {
    AcDbDatabase db;
    db.AppendEntity(new Leader(db.AddLayer("arrows", 1)));
    DrawingRecord record;
    ASSERT_EQ(record.Capture(&db, "", 1), 1);
    EXPECT_EQ(LayerNamed(*record.scene, "arrows")->edgeCount, 1);
    const Layer* own = LayerNamed(*record.scene, "0");
    ASSERT_EQ(own->edgeCount, 1);
    EXPECT_EQ(own->edges[0].colour, 0xFFFFFFu);  // layer 0's white, not the arrow's red
}

TEST(CaptureWalk, FrozenLayersGiveNoSceneLayerAndOffLayersAHiddenOne) {
    AcDbDatabase db;
    AcDbObjectId off = db.AddLayer("off", 1, false, true), frozen = db.AddLayer("frozen", 1, true);
    for (AcDbObjectId layer : {off, frozen}) {
        auto* line = new AcDbLine({0, 0, 0}, {1, 1, 1});
        line->setLayer(layer);
        db.AppendEntity(line);
    }
    DrawingRecord record;
    ASSERT_EQ(record.Capture(&db, "", 1), 1);
    EXPECT_EQ(record.scene->layers->layerCount, 2);  // "0" and "off"
    EXPECT_EQ(LayerNamed(*record.scene, "frozen"), nullptr);
    const Layer* hidden = LayerNamed(*record.scene, "off");
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->visible, 0);
    EXPECT_EQ(hidden->edgeCount, 1);
}

// An entity whose extents query fails, with what such a query may leave in
// its answer; it reports the deviation it is drawn with.
class NoExtents : public AcDbEntity {
public:
    HV_ACRX_CLASS(NoExtents)
    static double seen;
    bool worldDraw(AcGiWorldDraw* draw) override {
        seen = draw->deviation(kAcGiMaxDevForCurve, AcGePoint3d::kOrigin);
        return true;
    }
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override {
        extents = AcDbExtents({-1e30, -1e30, -1e30}, {1e30, 1e30, 1e30});
        return Acad::eInvalidExtents;
    }
};
double NoExtents::seen = 0;

TEST(CaptureWalk, FailedExtentsLeaveTheDeviationAlone) {
    AcDbDatabase db;
    db.AppendEntity(new AcDbLine({0, 0, 0}, {100, 0, 0}));
    db.AppendEntity(new NoExtents);
    DrawingRecord record;
    ASSERT_EQ(record.Capture(&db, "", 1), 1);
    EXPECT_NEAR(NoExtents::seen, 0.3, 1e-9);  // the line's: 0.003 x 100
}

TEST(CaptureWalk, ProgressCountsModelSpaceEntitiesOnce) {
    AcDbDatabase db;
    for (int i = 0; i < 10; ++i) db.AppendEntity(new AcDbLine({0, 0, double(i)}, {1, 0, double(i)}));
    AcDbLine* refused = new AcDbLine({0, 0, 0}, {0, 1, 0});
    db.AppendEntity(refused);
    refused->setRefusesOpen(true);  // skipped by every walk
    static std::vector<int32_t> shown;
    shown.clear();
    SetProgressPainter([](int32_t percentage) { shown.push_back(percentage); });
    DrawingRecord record;
    ASSERT_EQ(record.Capture(&db, "", 1), 1);
    SetProgressPainter(nullptr);
    EXPECT_EQ(record.sink->total, 10u);
    EXPECT_EQ(record.sink->processed, 10u);
    EXPECT_EQ(LayerNamed(*record.scene, "0")->edgeCount, 10);
    // The counting walk shows an empty bar; the filling walk counts against
    // twice the model space, so a drawing without references ends at 50.
    // The bar is shown each time it moves, never again unchanged.
    const std::vector<int32_t> expected = {0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50};
    EXPECT_EQ(shown, expected);
}

TEST(CaptureWalk, FailedOpensLeaveNoHalfBuiltSceneAndNothingOpen) {
    enum Refused { LayerTable, BlockTable, ModelSpace };
    const struct {
        Refused refused;
        const char* message;
    } cases[] = {{LayerTable, "Impossible d'ouvrir la table de layer"},
                 {BlockTable, "Impossible d'ouvrir la table des entités"},
                 {ModelSpace, "Impossible d'ouvrir le MODEL SPACE"}};
    for (const auto& c : cases) {
        AcDbDatabase db;
        db.AddLayer("walls");
        db.AppendEntity(new AcDbLine({0, 0, 0}, {1, 0, 0}));
        AcDbObjectId refused = c.refused == LayerTable   ? db.layerTableId()
                               : c.refused == BlockTable ? db.blockTableId()
                                                         : db.ModelSpaceId();
        refused.object()->setRefusesOpen(true);
        acutClearCommandLine();
        DrawingRecord record;
        EXPECT_EQ(record.Capture(&db, "broken.dwg", 1), 0) << c.message;
        EXPECT_NE(acutCommandLine().find(c.message), std::string::npos) << acutCommandLine();
        EXPECT_EQ(record.scene->layers->layerCount, 0) << c.message;
        EXPECT_EQ(record.scene->layers->counting, 0) << c.message;
        EXPECT_EQ(record.notImported, 1) << c.message;
        EXPECT_EQ(db.OpenObjectCount(), 0) << c.message;
        // Once the object opens again, the same record captures the drawing.
        refused.object()->setRefusesOpen(false);
        ASSERT_EQ(record.Capture(&db, "broken.dwg", 1), 1) << c.message;
        EXPECT_EQ(record.scene->layers->layerCount, 2) << c.message;
        EXPECT_EQ(LayerNamed(*record.scene, "0")->edgeCount, 1) << c.message;
    }
}

// Memory that runs out during a capture fails the capture with a message,
// leaves nothing of the drawing open and the host's process running.
TEST(CaptureWalk, MemoryRunningOutFailsTheCaptureNotTheHost) {
    AcDbDatabase db;
    for (int i = 0; i < 50; ++i) db.AppendEntity(new AcDbCircle({double(i), 0, 0}, AcGeVector3d::kZAxis, 1.0));
    for (int64_t allowed : {0, 1, 2, 3}) {
        acutClearCommandLine();
        DrawingRecord record;
        FailCheckedAllocationsAfter(allowed);
        int result = record.Capture(&db, "", 1);
        FailCheckedAllocationsAfter(-1);
        EXPECT_EQ(result, 0) << allowed;
        EXPECT_NE(acutCommandLine().find("Not enough memory"), std::string::npos) << allowed;
        EXPECT_EQ(db.OpenObjectCount(), 0) << allowed;
        EXPECT_EQ(record.scene->layers->layerCount, 0) << allowed;
        ASSERT_EQ(record.Capture(&db, "", 1), 1) << allowed;
        EXPECT_EQ(LayerNamed(*record.scene, "0")->edgeCount, 50 * 33) << allowed;
    }
}

TEST(CaptureWalk, AnEmptyDrawingGivesAFiniteCamera) {
    AcDbDatabase db;
    DrawingRecord record;
    ASSERT_EQ(record.Capture(&db, "", 1), 1);
    const ViewCamera& camera = record.scene->camera;
    for (float v : {camera.eye.x, camera.eye.y, camera.eye.z, camera.target.x, camera.focal, camera.distance,
                    camera.step, camera.azimuth, camera.elevation})
        EXPECT_TRUE(std::isfinite(v)) << v;
    EXPECT_EQ(camera.viewKind, 4u);
}

// Coordinates past what the scene's floats and camera can hold (a point
// at 10^75, a text at -10^300) are held at the scene's limit: the scene
// keeps every rule, its camera included.
TEST(CaptureWalk, FarCoordinatesAreHeldWithinTheScenesRange) {
    AcDbDatabase db;
    db.AppendEntity(new AcDbPoint({1e75, 0, 0}));
    db.AppendEntity(new AcDbText({-1e300, 0, 0}, "far", 1e200));
    DrawingRecord record;
    ASSERT_EQ(record.Capture(&db, "", 1), 1);
    SceneFault fault;
    EXPECT_TRUE(ValidateScene(*record.scene, &fault)) << fault.text;
    const Layer* l = LayerNamed(*record.scene, "0");
    ASSERT_NE(l, nullptr);
    ASSERT_GT(l->vertexCount, 0);
    EXPECT_EQ(l->vertices[0].x, 1e18f);
    ASSERT_EQ(l->textCount, 1);
    EXPECT_EQ(l->texts[0]->x, -1e18f);
}

TEST(CaptureWalk, ACapturedSceneSavesAndLoadsAgain) {
    AcDbDatabase db;
    AcDbObjectId walls = db.AddLayer("walls", 1);
    for (const KindCase& c : KindCases) {
        AcDbEntity* e = c.make();
        e->setLayer(walls);
        db.AppendEntity(e);
    }
    DrawingRecord record;
    ASSERT_EQ(record.Capture(&db, "", 1), 1);
    ScratchPath path("captured.jov");
    ASSERT_TRUE(SaveScene(*record.scene, path.path.c_str(), 0));
    ViewDocument loaded(64, 48);
    loaded.layers = new LayerList();
    FILE* file = std::fopen(path.path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    SceneReader reader = SceneReader::OnFile(file);
    EXPECT_EQ(LoadScene(reader, loaded, false), SceneLoaded);
    std::fclose(file);
    const Layer *a = LayerNamed(*record.scene, "walls"), *b = LayerNamed(loaded, "walls");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->vertexCount, a->vertexCount);
    EXPECT_EQ(b->edgeCount, a->edgeCount);
    EXPECT_EQ(b->triangleCount, a->triangleCount);
    EXPECT_EQ(b->textCount, a->textCount);
}

}  // namespace
