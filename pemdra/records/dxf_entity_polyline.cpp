/*
 * Reads the entities built from runs of vertices. POLYLINE and VERTEX are plain records filled
 * from code tables, while LWPOLYLINE and MLINE hold parallel arrays sized by a count pair and
 * filled through a current index, so the count must come before the values. A multiline also keeps
 * a grid with one record for each vertex and style element, and its parameters go to the record
 * that the vertex and element indexes select. New arrays are made before old ones are freed, so a
 * refused count leaves the entity as it was.
 */
#include "dxf_entity_polyline.h"

#include "dxf_entity_arrays.h"
#include "dxf_file.h"
#include "dxf_table_fields.h"
#include "utils.h"

// --- POLYLINE

DxfEntityPolyline::DxfEntityPolyline()
    : startWidth(0.0),
      endWidth(0.0),
      verticesFollow(1),
      flags(0),
      meshM(0),
      meshN(0),
      smoothM(0),
      smoothN(0),
      curveType(0),
      vertices(100) {
    type = DxfEntityTypePolyline;
}

// GetEntity adds nothing to this list. What is put in it is deleted with the polyline, so it must
// not be deleted elsewhere too.
DxfEntityPolyline::~DxfEntityPolyline() { vertices.DeleteObjectList(); }

bool DxfEntityPolyline::GetEntity(DxfPair* pair) {
    using R = DxfEntityPolyline;
    static constexpr DxfPoint3Field<R> points[] = {{10, &R::elevationPoint}};
    static constexpr DxfCodeField<R, double> reals[] = {{40, &R::startWidth}, {41, &R::endWidth}};
    static constexpr DxfCodeField<R, int32_t> ints[] = {{66, &R::verticesFollow}, {70, &R::flags},   {71, &R::meshM},
                                                        {72, &R::meshN},          {73, &R::smoothM}, {74, &R::smoothN},
                                                        {75, &R::curveType}};
    return TakePoint(*this, points, pair) || TakeReal(*this, reals, pair) || TakeInt(*this, ints, pair) ||
           DxfEntity::GetEntity(pair);
}

// --- VERTEX

DxfEntityVertex::DxfEntityVertex()
    : startWidth(0.0),
      endWidth(0.0),
      bulge(0.0),
      tangentDirection(0.0),
      flags(0),
      faceIndex1(0),
      faceIndex2(0),
      faceIndex3(0),
      faceIndex4(0) {
    type = DxfEntityTypeVertex;
}

DxfEntityVertex::~DxfEntityVertex() {}

bool DxfEntityVertex::GetEntity(DxfPair* pair) {
    using R = DxfEntityVertex;
    static constexpr DxfPoint3Field<R> points[] = {{10, &R::location}};
    static constexpr DxfCodeField<R, double> reals[] = {{40, &R::startWidth}, {41, &R::endWidth}, {42, &R::bulge}};
    static constexpr DxfCodeField<R, double> angles[] = {{50, &R::tangentDirection}};
    static constexpr DxfCodeField<R, int32_t> ints[] = {
        {70, &R::flags}, {71, &R::faceIndex1}, {72, &R::faceIndex2}, {73, &R::faceIndex3}, {74, &R::faceIndex4}};
    return TakePoint(*this, points, pair) || TakeReal(*this, reals, pair) || TakeAngle(*this, angles, pair) ||
           TakeInt(*this, ints, pair) || DxfEntity::GetEntity(pair);
}

// --- LWPOLYLINE

DxfEntityLWpolyline::DxfEntityLWpolyline()
    : vertexIndex(-1),
      vertices(nullptr),
      startWidths(nullptr),
      endWidths(nullptr),
      bulges(nullptr),
      constantWidth(0.0),
      flags(0),
      vertexCount(0) {
    type = DxfEntityTypeLWpolyline;
}

DxfEntityLWpolyline::~DxfEntityLWpolyline() {
    delete[] vertices;
    delete[] startWidths;
    delete[] endWidths;
    delete[] bulges;
}

// The four arrays are made together or not at all; a second count replaces
// them, and the vertices fill again from the first.
bool DxfEntityLWpolyline::SetVertexCount(int32_t count) {
    OCPoint2D* points = nullptr;
    double* arrays[3] = {nullptr, nullptr, nullptr};
    bool made = NewCountedArray(count, &points);
    // After a failure the && skips the remaining allocations and leaves their pointers null.
    // delete[] accepts null, so the clean-up need not know how far the loop got.
    for (double*& array : arrays) made = made && NewCountedArray(count, &array);
    if (!made) {
        delete[] points;
        for (double* array : arrays) delete[] array;
        return false;
    }
    // Nothing can fail from here on, so the old arrays may go.
    delete[] vertices;
    delete[] startWidths;
    delete[] endWidths;
    delete[] bulges;
    vertices = points;
    startWidths = arrays[0];
    endWidths = arrays[1];
    bulges = arrays[2];
    vertexCount = count;
    vertexIndex = -1;
    return true;
}

bool DxfEntityLWpolyline::GetEntity(DxfPair* pair) {
    const double value = pair->real;
    // Taken before the switch, this tells whether an earlier 10 opened a vertex. The cases that
    // move the index, 90 and 10, do not use it.
    const bool current = IsEntry(vertexIndex, vertexCount);
    switch (pair->code) {
    case 90: return SetVertexCount(pair->integer);
    case 10:
        if (OpenEntry(vertexIndex, vertexCount)) vertices[vertexIndex].x = value;
        return true;
    case 20:
        if (current) vertices[vertexIndex].y = value;
        return true;
    case 40:
        if (current) startWidths[vertexIndex] = value;
        return true;
    case 41:
        if (current) endWidths[vertexIndex] = value;
        return true;
    case 42:
        if (current) bulges[vertexIndex] = value;
        return true;
    // After a 90 of 3, a 43 of 0.5 sets three start and three end widths to 0.5, and a later 40
    // changes the start width of the current vertex alone. With no count read yet, just
    // constantWidth takes the value.
    case 43:
        constantWidth = value;
        for (int32_t i = 0; i < vertexCount; ++i) startWidths[i] = endWidths[i] = value;
        return true;
    case 70: flags = pair->integer; return true;
    default: return DxfEntity::GetEntity(pair);
    }
}

// --- MLINE and its element parameters

DxfMlineElement::DxfMlineElement()
    : parameterCount(0),
      parameters(nullptr),
      fillParameterCount(0),
      fillParameters(nullptr),
      parametersRead(0),
      fillParametersRead(0) {}

DxfMlineElement::~DxfMlineElement() {
    delete[] parameters;
    delete[] fillParameters;
}

DxfEntityMline::DxfEntityMline()
    : vertexIndex(-1),
      elementIndex(-1),
      vertices(nullptr),
      segmentDirections(nullptr),
      miterDirections(nullptr),
      scale(1.0),
      justification(0),
      flags(0),
      vertexCount(0),
      styleElementCount(0),
      elementParameters(nullptr),
      styleHandle(0),
      style(nullptr),
      parametersHeld(0) {
    type = DxfEntityTypeMline;
}

// delete[] on the grid runs the destructor of each element, which frees its parameter arrays. The
// style is not freed here.
DxfEntityMline::~DxfEntityMline() {
    delete[] vertices;
    delete[] segmentDirections;
    delete[] miterDirections;
    delete[] elementParameters;
}

// The parameter grid always has vertexCount x styleElementCount records,
// whichever of the two counts came last, so that the records of every
// vertex and element the counts admit exist. The product is checked like
// any count.
bool DxfEntityMline::ReplaceGrid(int32_t vertexTotal, int32_t elementTotal) {
    // The product is taken in 64 bits because two counts can each be in range and still overflow
    // 32 together: 50000 x 50000 is 2500000000, above 2147483647. Negative counts are not tested
    // here; both callers refuse them first.
    const int64_t cells = int64_t(vertexTotal) * int64_t(elementTotal);
    if (cells > DxfEntityMaxCount) return false;
    if (!ReplaceCountedArray(int32_t(cells), &elementParameters)) return false;
    // The new records are empty and the parameters read so far went with the old grid, so the
    // running total starts again.
    parametersHeld = 0;
    elementIndex = -1;
    return true;
}

bool DxfEntityMline::SetVertexCount(int32_t count) {
    if (count < 0 || count > DxfEntityMaxCount) return false;
    OCPoint3D* arrays[3] = {nullptr, nullptr, nullptr};
    bool made = true;
    for (OCPoint3D*& array : arrays) made = made && NewCountedArray(count, &array);
    // The grid comes last because replacing it cannot be undone. If it fails, the new arrays are
    // dropped and the old vertices and grid remain.
    if (!made || !ReplaceGrid(count, styleElementCount)) {
        for (OCPoint3D* array : arrays) delete[] array;
        return false;
    }
    delete[] vertices;
    delete[] segmentDirections;
    delete[] miterDirections;
    vertices = arrays[0];
    segmentDirections = arrays[1];
    miterDirections = arrays[2];
    vertexCount = count;
    vertexIndex = -1;
    return true;
}

bool DxfEntityMline::SetStyleElementCount(int32_t count) {
    // vertexCount may still be 0, which gives an empty grid; SetVertexCount later builds it with
    // the element count stored here.
    if (count < 0 || count > DxfEntityMaxCount || !ReplaceGrid(vertexCount, count)) return false;
    styleElementCount = count;
    return true;
}

// The record of the current vertex and element, or null when either lies
// outside its count.
DxfMlineElement* DxfEntityMline::CurrentElement() {
    if (!IsEntry(vertexIndex, vertexCount) || !IsEntry(elementIndex, styleElementCount)) return nullptr;
    // The records of one vertex lie side by side. With 3 style elements, vertex 2 and element 1
    // give 2 x 3 + 1 = 7.
    return &elementParameters[int64_t(vertexIndex) * styleElementCount + elementIndex];
}

// A 74 or 75 count for the current element. All elements of the record
// together hold at most DxfEntityMaxCount parameters, so that many small
// counts cannot add up to what one count may not ask.
bool DxfEntityMline::SetParameterCount(int32_t count, bool fill) {
    // Tested before the element is looked up, so a count out of range is refused even when there
    // is no current element.
    if (count < 0 || count > DxfEntityMaxCount) return false;
    DxfMlineElement* element = CurrentElement();
    if (!element) return true;  // no record to give it to
    int32_t& held = fill ? element->fillParameterCount : element->parameterCount;
    // The array being replaced is taken off before the new one is added: with 10 held in all, 4 of
    // them in this array, a count of 6 gives 10 - 4 + 6 = 12.
    const int64_t total = int64_t(parametersHeld) - held + count;
    if (total > DxfEntityMaxCount) return false;
    if (!ReplaceCountedArray(count, fill ? &element->fillParameters : &element->parameters)) return false;
    held = count;
    (fill ? element->fillParametersRead : element->parametersRead) = 0;
    parametersHeld = int32_t(total);
    return true;
}

bool DxfEntityMline::GetEntity(DxfPair* pair) {
    using R = DxfEntityMline;
    static constexpr DxfPoint3Field<R> points[] = {{10, &R::startPoint}};
    static constexpr DxfCodeField<R, double> reals[] = {{40, &R::scale}};
    static constexpr DxfCodeField<R, int32_t> ints[] = {{70, &R::justification}, {71, &R::flags}};
    static constexpr DxfCodeField<R, uint32_t> handles[] = {{340, &R::styleHandle}};
    static constexpr DxfCodeField<R, OCString> texts[] = {{2, &R::styleName}};
    const double value = pair->real;
    const bool current = IsEntry(vertexIndex, vertexCount);
    switch (pair->code) {
    case 72: return SetVertexCount(pair->integer);
    case 73: return SetStyleElementCount(pair->integer);
    case 11:
        if (OpenEntry(vertexIndex, vertexCount)) vertices[vertexIndex].x = value;
        // Elements start afresh at each vertex, so that its first 74 opens element 0.
        elementIndex = -1;
        return true;
    case 21:
    case 31:
        if (current) (pair->code == 21 ? vertices[vertexIndex].y : vertices[vertexIndex].z) = value;
        return true;
    case 12:
    case 22:
    case 32:
        // The last digit of the code names the array and the first the coordinate, so 22 sets y of
        // the segment direction.
        if (current) {
            OCPoint3D& d = segmentDirections[vertexIndex];
            (pair->code == 12 ? d.x : pair->code == 22 ? d.y : d.z) = value;
        }
        return true;
    case 13:
    case 23:
    case 33:
        if (current) {
            OCPoint3D& d = miterDirections[vertexIndex];
            (pair->code == 13 ? d.x : pair->code == 23 ? d.y : d.z) = value;
        }
        return true;
    case 74:
        // A refused count does not open the next element either.
        if (pair->integer < 0 || pair->integer > DxfEntityMaxCount) return false;
        // A 74 moves to the next element and a 75 stays on it, so the 74 has to come first. The
        // result is not needed here: past the last element CurrentElement gives null and the count
        // is dropped.
        OpenEntry(elementIndex, styleElementCount);
        return SetParameterCount(pair->integer, false);
    case 75: return SetParameterCount(pair->integer, true);
    case 41:
    case 42: {
        DxfMlineElement* element = CurrentElement();
        if (!element) return true;
        const bool fill = pair->code == 42;
        int32_t& read = fill ? element->fillParametersRead : element->parametersRead;
        // Values are appended until the announced count is reached: with a count of 2, a third 41
        // changes nothing. A new count sets the position back to 0.
        if (read < (fill ? element->fillParameterCount : element->parameterCount)) {
            (fill ? element->fillParameters : element->parameters)[read++] = value;
        }
        return true;
    }
    default:
        // A 340 stores the handle as a number and leaves the style pointer alone.
        return TakePoint(*this, points, pair) || TakeReal(*this, reals, pair) || TakeInt(*this, ints, pair) ||
               TakeHandle(*this, handles, pair) || TakeText(*this, texts, pair) || DxfEntity::GetEntity(pair);
    }
}
