/*
 * Reads a hatch from a flat run of code and value pairs. GetEntity offers a pair to the open
 * pattern line or boundary path first and treats it as a field of the hatch when that refuses; a
 * path passes it on to its polyline or its current edge. A count pair sizes an array and sets its
 * index to -1, a starting pair moves the index on, and later pairs fill that entry, so counts must
 * come before their values. One counter, held by the hatch and reached by pointer, limits the
 * entries of all its sub-records together.
 */
#include "dxf_entity_hatch.h"

#include <new>

#include "dxf_entity_arrays.h"
#include "dxf_file.h"
#include "dxf_table_fields.h"
#include "utils.h"

namespace {

// Whether the hatch whose count of entries made is *made may make count
// more; true when there is no hatch to ask (a sub-record on its own).
bool MayMake(const int32_t* made, int32_t count) {
    // The range test comes first so that the subtraction below cannot go negative or overflow.
    if (count < 0 || count > DxfEntityMaxCount) return false;
    // With 3 entries left, a count of 3 passes and 4 is refused; a count of 0 passes even when
    // nothing is left.
    return !made || *made <= DxfEntityMaxCount - count;
}

// Nothing is taken off again: when a second count replaces an array of 10 with another of 10, the
// counter stands at 20, so repeated counts use up the allowance too.
void Made(int32_t* made, int32_t count) {
    if (made) *made += count;
}

// An array for one count of a hatch, replacing the old one; false, with
// the old array kept, when the count is refused or the hatch has made all
// it may.
template <class T>
bool ReplaceHatchArray(int32_t count, T** array, int32_t* made) {
    // The limit is asked before anything is allocated, and the counter moves only once the new
    // array is in place, so a refused count uses no allowance.
    if (!MayMake(made, count) || !ReplaceCountedArray(count, array)) return false;
    Made(made, count);
    return true;
}

}  // namespace

// --- Pattern line

DxfHatchPatternLine::DxfHatchPatternLine()
    : dashIndex(-1), dashes(nullptr), angle(0.0), dashCount(0), entriesMade(nullptr) {}

DxfHatchPatternLine::~DxfHatchPatternLine() { delete[] dashes; }

// False means the pair is not for this line, which makes the hatch stop reading pattern lines. The
// 53 that opened the line arrives here too and gives its angle.
bool DxfHatchPatternLine::GetPair(DxfPair* pair) {
    switch (pair->code) {
    case 53: angle = Utils::AcadAngle(pair->real); return true;
    case 43: basePoint.x = pair->real; return true;
    case 44: basePoint.y = pair->real; return true;
    case 45: offset.x = pair->real; return true;
    case 46: offset.y = pair->real; return true;
    case 79:
        if (!ReplaceHatchArray(pair->integer, &dashes, entriesMade)) return false;
        dashCount = pair->integer;
        dashIndex = -1;
        return true;
    // A dash past the count is dropped but reported as taken; false would close the pattern line
    // in the middle of its data.
    case 49:
        if (OpenEntry(dashIndex, dashCount)) dashes[dashIndex] = pair->real;
        return true;
    default: return false;
    }
}

// --- Polyline of a boundary path

DxfHatchPolyline::DxfHatchPolyline()
    : vertexIndex(-1),
      vertices(nullptr),
      bulges(nullptr),
      hasBulge(0),
      closed(0),
      vertexCount(0),
      entriesMade(nullptr) {}

DxfHatchPolyline::~DxfHatchPolyline() {
    delete[] vertices;
    delete[] bulges;
}

// A 10 opens the next vertex, and the 20 and 42 after it go to that same vertex; with no vertex
// open they are dropped. A 42 is stored whatever hasBulge says.
bool DxfHatchPolyline::GetPair(DxfPair* pair) {
    switch (pair->code) {
    case 72: hasBulge = pair->integer; return true;
    case 73: closed = pair->integer; return true;
    case 93: {
        const int32_t count = pair->integer;
        // One index serves both arrays, so they are replaced together. A vertex counts as one
        // entry: a count of 5 adds 5, though it makes 5 points and 5 bulges.
        if (!MayMake(entriesMade, count) || !ReplaceCountedArrays(count, &vertices, &bulges)) return false;
        Made(entriesMade, count);
        vertexCount = count;
        vertexIndex = -1;
        return true;
    }
    case 10:
        if (OpenEntry(vertexIndex, vertexCount)) vertices[vertexIndex].x = pair->real;
        return true;
    case 20:
        if (IsEntry(vertexIndex, vertexCount)) vertices[vertexIndex].y = pair->real;
        return true;
    case 42:
        if (IsEntry(vertexIndex, vertexCount)) bulges[vertexIndex] = pair->real;
        return true;
    default: return false;
    }
}

// --- Edges

DxfHatchEdge::DxfHatchEdge() : edgeType(0) {}

DxfHatchEdge::~DxfHatchEdge() {}

bool DxfHatchEdge::GetPair(DxfPair*) { return false; }

DxfHatchEdgeLine::DxfHatchEdgeLine() { edgeType = DxfHatchEdgeTypeLine; }

DxfHatchEdgeLine::~DxfHatchEdgeLine() {}

bool DxfHatchEdgeLine::GetPair(DxfPair* pair) {
    using R = DxfHatchEdgeLine;
    // A point is listed by its X code and its Y code is 10 higher, so these rows cover 10, 20, 11
    // and 21.
    static constexpr DxfPoint2Field<R> points[] = {{10, &R::start}, {11, &R::end}};
    return TakePoint(*this, points, pair);
}

DxfHatchEdgeArc::DxfHatchEdgeArc() : radius(0.0), startAngle(0.0), endAngle(0.0), counterClockwise(0) {
    edgeType = DxfHatchEdgeTypeArc;
}

DxfHatchEdgeArc::~DxfHatchEdgeArc() {}

bool DxfHatchEdgeArc::GetPair(DxfPair* pair) {
    using R = DxfHatchEdgeArc;
    static constexpr DxfPoint2Field<R> points[] = {{10, &R::center}};
    static constexpr DxfCodeField<R, double> reals[] = {{40, &R::radius}};
    static constexpr DxfCodeField<R, double> angles[] = {{50, &R::startAngle}, {51, &R::endAngle}};
    static constexpr DxfCodeField<R, int32_t> ints[] = {{73, &R::counterClockwise}};
    // No code is in two of the tables, so the order of the helpers does not matter. Angles have
    // their own table because they are held in radians.
    return TakePoint(*this, points, pair) || TakeReal(*this, reals, pair) || TakeAngle(*this, angles, pair) ||
           TakeInt(*this, ints, pair);
}

// A ratio of 1.0 means equal axes, a circle, until a 40 gives another.
DxfHatchEdgeEllipse::DxfHatchEdgeEllipse() : ratio(1.0), startAngle(0.0), endAngle(0.0), counterClockwise(0) {
    edgeType = DxfHatchEdgeTypeEllipse;
}

DxfHatchEdgeEllipse::~DxfHatchEdgeEllipse() {}

bool DxfHatchEdgeEllipse::GetPair(DxfPair* pair) {
    using R = DxfHatchEdgeEllipse;
    static constexpr DxfPoint2Field<R> points[] = {{10, &R::center}, {11, &R::majorAxis}};
    static constexpr DxfCodeField<R, double> reals[] = {{40, &R::ratio}};
    static constexpr DxfCodeField<R, double> angles[] = {{50, &R::startAngle}, {51, &R::endAngle}};
    static constexpr DxfCodeField<R, int32_t> ints[] = {{73, &R::counterClockwise}};
    return TakePoint(*this, points, pair) || TakeReal(*this, reals, pair) || TakeAngle(*this, angles, pair) ||
           TakeInt(*this, ints, pair);
}

DxfHatchEdgeSpline::DxfHatchEdgeSpline()
    : controlPointIndex(-1),
      knotIndex(-1),
      controlPoints(nullptr),
      knots(nullptr),
      weights(nullptr),
      rational(0),
      periodic(0),
      degree(0),
      knotCount(0),
      controlPointCount(0),
      entriesMade(nullptr) {
    edgeType = DxfHatchEdgeTypeSpline;
}

DxfHatchEdgeSpline::~DxfHatchEdgeSpline() {
    delete[] controlPoints;
    delete[] knots;
    delete[] weights;
}

// Knots and control points have an index each, so filling one array does not disturb the place
// reached in the other. Here 40 is a knot and 73 the rational flag, while an arc takes them as
// radius and direction.
bool DxfHatchEdgeSpline::GetPair(DxfPair* pair) {
    using R = DxfHatchEdgeSpline;
    static constexpr DxfCodeField<R, int32_t> ints[] = {{73, &R::rational}, {74, &R::periodic}, {94, &R::degree}};
    switch (pair->code) {
    case 95:
        if (!ReplaceHatchArray(pair->integer, &knots, entriesMade)) return false;
        knotCount = pair->integer;
        knotIndex = -1;
        return true;
    case 96: {
        // The weights belong to the control points: a rational edge gives
        // one 42 after each point.
        const int32_t count = pair->integer;
        if (!MayMake(entriesMade, count) || !ReplaceCountedArrays(count, &controlPoints, &weights)) return false;
        Made(entriesMade, count);
        // With every weight at 1.0 the curve is the plain non-rational one, so an edge without any
        // 42 needs no special case.
        for (int32_t i = 0; i < count; ++i) weights[i] = 1.0;
        controlPointCount = count;
        controlPointIndex = -1;
        return true;
    }
    case 40:
        if (OpenEntry(knotIndex, knotCount)) knots[knotIndex] = pair->real;
        return true;
    case 10:
        if (OpenEntry(controlPointIndex, controlPointCount)) controlPoints[controlPointIndex].x = pair->real;
        return true;
    case 20:
        if (IsEntry(controlPointIndex, controlPointCount)) controlPoints[controlPointIndex].y = pair->real;
        return true;
    case 42:
        if (IsEntry(controlPointIndex, controlPointCount)) weights[controlPointIndex] = pair->real;
        return true;
    default: return TakeInt(*this, ints, pair);
    }
}

// --- Boundary path

DxfHatchBoundaryPath::DxfHatchBoundaryPath()
    : sourceIndex(-1),
      currentEdge(nullptr),
      pathType(0),
      edgeCount(0),
      edges(100),
      sourceCount(0),
      sources(nullptr),
      entriesMade(nullptr) {}

// currentEdge points to an item of the list and must not be deleted on its own.
DxfHatchBoundaryPath::~DxfHatchBoundaryPath() {
    edges.DeleteObjectList();
    delete[] sources;
}

// Call this before the path gets its first pair: arrays made while the pointer is null are not
// counted. Spline edges receive the pointer later, in NewEdge.
void DxfHatchBoundaryPath::ShareEntriesMade(int32_t* made) {
    entriesMade = made;
    polyline.entriesMade = made;
}

// The edge a 72 makes; each counts as one entry of the hatch.
bool DxfHatchBoundaryPath::NewEdge(int32_t edgeType) {
    // A failure here or at any later step leaves currentEdge and the counter as they were.
    if (!MayMake(entriesMade, 1)) return false;
    DxfHatchEdge* edge = nullptr;
    switch (edgeType) {
    case DxfHatchEdgeTypeLine: edge = new (std::nothrow) DxfHatchEdgeLine; break;
    case DxfHatchEdgeTypeArc: edge = new (std::nothrow) DxfHatchEdgeArc; break;
    case DxfHatchEdgeTypeEllipse: edge = new (std::nothrow) DxfHatchEdgeEllipse; break;
    case DxfHatchEdgeTypeSpline: {
        DxfHatchEdgeSpline* spline = new (std::nothrow) DxfHatchEdgeSpline;
        // Without the pointer, the knots and control points of this edge would not count towards
        // the shared limit.
        if (spline) spline->entriesMade = entriesMade;
        edge = spline;
        break;
    }
    default: return false;
    }
    if (!edge) return false;
    // Until the list accepts the edge nothing else owns it, so a failure has to delete it here.
    if (!edges.AddTail(edge)) {
        delete edge;
        return false;
    }
    Made(entriesMade, 1);
    currentEdge = edge;
    return true;
}

bool DxfHatchBoundaryPath::GetPair(DxfPair* pair) {
    switch (pair->code) {
    case 92: pathType = pair->integer; return true;
    case 97:
        if (!ReplaceHatchArray(pair->integer, &sources, entriesMade)) return false;
        sourceCount = pair->integer;
        sourceIndex = -1;
        return true;
    case 330:
        // The handle is kept as read; whether it names anything is not this
        // record's concern.
        if (OpenEntry(sourceIndex, sourceCount)) sources[sourceIndex] = Utils::Hextoi(pair->text);
        return true;
    default: break;
    }
    // 72 and 93 are the bulge flag and vertex count of a polyline but the edge type and edge count
    // of a chain, so the 92 must be read before them. A type of 7 (1 + 2 + 4) goes to the
    // polyline, 5 (1 + 4) to the edges.
    if (pathType & 2) return polyline.GetPair(pair);
    switch (pair->code) {
    case 72: return NewEdge(pair->integer);
    // This number sizes nothing; the list grows by one edge for each 72 accepted.
    case 93: edgeCount = pair->integer; return true;
    default: return currentEdge && currentEdge->GetPair(pair);
    }
}

// --- HATCH

DxfEntityHatch::DxfEntityHatch()
    : readingPatternLines(false),
      readingBoundaryPaths(false),
      readingSeedPoints(false),
      patternLineIndex(-1),
      boundaryPathIndex(-1),
      seedPointIndex(-1),
      patternScale(1.0),
      pixelSize(0.0),
      patternAngle(0.0),
      solidFill(0),
      associative(0),
      hatchStyle(0),
      patternType(0),
      patternDouble(0),
      patternLineCount(0),
      patternLines(nullptr),
      boundaryPathCount(0),
      boundaryPaths(nullptr),
      seedPointCount(0),
      seedPoints(nullptr),
      entriesMade(0) {
    type = DxfEntityTypeHatch;
}

DxfEntityHatch::~DxfEntityHatch() {
    delete[] patternLines;
    delete[] boundaryPaths;
    delete[] seedPoints;
}

// The step that can fail comes first, so a refused count leaves the lines, their count and index
// untouched. A count of 0 also starts the reading state, and the next pair ends it, as no entry
// can be open.
bool DxfEntityHatch::SetPatternLineCount(int32_t count) {
    if (!ReplaceHatchArray(count, &patternLines, &entriesMade)) return false;
    // Array elements are built by the default constructor, so the counter is handed over
    // afterwards. It lies inside this hatch, which must therefore stay at its address.
    for (int32_t i = 0; i < count; ++i) patternLines[i].entriesMade = &entriesMade;
    patternLineCount = count;
    patternLineIndex = -1;
    readingPatternLines = true;
    return true;
}

bool DxfEntityHatch::SetBoundaryPathCount(int32_t count) {
    if (!ReplaceHatchArray(count, &boundaryPaths, &entriesMade)) return false;
    for (int32_t i = 0; i < count; ++i) boundaryPaths[i].ShareEntriesMade(&entriesMade);
    boundaryPathCount = count;
    boundaryPathIndex = -1;
    readingBoundaryPaths = true;
    return true;
}

// readingSeedPoints is not switched off again: after a 98, a 10 or 20 that reaches the hatch
// itself belongs to a seed point.
bool DxfEntityHatch::SetSeedPointCount(int32_t count) {
    if (!ReplaceHatchArray(count, &seedPoints, &entriesMade)) return false;
    seedPointCount = count;
    seedPointIndex = -1;
    readingSeedPoints = true;
    return true;
}

bool DxfEntityHatch::GetEntity(DxfPair* pair) {
    // The open sub-record first: a pattern line, else a boundary path.
    if (readingPatternLines) {
        // The 53 moves to the next line and is then handed to it. Straight after a 78, any other
        // code finds no open line and ends the state, as does a 53 beyond the count.
        if (pair->code == 53) OpenEntry(patternLineIndex, patternLineCount);
        if (IsEntry(patternLineIndex, patternLineCount) && patternLines[patternLineIndex].GetPair(pair)) return true;
    } else if (readingBoundaryPaths) {
        if (pair->code == 92) OpenEntry(boundaryPathIndex, boundaryPathCount);
        if (IsEntry(boundaryPathIndex, boundaryPathCount) && boundaryPaths[boundaryPathIndex].GetPair(pair)) {
            return true;
        }
    }
    // Both flags are cleared before the switch, so a 78 or 91 there sets its own with the other
    // off. With a polyline path open, a 75 is refused by the path, ends the reading here and lands
    // in hatchStyle.
    readingPatternLines = false;
    readingBoundaryPaths = false;

    using R = DxfEntityHatch;
    static constexpr DxfCodeField<R, OCString> texts[] = {{2, &R::patternName}};
    static constexpr DxfCodeField<R, double> reals[] = {{41, &R::patternScale}, {47, &R::pixelSize}};
    static constexpr DxfCodeField<R, double> angles[] = {{52, &R::patternAngle}};
    static constexpr DxfCodeField<R, int32_t> ints[] = {{70, &R::solidFill},
                                                        {71, &R::associative},
                                                        {75, &R::hatchStyle},
                                                        {76, &R::patternType},
                                                        {77, &R::patternDouble}};
    switch (pair->code) {
    // A seed point past the count is dropped; it does not fall back to the elevation point.
    case 10:
        if (!readingSeedPoints) {
            elevationPoint.x = pair->real;
        } else if (OpenEntry(seedPointIndex, seedPointCount)) {
            seedPoints[seedPointIndex].x = pair->real;
        }
        return true;
    case 20:
        if (!readingSeedPoints) {
            elevationPoint.y = pair->real;
        } else if (IsEntry(seedPointIndex, seedPointCount)) {
            seedPoints[seedPointIndex].y = pair->real;
        }
        return true;
    case 30: elevationPoint.z = pair->real; return true;
    case 78: return SetPatternLineCount(pair->integer);
    case 91: return SetBoundaryPathCount(pair->integer);
    case 98: return SetSeedPointCount(pair->integer);
    default:
        return TakeText(*this, texts, pair) || TakeReal(*this, reals, pair) || TakeAngle(*this, angles, pair) ||
               TakeInt(*this, ints, pair) || DxfEntity::GetEntity(pair);
    }
}
