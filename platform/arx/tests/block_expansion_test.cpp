// What bounds the work of block references. Measuring costs the stored
// entities, whatever they expand to: drawings whose blocks expand
// exponentially or by a large grid are measured whole at once. Drawing
// expands every reference until the draw asks to stop (its regenAbort),
// and a block met again inside itself adds nothing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "acdb.h"
#include "acdb_entities.h"

namespace {

// A drawing whose model space holds what fill puts there.
std::unique_ptr<AcDbDatabase> Drawing(const std::function<void(AcDbDatabase&)>& fill) {
    auto db = std::make_unique<AcDbDatabase>();
    fill(*db);
    return db;
}

AcDbBlockReference* Reference(const AcDbObjectId& block, double x = 0.0) {
    return new AcDbBlockReference({x, 0, 0}, block);
}

// A block holding a line and two references to itself.
void SelfInsertingTwice(AcDbDatabase& db) {
    AcDbObjectId a = db.AddBlock("A");
    db.AppendEntity(a, new AcDbLine({0, 0, 0}, {1, 0, 0}));
    db.AppendEntity(a, Reference(a, 1.0));
    db.AppendEntity(a, Reference(a, 2.0));
    db.AppendEntity(Reference(a));
}

// Forty levels of blocks, each holding two references to the next, the
// second one along: within the nesting bound, 2^40 lines at the bottom,
// reaching 41 along x.
void BinaryTree(AcDbDatabase& db) {
    AcDbObjectId next = db.AddBlock("L40");
    db.AppendEntity(next, new AcDbLine({0, 0, 0}, {1, 0, 0}));
    for (int level = 39; level >= 0; --level) {
        AcDbObjectId block = db.AddBlock(("L" + std::to_string(level)).c_str());
        db.AppendEntity(block, Reference(next));
        db.AppendEntity(block, Reference(next, 1.0));
        next = block;
    }
    db.AppendEntity(Reference(next));
}

// A size x size grid, spaced by 2, of a block holding a reference to a
// block of a line.
void GridOfNestedBlocks(AcDbDatabase& db, uint16_t size) {
    AcDbObjectId inner = db.AddBlock("Inner");
    db.AppendEntity(inner, new AcDbLine({0, 0, 0}, {1, 0, 0}));
    AcDbObjectId outer = db.AddBlock("Outer");
    db.AppendEntity(outer, Reference(inner));
    auto* grid = new AcDbMInsertBlock({0, 0, 0}, outer);
    grid->setRows(size);
    grid->setColumns(size);
    grid->rowSpacing = grid->columnSpacing = 2.0;
    db.AppendEntity(grid);
}

// The host's extents walk: the model space held open while each of its
// entities is measured.
AcDbExtents MeasureModelSpace(AcDbDatabase& db) {
    AcDbExtents all;
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(acdbOpenObject(space, db.ModelSpaceId(), AcDb::kForRead), Acad::eOk);
    for (AcDbEntity* e : space->entities()) {
        AcDbExtents one;
        if (e->getGeomExtents(one) == Acad::eOk) all.addExt(one);
    }
    space->close();
    return all;
}

TEST(BlockExpansion, RunawayBlocksAreMeasuredWholeAtTheCostOfTheirStoredEntities) {
    const struct {
        const char* what;
        std::function<void(AcDbDatabase&)> fill;
        double farthest;  // along x
    } cases[] = {
        // The references of the block inside itself add nothing.
        {"a block inserting itself twice", SelfInsertingTwice, 1.0},
        {"forty levels of two references", BinaryTree, 41.0},
        {"a grid of nested blocks", [](AcDbDatabase& db) { GridOfNestedBlocks(db, 65535); }, 65534.0 * 2 + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto db = Drawing(c.fill);
        AcDbExtents extents = MeasureModelSpace(*db);
        ASSERT_FALSE(extents.isEmpty());
        EXPECT_EQ(extents.minPoint().x, 0.0);
        EXPECT_EQ(extents.maxPoint().x, c.farthest);
        EXPECT_EQ(db->OpenObjectCount(), 0);
    }
}

// Ordinary nesting and grids are measured to their last cell, in a walk
// and outside one, and a change of the drawing between walks is seen.
TEST(BlockExpansion, GridsAreMeasuredToTheirLastCellAndEachWalkAfresh) {
    auto db = Drawing([](AcDbDatabase& d) { GridOfNestedBlocks(d, 100); });
    AcDbExtents extents = MeasureModelSpace(*db);
    EXPECT_EQ(extents.maxPoint().x, 199.0);
    EXPECT_EQ(extents.maxPoint().y, 198.0);

    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, db->ModelSpaceId(), AcDb::kForRead), Acad::eOk);
    AcDbEntity* grid = space->entities().front();
    space->close();
    AcDbExtents alone;
    ASSERT_EQ(grid->getGeomExtents(alone), Acad::eOk);
    EXPECT_EQ(alone.maxPoint().x, 199.0);

    // The inner block grows: the next walk, and a reference measured
    // alone, measure it anew.
    db->AppendEntity(db->BlockId("Inner"), new AcDbLine({0, 0, 0}, {3, 0, 0}));
    EXPECT_EQ(MeasureModelSpace(*db).maxPoint().x, 201.0);
    ASSERT_EQ(grid->getGeomExtents(alone), Acad::eOk);
    EXPECT_EQ(alone.maxPoint().x, 201.0);
}

// A world draw whose geometry counts the lines it is given, draws nested
// entities as the host's does, and asks to stop once it has `most`.
class CountingDraw : public AcGiWorldDraw, public AcGiWorldGeometry {
public:
    explicit CountingDraw(uint64_t most) : most(most) {}
    uint64_t lines = 0, most;
    mutable uint64_t asked = 0;  // how often the drawing asked whether to stop

    AcGiRegenType regenType() const override { return kAcGiStandardDisplay; }
    bool regenAbort() const override {
        ++asked;
        return lines >= most;
    }
    AcGiSubEntityTraits& subEntityTraits() const override { return const_cast<AcGiDrawableTraits&>(traits); }
    AcGiGeometry* rawGeometry() const override { return const_cast<CountingDraw*>(this); }
    AcGiWorldGeometry& geometry() const override { return *const_cast<CountingDraw*>(this); }
    double deviation(AcGiDeviationType, const AcGePoint3d&) const override { return 0.01; }
    AcGiContext* context() override { return &owner; }
    bool polyline(uint32_t, const AcGePoint3d*, const AcGeVector3d*, int32_t) const override {
        ++const_cast<CountingDraw*>(this)->lines;
        return true;
    }
    bool draw(AcGiDrawable* drawable) const override { return drawable->worldDraw(const_cast<CountingDraw*>(this)); }

private:
    AcGiDrawableTraits traits;
    AcGiContext owner;
};

// Drawing expands whole while the draw lets it, and stops at once when it
// asks: a runaway block ends when its consumer says so.
TEST(BlockExpansion, DrawingExpandsUntilTheDrawAsksToStop) {
    const struct {
        const char* what;
        std::function<void(AcDbDatabase&)> fill;
        uint64_t lines;  // drawn whole
    } cases[] = {
        {"a block inserting itself twice", SelfInsertingTwice, 1},
        {"ten levels of two references",
         [](AcDbDatabase& db) {
             AcDbObjectId next = db.AddBlock("L10");
             db.AppendEntity(next, new AcDbLine({0, 0, 0}, {1, 0, 0}));
             for (int level = 9; level >= 0; --level) {
                 AcDbObjectId block = db.AddBlock(("L" + std::to_string(level)).c_str());
                 db.AppendEntity(block, Reference(next));
                 db.AppendEntity(block, Reference(next, 1.0));
                 next = block;
             }
             db.AppendEntity(Reference(next));
         },
         1024},
        {"a grid of nested blocks", [](AcDbDatabase& db) { GridOfNestedBlocks(db, 300); }, 300 * 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto db = Drawing(c.fill);
        AcDbEntity* first = nullptr;
        {
            AcDbBlockTableRecord* space = nullptr;
            ASSERT_EQ(acdbOpenObject(space, db->ModelSpaceId(), AcDb::kForRead), Acad::eOk);
            first = space->entities().front();
            space->close();
        }
        CountingDraw whole(UINT64_MAX);
        first->worldDraw(&whole);
        EXPECT_EQ(whole.lines, c.lines);
        if (c.lines < 10) continue;
        CountingDraw cut(c.lines / 3);
        first->worldDraw(&cut);
        EXPECT_EQ(cut.lines, c.lines / 3);
        EXPECT_EQ(db->OpenObjectCount(), 0);  // a draw stopped early closes what it opened
    }
    // The runaway grid and tree stop where the draw asks.
    for (auto fill : {std::function<void(AcDbDatabase&)>(BinaryTree),
                      std::function<void(AcDbDatabase&)>([](AcDbDatabase& db) { GridOfNestedBlocks(db, 65535); })}) {
        auto db = Drawing(fill);
        AcDbBlockTableRecord* space = nullptr;
        ASSERT_EQ(acdbOpenObject(space, db->ModelSpaceId(), AcDb::kForRead), Acad::eOk);
        CountingDraw cut(5000);
        space->entities().front()->worldDraw(&cut);
        space->close();
        EXPECT_EQ(cut.lines, 5000u);
    }
}

}  // namespace

// An array of arrays of arrays of a block that holds nothing draws nothing,
// and walks none of its cells: it asks nothing of the draw.
TEST(BlockExpansion, ArraysOfABlockThatHoldsNothingWalkNoCells) {
    auto db = Drawing([](AcDbDatabase& db) {
        AcDbObjectId block = db.AddBlock("Empty");
        for (const char* name : {"A", "B", "C"}) {
            AcDbObjectId outer = db.AddBlock(name);
            auto* grid = new AcDbMInsertBlock({0, 0, 0}, block);
            grid->setRows(65535);
            grid->setColumns(65535);
            db.AppendEntity(outer, grid);
            block = outer;
        }
        db.AppendEntity(Reference(block));
    });
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, db->ModelSpaceId(), AcDb::kForRead), Acad::eOk);
    CountingDraw draw(UINT64_MAX);
    space->entities().front()->worldDraw(&draw);
    space->close();
    EXPECT_EQ(draw.lines, 0u);
    EXPECT_LT(draw.asked, 10u);
}
