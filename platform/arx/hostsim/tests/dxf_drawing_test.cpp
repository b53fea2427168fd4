// Drawings read from DXF bytes into the host's database: a MINSERT's row
// and column counts become a grid of 1 to 32767 each whatever the file
// says, and a block that inserts itself loads and is measured.
#include <gtest/gtest.h>

#include <string>

#include "acdb_entities.h"
#include "dxf_drawing.h"

namespace {

// A DXF of block "B" holding a line, and what the entities section holds.
std::string Dxf(const std::string& blockBody, const std::string& entities) {
    return "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB\n70\n0\n10\n0\n20\n0\n30\n0\n3\nB\n"
           "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n" +
           blockBody + "0\nENDBLK\n8\n0\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}

std::string Insert(int columns, int rows) {
    return "0\nINSERT\n8\n0\n2\nB\n10\n0\n20\n0\n30\n0\n70\n" + std::to_string(columns) + "\n71\n" +
           std::to_string(rows) + "\n44\n2\n45\n2\n";
}

std::unique_ptr<AcDbDatabase> Load(const std::string& text) {
    std::string error;
    auto db = OpenDrawingBytes({reinterpret_cast<const unsigned char*>(text.data()), text.size()}, false, &error);
    EXPECT_NE(db, nullptr) << error;
    return db;
}

AcDbEntity* FirstInModelSpace(AcDbDatabase& db) {
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, db.ModelSpaceId(), AcDb::kForRead) != Acad::eOk) return nullptr;
    AcDbEntity* first = space->entities().empty() ? nullptr : space->entities().front();
    space->close();
    return first;
}

TEST(DxfDrawing, GridCountsAreOneTo32767WhateverTheFileSays) {
    const struct {
        int columns, rows;
        uint16_t gridColumns, gridRows;  // 0: a plain reference
    } cases[] = {
        {3, 4, 3, 4}, {2, -2, 2, 1}, {32767, -1, 32767, 1}, {-1, 1000, 1, 1000}, {50000, 2, 32767, 2}, {-5, -5, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows));
        auto db = Load(Dxf("", Insert(c.columns, c.rows)));
        ASSERT_NE(db, nullptr);
        AcDbEntity* entity = FirstInModelSpace(*db);
        ASSERT_NE(entity, nullptr);
        auto* grid = dynamic_cast<AcDbMInsertBlock*>(entity);
        if (c.gridColumns == 0) {
            EXPECT_EQ(grid, nullptr);
            EXPECT_NE(dynamic_cast<AcDbBlockReference*>(entity), nullptr);
            continue;
        }
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->columns(), c.gridColumns);
        EXPECT_EQ(grid->rows(), c.gridRows);
    }
}

// Block "B" inserts itself twice besides its line: the drawing loads, and
// its extents are those of the line, the references of the block inside
// itself adding nothing.
TEST(DxfDrawing, ABlockInsertingItselfLoadsAndIsMeasured) {
    auto db = Load(Dxf(Insert(1, 1) + Insert(1, 1), Insert(1, 1)));
    ASSERT_NE(db, nullptr);
    AcDbEntity* reference = FirstInModelSpace(*db);
    ASSERT_NE(reference, nullptr);
    AcDbExtents extents;
    EXPECT_EQ(reference->getGeomExtents(extents), Acad::eOk);
    EXPECT_EQ(extents.minPoint().x, 0.0);
    EXPECT_EQ(extents.maxPoint().x, 1.0);
}

}  // namespace
