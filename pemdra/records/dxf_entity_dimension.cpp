/*
 * Fills the DIMENSION, LEADER and TOLERANCE records one pair at a time. Each GetEntity offers the
 * pair to tables that match group codes to fields, then to GetEntityXdata, then to the DxfEntity
 * base, and stops at the first that takes it. The three GetEntityXdata methods share
 * TakeStyleOverride, a small state machine whose position is kept in the record between calls, so
 * pairs must arrive in file order. Finished overrides go into the record's list, which its
 * destructor empties. A LEADER also needs its 76 count before its vertices, because that count
 * allocates the array they land in.
 */
#include "dxf_entity_dimension.h"

#include <charconv>
#include <new>

#include "dxf_entity_arrays.h"
#include "dxf_file.h"
#include "dxf_table_fields.h"

DxfStyleOverride::DxfStyleOverride() : variableCode(0), groupCode(0) {}

DxfStyleOverride::~DxfStyleOverride() {}

namespace {

// The value of an override as text. A binary file gives numbers without
// text; they are formatted, reals in their shortest exact form.
void OverrideValue(const DxfPair* pair, OCString& value) {
    char digits[32] = {};
    const DxfValueType kind = DxfBinaryValueType(pair->code);
    // Text wins whenever there is any. The string, chunk and 64-bit kinds take it even when it is
    // empty, so an empty string stays empty instead of turning into a formatted number.
    if (pair->text.length > 0 || kind == DxfValueString || kind == DxfValueChunk || kind == DxfValueInt64) {
        value = pair->text;
    } else if (kind == DxfValueReal) {
        // std::to_chars writes no terminator. The last byte is kept out of its range and the array
        // starts zeroed, so the digits always end in a zero byte; the shortest form of a double
        // needs at most 24 characters.
        std::to_chars(digits, digits + sizeof(digits) - 1, pair->real);
        value = digits;
    } else {
        std::to_chars(digits, digits + sizeof(digits) - 1, pair->integer);
        value = digits;
    }
}

// The extended-data reader of the three annotation records: every pair
// from code 1000 up is taken; those between the braces of the "ACAD"
// application's "DSTYLE" group come in twos, a variable code and its
// value, and each two becomes one override. A 1001 pair starts the data
// of an application and ends any group before it.
template <class Record>
bool TakeStyleOverride(Record& r, const DxfPair* pair) {
    // Refusing lower codes lets the caller go on to the base reader. From here on the answer is
    // true on each path, used or not, so extended data never reaches the base.
    if (pair->code < 1000) return false;
    const OCString& text = pair->text;
    if (pair->code == 1001) {
        // The group, the brace flag and the half-read state are reset together, so a group left
        // without its closing brace cannot leak into the next application's data.
        r.overrideGroup = text == "ACAD" ? DxfOverrideGroupAcad : DxfOverrideGroupNone;
        r.collectingOverrides = false;
        r.overrideState = 0;
        return true;
    }
    if (pair->code == 1002) {
        // A closing brace ends the group even if a variable code still waits for its value; that
        // code is dropped, since the next opening brace sets the state back to 0. Other braces
        // change nothing.
        if (r.collectingOverrides && text == "}") {
            r.collectingOverrides = false;
            r.overrideGroup = DxfOverrideGroupNone;
        } else if (!r.collectingOverrides && r.overrideGroup == DxfOverrideGroupDstyle && text == "{") {
            r.collectingOverrides = true;
            r.overrideState = 0;
        }
        return true;
    }
    if (!r.collectingOverrides) {
        // The name counts only straight inside the "ACAD" data. The steps are thus 1001 "ACAD",
        // 1000 "DSTYLE", 1002 "{", and only then do pairs become overrides.
        if (pair->code == 1000 && r.overrideGroup == DxfOverrideGroupAcad && text == "DSTYLE") {
            r.overrideGroup = DxfOverrideGroupDstyle;
        }
        return true;
    }
    // First pair of two: its integer is the variable code, held in the record until the next call.
    // For example, 1070 with 147 followed by 1040 with 0.5 gives one item with variableCode 147,
    // groupCode 1040 and value "0.5".
    if (r.overrideState == 0) {
        r.overrideCode = pair->integer;
        r.overrideState = 1;
        return true;
    }
    // Reset before the allocation, so that a failed one loses a single override and the next pair
    // is still read as a variable code.
    r.overrideState = 0;
    // Without memory for the item the override is dropped; the pair is still the data's.
    DxfStyleOverride* item = new (std::nothrow) DxfStyleOverride;
    if (!item) return true;
    item->variableCode = r.overrideCode;
    item->groupCode = pair->code;
    OverrideValue(pair, item->value);
    // The list owns the item only once AddTail succeeds; until then it must be freed here.
    if (!r.overrides.AddTail(item)) delete item;
    return true;
}

}  // namespace

// --- DIMENSION

DxfEntityDimension::DxfEntityDimension()
    : overrideState(0),
      overrideCode(0),
      leaderLength(0.0),
      lineSpacingFactor(1.0),
      measurement(0.0),
      rotation(0.0),
      horizontalDirection(0.0),
      obliqueAngle(0.0),
      textRotation(0.0),
      dimensionType(0),
      attachmentPoint(1),
      lineSpacingStyle(0),
      styleHandle(0),
      blockHandle(0),
      collectingOverrides(false),
      overrides(100),
      block(nullptr),
      styleRecord(nullptr),
      overrideGroup(DxfOverrideGroupNone) {
    // Set in the body because type belongs to a base class, which an initializer list here cannot
    // name.
    type = DxfEntityTypeDimension;
}

// Frees the override items the list owns. block and styleRecord point at objects owned elsewhere
// and must not be deleted here.
DxfEntityDimension::~DxfEntityDimension() { overrides.DeleteObjectList(); }

bool DxfEntityDimension::GetEntityXdata(DxfPair* pair) { return TakeStyleOverride(*this, pair); }

bool DxfEntityDimension::GetEntity(DxfPair* pair) {
    using R = DxfEntityDimension;
    static constexpr DxfCodeField<R, OCString> texts[] = {{1, &R::text}, {2, &R::blockName}, {3, &R::styleName}};
    static constexpr DxfPoint3Field<R> points[] = {
        {10, &R::definitionPoint},   {11, &R::textMidpoint},      {12, &R::clonePoint}, {13, &R::definitionPoint13},
        {14, &R::definitionPoint14}, {15, &R::definitionPoint15}, {16, &R::arcPoint}};
    static constexpr DxfCodeField<R, double> reals[] = {
        {40, &R::leaderLength}, {41, &R::lineSpacingFactor}, {42, &R::measurement}};
    // These four fields hold radians, so they go through TakeAngle and not through the table of
    // plain reals.
    static constexpr DxfCodeField<R, double> angles[] = {
        {50, &R::rotation}, {51, &R::horizontalDirection}, {52, &R::obliqueAngle}, {53, &R::textRotation}};
    static constexpr DxfCodeField<R, int32_t> ints[] = {
        {70, &R::dimensionType}, {71, &R::attachmentPoint}, {72, &R::lineSpacingStyle}};
    return TakeText(*this, texts, pair) || TakePoint(*this, points, pair) || TakeReal(*this, reals, pair) ||
           TakeAngle(*this, angles, pair) || TakeInt(*this, ints, pair) || GetEntityXdata(pair) ||
           DxfEntity::GetEntity(pair);
}

// --- LEADER

DxfEntityLeader::DxfEntityLeader()
    : vertexIndex(-1),
      overrideState(0),
      overrideCode(0),
      vertices(nullptr),
      textHeight(0.0),
      textWidth(0.0),
      arrowhead(1),
      pathType(0),
      creationFlag(3),
      hooklineDirection(1),
      hookline(1),
      vertexCount(0),
      annotationColor(0),
      horizontalDirection(1, 0, 0),
      annotationHandle(0),
      styleHandle(0),
      collectingOverrides(false),
      overrides(100),
      styleRecord(nullptr),
      overrideGroup(DxfOverrideGroupNone) {
    type = DxfEntityTypeLeader;
}

DxfEntityLeader::~DxfEntityLeader() {
    delete[] vertices;
    overrides.DeleteObjectList();
}

bool DxfEntityLeader::GetEntityXdata(DxfPair* pair) { return TakeStyleOverride(*this, pair); }

// A second count replaces the vertices, which fill again from the first; a
// refused count leaves the record as it was.
bool DxfEntityLeader::SetVertexCount(int32_t count) {
    // The count and index change only after the array has been replaced, which keeps vertexCount
    // equal to the entries really allocated.
    if (!ReplaceCountedArray(count, &vertices)) return false;
    vertexCount = count;
    vertexIndex = -1;
    return true;
}

bool DxfEntityLeader::GetEntity(DxfPair* pair) {
    using R = DxfEntityLeader;
    static constexpr DxfCodeField<R, OCString> texts[] = {{3, &R::styleName}};
    static constexpr DxfPoint3Field<R> points[] = {
        {211, &R::horizontalDirection}, {212, &R::blockOffset}, {213, &R::annotationOffset}};
    static constexpr DxfCodeField<R, double> reals[] = {{40, &R::textHeight}, {41, &R::textWidth}};
    static constexpr DxfCodeField<R, int32_t> ints[] = {{71, &R::arrowhead},    {72, &R::pathType},
                                                        {73, &R::creationFlag}, {74, &R::hooklineDirection},
                                                        {75, &R::hookline},     {77, &R::annotationColor}};
    static constexpr DxfCodeField<R, uint32_t> handles[] = {{340, &R::annotationHandle}};
    switch (pair->code) {
    case 76: return SetVertexCount(pair->integer);
    case 10:
        // The index starts at -1, so with a count of 3 the first three 10 pairs open entries 0, 1
        // and 2. A 10 that opens no entry is still taken, and its value is dropped.
        if (OpenEntry(vertexIndex, vertexCount)) vertices[vertexIndex].x = pair->real;
        return true;
    case 20:
    case 30:
        // y and z belong to the vertex opened by the latest 10, so a 20 or 30 that comes before
        // any 10 finds index -1 and stores nothing.
        if (IsEntry(vertexIndex, vertexCount)) {
            (pair->code == 20 ? vertices[vertexIndex].y : vertices[vertexIndex].z) = pair->real;
        }
        return true;
    default:
        return TakeText(*this, texts, pair) || TakePoint(*this, points, pair) || TakeReal(*this, reals, pair) ||
               TakeInt(*this, ints, pair) || TakeHandle(*this, handles, pair) || GetEntityXdata(pair) ||
               DxfEntity::GetEntity(pair);
    }
}

// --- TOLERANCE

DxfEntityTolerance::DxfEntityTolerance()
    : overrideState(0),
      overrideCode(0),
      collectingOverrides(false),
      overrides(100),
      styleHandle(0),
      styleRecord(nullptr),
      overrideGroup(DxfOverrideGroupNone) {
    type = DxfEntityTypeTolerance;
}

DxfEntityTolerance::~DxfEntityTolerance() { overrides.DeleteObjectList(); }

bool DxfEntityTolerance::GetEntityXdata(DxfPair* pair) { return TakeStyleOverride(*this, pair); }

bool DxfEntityTolerance::GetEntity(DxfPair* pair) {
    using R = DxfEntityTolerance;
    static constexpr DxfCodeField<R, OCString> texts[] = {{1, &R::text}, {3, &R::styleName}};
    static constexpr DxfPoint3Field<R> points[] = {{10, &R::insertionPoint}, {11, &R::xAxisDirection}};
    return TakeText(*this, texts, pair) || TakePoint(*this, points, pair) || GetEntityXdata(pair) ||
           DxfEntity::GetEntity(pair);
}
