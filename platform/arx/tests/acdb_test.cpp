// The host database's rules that callers depend on: result codes of open
// and close, the count of open objects, table walks in order, lookups by
// name without regard to case.
#include <gtest/gtest.h>

#include "acdb.h"
#include "acdb_entities.h"

namespace {

// Both pointers refer to the same entity, and the count goes by opens rather than objects: two
// reads make 2, and closing twice through one pointer brings it to 0.
TEST(AcDbDatabase, OpenAndCloseAnswerTheHostsCodes) {
    AcDbDatabase db;
    AcDbObjectId id = db.AppendEntity(new AcDbLine({0, 0, 0}, {1, 0, 0}));
    AcDbEntity *a = nullptr, *b = nullptr;
    ASSERT_EQ(acdbOpenObject(a, id, AcDb::kForRead), Acad::eOk);
    ASSERT_EQ(acdbOpenObject(b, id, AcDb::kForRead), Acad::eOk);  // readers share
    // A refused open also nulls the caller's pointer, though b held the entity from the read
    // before.
    EXPECT_EQ(acdbOpenObject(b, id, AcDb::kForWrite), Acad::eWasOpenForRead);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(db.OpenObjectCount(), 2);
    a->close();
    a->close();
    EXPECT_EQ(db.OpenObjectCount(), 0);
    EXPECT_EQ(a->close(), Acad::eNotOpenForRead);
    ASSERT_EQ(acdbOpenObject(a, id, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(acdbOpenObject(b, id, AcDb::kForRead), Acad::eWasOpenForWrite);
    a->close();
    a->setRefusesOpen(true);
    EXPECT_EQ(acdbOpenObject(b, id, AcDb::kForRead), Acad::eLockViolation);
    AcDbLayerTableRecord* wrongType = nullptr;
    // The refusal set above still stands, yet a pointer of the wrong type gets its own code.
    EXPECT_EQ(acdbOpenObject(wrongType, id, AcDb::kForRead), Acad::eInvalidInput);
}

TEST(AcDbDatabase, TablesWalkInOrderAndFindNamesWithoutCase) {
    AcDbDatabase db;
    AcDbObjectId walls = db.AddLayer("Walls", 1, false, true);
    db.AddLayer("Roof", 5, true);
    // A name differing only in case returns the existing layer's id; the walk below shows no extra
    // row and the first spelling kept.
    EXPECT_EQ(db.AddLayer("WALLS"), walls);
    AcDbLayerTable* table = nullptr;
    ASSERT_EQ(db.getSymbolTable(table, AcDb::kForRead), Acad::eOk);
    AcDbLayerTableIterator* it = nullptr;
    table->newIterator(it);
    std::string names;
    for (; !it->done(); it->step()) {
        AcDbLayerTableRecord* record = nullptr;
        ASSERT_EQ(it->getRecord(record, AcDb::kForRead), Acad::eOk);
        char* name = nullptr;
        ASSERT_EQ(record->getName(name), Acad::eOk);
        names += std::string(name) + "/";
        // The caller frees the name, closes each record and deletes the iterator.
        acdbFree(name);
        record->close();
    }
    delete it;
    table->close();
    // Layer "0" was not added here: the database brings it, ahead of the others.
    EXPECT_EQ(names, "0/Walls/Roof/");
    EXPECT_EQ(db.OpenObjectCount(), 0);
    EXPECT_FALSE(db.ModelSpaceId().isNull());
    EXPECT_EQ(db.BlockId("*MODEL_SPACE"), db.ModelSpaceId());
    // Ids compare in the order the layers were added.
    EXPECT_TRUE(walls < db.LayerId("Roof"));
}

}  // namespace
