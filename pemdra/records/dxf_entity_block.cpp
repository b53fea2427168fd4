/*
 * Reads and writes the records of a block and of an insert, the two that own lists of other
 * entities. Each GetEntity tries small tables of codes and then the base class, and the first that
 * takes the pair ends the search. Write puts out the record alone: the document's writer follows
 * it with the owned entities and the ENDBLK or SEQEND that closes them.
 */
#include "dxf_entity_block.h"

#include "dxf_file.h"
#include "dxf_table_fields.h"

// --- BLOCK

DxfEntityBlock::DxfEntityBlock() : flags(0), blockHeaderHandle(0), entities(100) { type = DxfEntityTypeBlock; }

// The list owns its entities, so pointers to them, and their ownerBlock pointers back, end with
// the block.
DxfEntityBlock::~DxfEntityBlock() { entities.DeleteObjectList(); }

bool DxfEntityBlock::GetEntity(DxfPair* pair) {
    using R = DxfEntityBlock;
    static constexpr DxfCodeField<R, OCString> texts[] = {
        {1, &R::xrefPath}, {2, &R::name}, {3, &R::name2}, {4, &R::description}};
    // One entry serves three codes: 10 sets X, 20 sets Y and 30 sets Z.
    static constexpr DxfPoint3Field<R> points[] = {{10, &R::basePoint}};
    static constexpr DxfCodeField<R, int32_t> ints[] = {{70, &R::flags}};
    return TakeText(*this, texts, pair) || TakePoint(*this, points, pair) || TakeInt(*this, ints, pair) ||
           DxfEntity::GetEntity(pair);
}

bool DxfEntityBlock::Write(DxfFile* file, unsigned version, int precision) {
    return DxfEntity::Write(file, version, precision) && file->WritePair(100, "AcDbBlockBegin") &&
           file->WritePair(2, name) && file->WriteInt(70, flags) && WritePoint(file, 10, basePoint, precision) &&
           file->WritePair(3, name2) && file->WritePair(1, xrefPath) && file->WritePair(4, description);
}

// --- INSERT

DxfEntityInsert::DxfEntityInsert()
    : scale(1, 1, 1),
      columnSpacing(0.0),
      rowSpacing(0.0),
      rotation(0.0),
      attributesFollow(0),
      columnCount(1),
      rowCount(1),
      attributes(100),
      blockHeaderHandle(0),
      block(nullptr) {
    type = DxfEntityTypeInsert;
}

DxfEntityInsert::~DxfEntityInsert() { attributes.DeleteObjectList(); }

bool DxfEntityInsert::Write(DxfFile* file, unsigned version, int precision) {
    // The test is on the attributes held, not on attributesFollow as read, and must agree with
    // OwnedRecords in the document's writer: a 66 promises ATTRIBs and a SEQEND, which are written
    // only when the count is above 0.
    return DxfEntity::Write(file, version, precision) && (attributes.count == 0 || file->WriteInt(66, 1));
}

bool DxfEntityInsert::GetEntity(DxfPair* pair) {
    using R = DxfEntityInsert;
    static constexpr DxfCodeField<R, OCString> texts[] = {{2, &R::blockName}};
    static constexpr DxfPoint3Field<R> points[] = {{10, &R::insertionPoint}};
    static constexpr DxfCodeField<R, double> reals[] = {{44, &R::columnSpacing}, {45, &R::rowSpacing}};
    // Kept apart from the reals because TakeAngle converts: 90 in the file is stored as about
    // 1.5708.
    static constexpr DxfCodeField<R, double> angles[] = {{50, &R::rotation}};
    static constexpr DxfCodeField<R, int32_t> ints[] = {
        {66, &R::attributesFollow}, {70, &R::columnCount}, {71, &R::rowCount}};
    // The scale's codes are 1 apart, not 10, so a point table cannot serve them.
    switch (pair->code) {
    case 41: scale.x = pair->real; return true;
    case 42: scale.y = pair->real; return true;
    case 43: scale.z = pair->real; return true;
    default:
        return TakeText(*this, texts, pair) || TakePoint(*this, points, pair) || TakeReal(*this, reals, pair) ||
               TakeAngle(*this, angles, pair) || TakeInt(*this, ints, pair) || DxfEntity::GetEntity(pair);
    }
}
