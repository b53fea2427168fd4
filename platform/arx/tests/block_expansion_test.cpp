// The work of block references is bounded over a whole walk of a drawing,
// not only by their nesting: drawings whose blocks expand exponentially
// or by a large grid are measured up to the bound, which the command line
// is told once, while ordinary nesting and grids are measured whole.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "acdb.h"
#include "acdb_entities.h"
#include "acut.h"

namespace {

const char* const LimitMessage = "Block references expand to more than 200000 entities";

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

// Forty levels of blocks, each holding two references to the next: within
// the nesting bound, 2^40 lines at the bottom.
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

// A 1000 x 1000 grid of a block holding a reference to a block of a line.
void GridOfNestedBlocks(AcDbDatabase& db, uint16_t size) {
    AcDbObjectId inner = db.AddBlock("Inner");
    db.AppendEntity(inner, new AcDbLine({0, 0, 0}, {1, 0, 0}));
    AcDbObjectId outer = db.AddBlock("Outer");
    db.AppendEntity(outer, Reference(inner));
    auto* grid = new AcDbMInsertBlock({0, 0, 0}, outer);
    grid->rows = grid->columns = size;
    grid->rowSpacing = grid->columnSpacing = 2.0;
    db.AppendEntity(grid);
}

// The host's extents walk: the model space held open while each of its
// entities is measured.
AcDbExtents MeasureModelSpace(AcDbDatabase& db, uint64_t* expansion) {
    AcDbExtents all;
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(acdbOpenObject(space, db.ModelSpaceId(), AcDb::kForRead), Acad::eOk);
    for (AcDbEntity* e : space->entities()) {
        AcDbExtents one;
        if (e->getGeomExtents(one) == Acad::eOk) all.addExt(one);
    }
    *expansion = db.blockEntitiesMeasured;
    space->close();
    return all;
}

size_t Occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(BlockExpansion, RunawayBlocksStopAtTheWalksBoundAndSaySoOnce) {
    const struct {
        const char* what;
        std::function<void(AcDbDatabase&)> fill;
    } cases[] = {
        {"a block inserting itself twice", SelfInsertingTwice},
        {"forty levels of two references", BinaryTree},
        {"a grid of nested blocks", [](AcDbDatabase& db) { GridOfNestedBlocks(db, 1000); }},
        // Two runaway references share the one walk's bound.
        {"two references to a self-inserting block",
         [](AcDbDatabase& db) {
             SelfInsertingTwice(db);
             db.AppendEntity(Reference(db.BlockId("A"), 5.0));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        acutClearCommandLine();
        auto db = Drawing(c.fill);
        uint64_t expansion = 0;
        AcDbExtents extents = MeasureModelSpace(*db, &expansion);
        EXPECT_EQ(expansion, MaxBlockExpansion);
        EXPECT_FALSE(extents.isEmpty());  // what was measured is kept
        EXPECT_EQ(Occurrences(acutCommandLine(), LimitMessage), 1u) << acutCommandLine();
        EXPECT_EQ(db->OpenObjectCount(), 0);  // a walk cut short closes what it opened
    }
}

// Closing the model space ends the walk: the next one starts afresh, and
// the drawing has been told once.
TEST(BlockExpansion, EachWalkHasABoundOfItsOwn) {
    acutClearCommandLine();
    auto db = Drawing(SelfInsertingTwice);
    for (int walk = 0; walk < 2; ++walk) {
        uint64_t expansion = 0;
        MeasureModelSpace(*db, &expansion);
        EXPECT_EQ(expansion, MaxBlockExpansion);
        EXPECT_EQ(db->blockEntitiesMeasured, 0u);
    }
    EXPECT_EQ(Occurrences(acutCommandLine(), LimitMessage), 1u);
}

// Ordinary nesting and grids are measured whole, to their last cell, and
// a reference measured outside a walk is a walk of its own.
TEST(BlockExpansion, OrdinaryGridsAreMeasuredWhole) {
    acutClearCommandLine();
    auto db = Drawing([](AcDbDatabase& d) { GridOfNestedBlocks(d, 100); });
    uint64_t expansion = 0;
    AcDbExtents extents = MeasureModelSpace(*db, &expansion);
    EXPECT_EQ(extents.maxPoint().x, 199.0);
    EXPECT_EQ(extents.maxPoint().y, 198.0);
    // Each cell, the reference its block holds, that one's block and line.
    EXPECT_EQ(expansion, 100u * 100u * 4u);
    EXPECT_EQ(acutCommandLine(), "");

    AcDbEntity* grid = nullptr;
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, db->ModelSpaceId(), AcDb::kForRead), Acad::eOk);
    grid = space->entities().front();
    space->close();
    for (int i = 0; i < 2; ++i) {
        AcDbExtents again;
        ASSERT_EQ(grid->getGeomExtents(again), Acad::eOk);
        EXPECT_EQ(again.maxPoint().x, 199.0);
    }
}

}  // namespace
