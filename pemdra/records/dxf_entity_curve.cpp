/*
 * Reads the curve records: arc, circle, ellipse and spline. The first three map codes to plain
 * fields by table and leave the rest to the base class. A spline also fills arrays: a count pair
 * allocates them, and the value pairs that follow are stored through an index per list, so a count
 * has to come before its values. Values beyond the announced count are dropped, yet their pairs
 * still count as taken.
 */
#include "dxf_entity_curve.h"

#include "dxf_entity_arrays.h"
#include "dxf_file.h"
#include "dxf_table_fields.h"

// --- ARC

DxfEntityArc::DxfEntityArc() : radius(0.0), startAngle(0.0), endAngle(0.0) { type = DxfEntityTypeArc; }

DxfEntityArc::~DxfEntityArc() {}

bool DxfEntityArc::GetEntity(DxfPair* pair) {
    using R = DxfEntityArc;
    static constexpr DxfPoint3Field<R> points[] = {{10, &R::center}};
    static constexpr DxfCodeField<R, double> reals[] = {{40, &R::radius}};
    // The file's degrees become radians here, so 180 is stored as about 3.14159.
    static constexpr DxfCodeField<R, double> angles[] = {{50, &R::startAngle}, {51, &R::endAngle}};
    return TakePoint(*this, points, pair) || TakeReal(*this, reals, pair) || TakeAngle(*this, angles, pair) ||
           DxfEntity::GetEntity(pair);
}

// --- CIRCLE

DxfEntityCircle::DxfEntityCircle() : radius(0.0) { type = DxfEntityTypeCircle; }

DxfEntityCircle::~DxfEntityCircle() {}

bool DxfEntityCircle::GetEntity(DxfPair* pair) {
    using R = DxfEntityCircle;
    static constexpr DxfPoint3Field<R> points[] = {{10, &R::center}};
    static constexpr DxfCodeField<R, double> reals[] = {{40, &R::radius}};
    return TakePoint(*this, points, pair) || TakeReal(*this, reals, pair) || DxfEntity::GetEntity(pair);
}

// --- ELLIPSE

DxfEntityEllipse::DxfEntityEllipse() : ratio(1.0), startParameter(0.0), endParameter(6.283185307179586) {
    type = DxfEntityTypeEllipse;
}

DxfEntityEllipse::~DxfEntityEllipse() {}

bool DxfEntityEllipse::GetEntity(DxfPair* pair) {
    using R = DxfEntityEllipse;
    static constexpr DxfPoint3Field<R> points[] = {{10, &R::center}};
    // The start and end parameters go through TakeReal, unconverted, unlike an arc's angles; when
    // absent they stay 0 and 2 pi, a full ellipse.
    static constexpr DxfCodeField<R, double> reals[] = {
        {40, &R::ratio}, {41, &R::startParameter}, {42, &R::endParameter}};
    switch (pair->code) {
    case 11: majorAxis.x = pair->real; return true;
    case 21: majorAxis.y = pair->real; return true;
    case 31: majorAxis.z = pair->real; return true;
    default: return TakePoint(*this, points, pair) || TakeReal(*this, reals, pair) || DxfEntity::GetEntity(pair);
    }
}

// --- SPLINE

DxfEntitySpline::DxfEntitySpline()
    : knotIndex(-1),
      fitPointIndex(-1),
      controlPointIndex(-1),
      controlPoints(nullptr),
      fitPoints(nullptr),
      knots(nullptr),
      weights(nullptr),
      knotTolerance(1e-7),
      controlPointTolerance(1e-7),
      fitTolerance(1e-10),
      flags(0),
      degree(0),
      knotCount(0),
      controlPointCount(0),
      fitPointCount(0) {
    // The indexes start at -1 because OpenEntry advances before it stores, which puts the first
    // value in entry 0.
    type = DxfEntityTypeSpline;
}

DxfEntitySpline::~DxfEntitySpline() {
    delete[] controlPoints;
    delete[] fitPoints;
    delete[] knots;
    delete[] weights;
}

// Each count replaces its arrays, which then fill again from their first
// entry. A refused count leaves the record as it was.
bool DxfEntitySpline::SetKnotCount(int32_t count) {
    if (!ReplaceCountedArray(count, &knots)) return false;
    knotCount = count;
    // Without this reset, knots after a second 72 would continue from the old position, or be
    // dropped if that lies past the new count.
    knotIndex = -1;
    return true;
}

bool DxfEntitySpline::SetControlPointCount(int32_t count) {
    // Points and weights are sized by the same count, so controlPointIndex is valid for both.
    if (!ReplaceCountedArrays(count, &controlPoints, &weights)) return false;
    // A control point for which the file gives no 41 keeps the neutral weight 1.
    for (int32_t i = 0; i < count; ++i) weights[i] = 1.0;
    controlPointCount = count;
    controlPointIndex = -1;
    return true;
}

bool DxfEntitySpline::SetFitPointCount(int32_t count) {
    if (!ReplaceCountedArray(count, &fitPoints)) return false;
    fitPointCount = count;
    fitPointIndex = -1;
    return true;
}

bool DxfEntitySpline::GetEntity(DxfPair* pair) {
    using R = DxfEntitySpline;
    static constexpr DxfPoint3Field<R> tangents[] = {{12, &R::startTangent}, {13, &R::endTangent}};
    static constexpr DxfCodeField<R, double> reals[] = {
        {42, &R::knotTolerance}, {43, &R::controlPointTolerance}, {44, &R::fitTolerance}};
    static constexpr DxfCodeField<R, int32_t> ints[] = {{70, &R::flags}, {71, &R::degree}};
    const double value = pair->real;
    switch (pair->code) {
    case 72: return SetKnotCount(pair->integer);
    case 73: return SetControlPointCount(pair->integer);
    case 74: return SetFitPointCount(pair->integer);
    case 40:
        // With knotCount 3, four 40 pairs move the index from -1 to 0, 1, 2 and 3; the fourth is
        // not an entry and is ignored. Before any 72 the count is 0, so nothing is written through
        // the null array.
        if (OpenEntry(knotIndex, knotCount)) knots[knotIndex] = value;
        return true;
    case 10:
        // Only the X pair opens an entry; 20, 30 and 41 then complete that same point, so they
        // must come after its 10.
        if (OpenEntry(controlPointIndex, controlPointCount)) controlPoints[controlPointIndex].x = value;
        return true;
    case 20:
    case 30:
        // After a surplus 10 the index equals the count, so the Y and Z of that point are dropped
        // too and do not overwrite the last one kept. A 20 ahead of any 10 meets index -1 and is
        // dropped as well.
        if (IsEntry(controlPointIndex, controlPointCount)) {
            (pair->code == 20 ? controlPoints[controlPointIndex].y : controlPoints[controlPointIndex].z) = value;
        }
        return true;
    case 41:
        // The weight of the control point read last.
        if (IsEntry(controlPointIndex, controlPointCount)) weights[controlPointIndex] = value;
        return true;
    case 11:
        // Fit points follow the same scheme with an index of their own, so the two lists may be
        // interleaved in the file.
        if (OpenEntry(fitPointIndex, fitPointCount)) fitPoints[fitPointIndex].x = value;
        return true;
    case 21:
    case 31:
        if (IsEntry(fitPointIndex, fitPointCount)) {
            (pair->code == 21 ? fitPoints[fitPointIndex].y : fitPoints[fitPointIndex].z) = value;
        }
        return true;
    default:
        // The tangents' table covers 12, 22, 32 and 13, 23, 33, none of which the cases above use.
        return TakePoint(*this, tangents, pair) || TakeReal(*this, reals, pair) || TakeInt(*this, ints, pair) ||
               DxfEntity::GetEntity(pair);
    }
}
