// The curve records: ARC, CIRCLE, ELLIPSE and SPLINE. Angles are held in
// radians. A SPLINE collects its repeated codes into arrays whose sizes
// the entity announces before them; each count is checked before anything
// is allocated, and no value lands outside its array.
#pragma once

#include <cstdint>

#include "dxf_entity.h"

class PEMDRA_API DxfEntityArc : public DxfEntity {
public:
    OCPoint3D center;   // 10/20/30
    double radius;      // 40
    double startAngle;  // 50, radians
    double endAngle;    // 51, radians

    DxfEntityArc();
    ~DxfEntityArc() override;
    bool GetEntity(DxfPair* pair) override;
};

class PEMDRA_API DxfEntityCircle : public DxfEntity {
public:
    OCPoint3D center;  // 10/20/30
    double radius;     // 40

    DxfEntityCircle();
    ~DxfEntityCircle() override;
    bool GetEntity(DxfPair* pair) override;
};

class PEMDRA_API DxfEntityEllipse : public DxfEntity {
public:
    OCPoint3D center;       // 10/20/30
    OCVector majorAxis;     // 11/21/31: end of the major axis, relative to the centre
    double ratio;           // 40: minor to major axis
    double startParameter;  // 41, radians as read
    double endParameter;    // 42, radians as read; a full ellipse spans 2 pi

    DxfEntityEllipse();
    ~DxfEntityEllipse() override;
    bool GetEntity(DxfPair* pair) override;
};

class PEMDRA_API DxfEntitySpline : public DxfEntity {
public:
    int32_t knotIndex;             // the knot stored last; -1 before the first
    int32_t fitPointIndex;         // the fit point opened last; -1 before the first
    int32_t controlPointIndex;     // the control point opened last; -1 before the first
    OCPoint3D* controlPoints;      // owned, controlPointCount entries: 10/20/30
    OCPoint3D* fitPoints;          // owned, fitPointCount entries: 11/21/31
    OCPoint3D startTangent;        // 12/22/32
    OCPoint3D endTangent;          // 13/23/33
    double* knots;                 // owned, knotCount entries: 40
    double* weights;               // owned, controlPointCount entries, 1.0 until a 41
    double knotTolerance;          // 42
    double controlPointTolerance;  // 43
    double fitTolerance;           // 44
    int32_t flags;                 // 70
    int32_t degree;                // 71
    int32_t knotCount;             // 72
    int32_t controlPointCount;     // 73
    int32_t fitPointCount;         // 74

    DxfEntitySpline();
    ~DxfEntitySpline() override;
    bool GetEntity(DxfPair* pair) override;

private:
    bool SetKnotCount(int32_t count);
    bool SetControlPointCount(int32_t count);
    bool SetFitPointCount(int32_t count);
};
