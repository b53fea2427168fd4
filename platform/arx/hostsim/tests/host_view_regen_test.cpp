// The host's regeneration of its view through the framework: what a small
// drawing hands the renderer's shell, tristrip and linestrip actions
// (recorded in their place), in which colours and where; a drawing larger
// than a capture could hold is cut and says why.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "acdb_entities.h"
#include "hd_standard_draw.h"
#include "host_view_regen.h"
#include "ht_rendition.h"
#include "layer.h"
#include "load_budget.h"

namespace {

// One call of a recorded action, held as copies, so it can still be examined after the renderer
// has been released.
struct Primitive {
    int32_t slot;
    HT_RGB32 colour;
    std::vector<HT_Point> points;
    std::vector<int32_t> list;  // the face list of a shell, else the connectivity
    // Filled by RecordShell alone; it stays empty for tristrips and linestrips.
    std::vector<HT_Vector> faceNormals;
};
// The recording actions are plain functions and take no recorder as an argument, so they share
// this list. It outlives a test, which is why each run clears it before regenerating.
std::vector<Primitive> g_drawn;

// The template serves shells, tristrips and linestrips because all three handles offer points and
// connectivity under data. The colour is read from the rendition at the moment of the call, so it
// is the one in force for that primitive.
template <typename Handle>
void Record(int32_t slot, const HT_Rendition* rendition, const Handle* handle) {
    g_drawn.push_back({slot, rendition->data->color->drawing, handle->data->points, handle->data->connectivity, {}});
}
void RecordShell(const HT_Renderer_Data*, const HT_Rendition* r, const HT_Shell* shell) {
    // Record must come first: it appends the primitive that back() then refers to. The
    // connectivity it stored in list is replaced by the shell's face list.
    Record(36, r, shell);
    g_drawn.back().list = shell->data->face_list;
    g_drawn.back().faceNormals = shell->data->face_normals;
}
void RecordTristrip(const HT_Renderer_Data*, const HT_Rendition* r, const HT_Tristrip* strip) { Record(68, r, strip); }
void RecordLinestrip(const HT_Renderer_Data*, const HT_Rendition* r, const HT_Linestrip* strip) {
    Record(84, r, strip);
}

// Keeps the order of drawing, which the tests rely on when they index the result. The pointers
// lead into g_drawn and are invalid once it is cleared or grows, so call this only after the
// regeneration.
std::vector<const Primitive*> Drawn(int32_t slot) {
    std::vector<const Primitive*> found;
    for (const Primitive& p : g_drawn)
        if (p.slot == slot) found.push_back(&p);
    return found;
}

TEST(HostViewRegen, HandsEachEntityToItsActionInItsColour) {
    g_drawn.clear();
    AcDbDatabase db;
    const AcDbObjectId red = db.AddLayer("RED", 1), hidden = db.AddLayer("HIDDEN", 2, false, true);
    // Colour 256 takes the layer's colour and 0 that of the block reference; the other numbers
    // used here are the entity's own colour.
    auto onLayer = [](AcDbEntity* e, const AcDbObjectId& layer, uint16_t colour) {
        e->setLayer(layer);
        e->setColorIndex(colour);
        return e;
    };
    db.AppendEntity(onLayer(new AcDbLine({0, 0, 0}, {1, 0, 0}), red, 256));
    db.AppendEntity(onLayer(new AcDbLine({0, 0, 0}, {0, 1, 0}), hidden, 5));
    db.AppendEntity(new AcDbFace({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}));
    auto* mesh = new AcDbPolygonMesh();
    // Points are stored row by row, so the point at row r and column c has index 4 * r + c; the
    // strip list expected below is written in these indices.
    mesh->rows = 3, mesh->columns = 4;
    for (uint32_t r = 0; r < 3; ++r)
        for (uint32_t c = 0; c < 4; ++c) mesh->points.push_back({double(c), double(r), 0});
    db.AppendEntity(mesh);
    db.AppendEntity(onLayer(new AcDbText({0, 5, 0}, "AB", 2.0), red, 256));
    // A block of one line by block, inserted in green at (10, 0, 0).
    const AcDbObjectId block = db.AddBlock("B");
    db.AppendEntity(block, onLayer(new AcDbLine({0, 0, 0}, {0, 0, 1}), db.LayerId("0"), 0));
    db.AppendEntity(onLayer(new AcDbBlockReference({10, 0, 0}, block), db.LayerId("0"), 3));

    HT_Device_Data* renderer = new HT_Device_Data();
    // The cast drops the handle's type, so nothing checks that a slot gets the function for its
    // kind of primitive: 36 must take the shell, 68 the tristrip and 84 the linestrip.
    renderer->action_at(36).set(renderer, reinterpret_cast<HT_Action_Function>(&RecordShell), 0);
    renderer->action_at(68).set(renderer, reinterpret_cast<HT_Action_Function>(&RecordTristrip), 0);
    renderer->action_at(84).set(renderer, reinterpret_cast<HT_Action_Function>(&RecordLinestrip), 0);
    HT_Rendition rendition;
    const HostViewCounts counts = RegenerateHostView(db, *renderer, rendition, 0.01);
    renderer->release();

    // Counts what was appended to model space, including the line on the layer that is off, but
    // not the line inside the block.
    EXPECT_EQ(counts.entities, 6);
    EXPECT_EQ(counts.shells, 1);
    EXPECT_EQ(counts.tristrips, 1);
    EXPECT_EQ(counts.texts, 1);
    EXPECT_EQ(counts.linestrips, 2) << "the line on a layer that is off is not drawn";

    const std::vector<const Primitive*> lines = Drawn(84);
    // One more than counts.linestrips: the text's strokes also arrive through slot 84 but are
    // counted under texts.
    ASSERT_EQ(lines.size(), 3u) << "two lines and the text's strokes";
    EXPECT_EQ(lines[0]->colour.r, 255) << "by layer: the layer's red";
    EXPECT_EQ(lines[0]->colour.g, 0);
    const Primitive& text = *lines[1];
    EXPECT_EQ(text.colour.r, 255);
    // Each segment brings both its ends, even where strokes meet, so 17 segments give 34 points.
    EXPECT_EQ(text.points.size(), 2u * (8 + 9)) << "the segments of A and B";
    const Primitive& nested = *lines[2];
    EXPECT_EQ(nested.colour.g, 255) << "by block: the reference's green";
    EXPECT_EQ(nested.colour.r, 0);
    ASSERT_EQ(nested.points.size(), 2u);
    EXPECT_FLOAT_EQ(nested.points[1].x, 10) << "the block's line where the reference puts it";
    EXPECT_FLOAT_EQ(nested.points[1].z, 1);

    const std::vector<const Primitive*> shells = Drawn(36);
    ASSERT_EQ(shells.size(), 1u);
    EXPECT_EQ(shells[0]->points.size(), 4u);
    // The number of corners comes first, then their indices.
    EXPECT_EQ(shells[0]->list, (std::vector<int32_t>{4, 0, 1, 2, 3}));
    // Lit in a shaded view: a normal for the face, the way its points wind.
    ASSERT_EQ(shells[0]->faceNormals.size(), 1u);
    EXPECT_FLOAT_EQ(shells[0]->faceNormals[0].x, 0);
    EXPECT_FLOAT_EQ(shells[0]->faceNormals[0].y, 0);
    // The first edge (1, 0, 0) crossed with the second (0, 1, 0) gives (0, 0, 1); the opposite
    // winding would give -1.
    EXPECT_FLOAT_EQ(shells[0]->faceNormals[0].z, 1);

    // The mesh: a strip for each pair of rows, zigzagging between them;
    // the second strip ends the list.
    const std::vector<const Primitive*> strips = Drawn(68);
    ASSERT_EQ(strips.size(), 1u);
    EXPECT_EQ(strips[0]->points.size(), 12u);
    // A strip opens with two points, then goes on in pairs of point and face: 0, 4, then (1, 0),
    // (5, 1), (2, 2) and so on. The complement of a point, ~7, ends its strip, and the complement
    // of a face, ~11, ends the list. Two strips of six triangles number the faces 0 to 11.
    const std::vector<int32_t> want = {0, 4, 1, 0, 5, 1, 2, 2, 6,  3, 3, 4,  ~7,  5,
                                       4, 8, 5, 6, 9, 7, 6, 8, 10, 9, 7, 10, ~11, ~11};
    EXPECT_EQ(strips[0]->list, want);
}

}  // namespace

namespace {

TEST(HostViewRegen, CurvesBecomeLinestripsOfChordsWithinTheDeviation) {
    g_drawn.clear();
    AcDbDatabase db;
    db.AppendEntity(new AcDbArc({0, 0, 0}, AcGeVector3d::kZAxis, 10.0, 0.0, 3.14159265358979323846 / 2));
    db.AppendEntity(new AcDbCircle({5, 5, 0}, AcGeVector3d::kZAxis, 2.0));
    HT_Device_Data* renderer = new HT_Device_Data();
    renderer->action_at(84).set(renderer, reinterpret_cast<HT_Action_Function>(&RecordLinestrip), 0);
    HT_Rendition rendition;
    const double deviation = 0.05;
    RegenerateHostView(db, *renderer, rendition, deviation);
    renderer->release();
    const std::vector<const Primitive*> lines = Drawn(84);
    ASSERT_EQ(lines.size(), 2u);
    const std::vector<HT_Point>& arc = lines[0]->points;
    // A chord spanning angle t strays by 10 * (1 - cos(t / 2)). For 0.05 that allows t of about
    // 0.2, so a quarter circle of 1.571 needs at least 8 chords, hence 9 points.
    ASSERT_GE(arc.size(), 9u);
    EXPECT_NEAR(arc.front().x, 10, 1e-4);
    EXPECT_NEAR(arc.back().y, 10, 1e-4);
    for (size_t i = 1; i < arc.size(); ++i) {
        // The chord's middle strays from the arc by no more than the deviation.
        const double mx = (arc[i - 1].x + arc[i].x) / 2, my = (arc[i - 1].y + arc[i].y) / 2;
        // The arc's centre is the origin, so hypot gives the middle's distance from it. The extra
        // 1e-4 leaves room for rounding in the recorded coordinates.
        EXPECT_LE(10 - std::hypot(mx, my), deviation + 1e-4) << i;
    }
    const std::vector<HT_Point>& circle = lines[1]->points;
    // The first point is repeated at the end, as a linestrip does not close itself.
    EXPECT_NEAR(circle.front().x, circle.back().x, 1e-4) << "closed";
    EXPECT_NEAR(circle.front().y, circle.back().y, 1e-4);
}

}  // namespace

namespace {

// A grid of 32767 x 32767 references to a block of one line is drawn until
// what it gave passes the budget, then stops and says so; the same grid of
// 30 x 30 is drawn whole.
TEST(HostViewRegen, AViewLargerThanTheBudgetIsCutAndSaysSo) {
    // The budget outlasts the test, so the destructor sets it back to 0 however the test is left,
    // and later tests do not run under this small one.
    struct Budget {
        Budget() { SetLoadBudget(uint64_t(1) << 20); }
        ~Budget() { SetLoadBudget(0); }
    } budget;
    for (uint16_t size : {uint16_t(30), uint16_t(32767)}) {
        SCOPED_TRACE(size);
        // Cleared for each size, or the 901 lines of the small grid would be counted with those of
        // the large one.
        g_drawn.clear();
        AcDbDatabase db;
        const AcDbObjectId block = db.AddBlock("B");
        db.AppendEntity(block, new AcDbLine({0, 0, 0}, {1, 0, 0}));
        auto* grid = new AcDbMInsertBlock({0, 0, 0}, block);
        grid->setRows(size);
        grid->setColumns(size);
        grid->rowSpacing = grid->columnSpacing = 2;
        db.AppendEntity(grid);
        // Placed after the grid to show whether the regeneration goes on to the next entity: it is
        // the extra line in the small case and must be missing in the large one.
        db.AppendEntity(new AcDbLine({0, 0, 0}, {0, 1, 0}));
        HT_Device_Data* renderer = new HT_Device_Data();
        renderer->action_at(84).set(renderer, reinterpret_cast<HT_Action_Function>(&RecordLinestrip), 0);
        HT_Rendition rendition;
        const HostViewCounts counts = RegenerateHostView(db, *renderer, rendition, 0.01);
        renderer->release();
        // What one line costs against the budget: two vertices and the edge between them.
        const uint64_t line = 2 * ShownVertexBytes + ShownEdgeBytes;
        if (size == 30) {
            EXPECT_EQ(counts.cut, "");
            EXPECT_EQ(Drawn(84).size(), 30u * 30u + 1u);
            continue;
        }
        // The division rounds down, so a line that would take the total past the budget is not
        // drawn.
        EXPECT_EQ(Drawn(84).size(), (uint64_t(1) << 20) / line);
        // The grid counts as an entity although only part of it was drawn.
        EXPECT_EQ(counts.entities, 1) << "the line after the grid is not drawn";
        EXPECT_NE(counts.cut.find("the host's view shows the first 1 entities of model space"), std::string::npos)
            << counts.cut;
    }
}

}  // namespace
