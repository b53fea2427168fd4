/*
 * Reads entities made of a few points and writes three of the kinds back. A GetEntity tries its
 * own code tables first and hands what they do not take to DxfEntity, whose answer then decides. A
 * Write puts out the common pairs of the base, then the subclass marker, then the fields, and
 * stops at the first call that fails.
 */
#include "dxf_entity_line.h"

#include "dxf_file.h"
#include "dxf_table_fields.h"
#include "utils.h"

// --- 3DFACE

DxfEntity3Dface::DxfEntity3Dface() : edgeFlags(0) { type = DxfEntityType3Dface; }

DxfEntity3Dface::~DxfEntity3Dface() {}

bool DxfEntity3Dface::GetEntity(DxfPair* pair) {
    using R = DxfEntity3Dface;
    // A row names the X code of a corner; Y and Z lie 10 and 20 higher, so 12 stands for 12, 22
    // and 32.
    static constexpr DxfPoint3Field<R> points[] = {
        {10, &R::corner1}, {11, &R::corner2}, {12, &R::corner3}, {13, &R::corner4}};
    static constexpr DxfCodeField<R, int32_t> ints[] = {{70, &R::edgeFlags}};
    return TakePoint(*this, points, pair) || TakeInt(*this, ints, pair) || DxfEntity::GetEntity(pair);
}

bool DxfEntity3Dface::Write(DxfFile* file, unsigned version, int precision) {
    // The && chain fixes the order in the file, with the marker 100 ahead of the pairs it
    // introduces. A false result can leave part of the record written.
    return DxfEntity::Write(file, version, precision) && file->WritePair(100, "AcDbFace") &&
           WritePoint(file, 10, corner1, precision) && WritePoint(file, 11, corner2, precision) &&
           WritePoint(file, 12, corner3, precision) && WritePoint(file, 13, corner4, precision) &&
           file->WriteInt(70, edgeFlags);
}

// --- SOLID and TRACE

DxfEntitySolid::DxfEntitySolid() { type = DxfEntityTypeSolid; }

DxfEntitySolid::~DxfEntitySolid() {}

bool DxfEntitySolid::GetEntity(DxfPair* pair) {
    using R = DxfEntitySolid;
    static constexpr DxfPoint3Field<R> points[] = {
        {10, &R::corner1}, {11, &R::corner2}, {12, &R::corner3}, {13, &R::corner4}};
    // There is no flags field here, so a 70 is left to the base.
    return TakePoint(*this, points, pair) || DxfEntity::GetEntity(pair);
}

DxfEntityTrace::DxfEntityTrace() { type = DxfEntityTypeTrace; }

DxfEntityTrace::~DxfEntityTrace() {}

bool DxfEntityTrace::GetEntity(DxfPair* pair) {
    using R = DxfEntityTrace;
    static constexpr DxfPoint3Field<R> points[] = {
        {10, &R::corner1}, {11, &R::corner2}, {12, &R::corner3}, {13, &R::corner4}};
    return TakePoint(*this, points, pair) || DxfEntity::GetEntity(pair);
}

// --- LINE

DxfEntityLine::DxfEntityLine() { type = DxfEntityTypeLine; }

DxfEntityLine::~DxfEntityLine() {}

bool DxfEntityLine::GetEntity(DxfPair* pair) {
    using R = DxfEntityLine;
    static constexpr DxfPoint3Field<R> points[] = {{10, &R::start}, {11, &R::end}};
    return TakePoint(*this, points, pair) || DxfEntity::GetEntity(pair);
}

bool DxfEntityLine::Write(DxfFile* file, unsigned version, int precision) {
    return DxfEntity::Write(file, version, precision) && file->WritePair(100, "AcDbLine") &&
           WritePoint(file, 10, start, precision) && WritePoint(file, 11, end, precision);
}

// --- RAY and XLINE

DxfEntityRay::DxfEntityRay() { type = DxfEntityTypeRay; }

DxfEntityRay::~DxfEntityRay() {}

bool DxfEntityRay::GetEntity(DxfPair* pair) {
    using R = DxfEntityRay;
    // The direction is stored as read; nothing here brings it to unit length.
    static constexpr DxfPoint3Field<R> points[] = {{10, &R::basePoint}, {11, &R::direction}};
    return TakePoint(*this, points, pair) || DxfEntity::GetEntity(pair);
}

DxfEntityXline::DxfEntityXline() { type = DxfEntityTypeXline; }

DxfEntityXline::~DxfEntityXline() {}

bool DxfEntityXline::GetEntity(DxfPair* pair) {
    using R = DxfEntityXline;
    static constexpr DxfPoint3Field<R> points[] = {{10, &R::basePoint}, {11, &R::direction}};
    return TakePoint(*this, points, pair) || DxfEntity::GetEntity(pair);
}

// --- POINT

DxfEntityPoint::DxfEntityPoint() : xAxisAngle(0.0) { type = DxfEntityTypePoint; }

DxfEntityPoint::~DxfEntityPoint() {}

bool DxfEntityPoint::GetEntity(DxfPair* pair) {
    using R = DxfEntityPoint;
    static constexpr DxfPoint3Field<R> points[] = {{10, &R::location}};
    // 50 has an angle table instead of a table of plain reals, so that it is held in radians.
    static constexpr DxfCodeField<R, double> angles[] = {{50, &R::xAxisAngle}};
    return TakePoint(*this, points, pair) || TakeAngle(*this, angles, pair) || DxfEntity::GetEntity(pair);
}

// The angle is not written: the location is all a point needs.
bool DxfEntityPoint::Write(DxfFile* file, unsigned version, int precision) {
    // A point read with a 50 and written back comes out without it, and reading that output leaves
    // xAxisAngle at 0.0.
    return DxfEntity::Write(file, version, precision) && file->WritePair(100, "AcDbPoint") &&
           WritePoint(file, 10, location, precision);
}
