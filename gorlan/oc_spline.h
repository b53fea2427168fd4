// OCSpline: a rational B-spline (order, weighted control points, knots)
// tessellated at construction into nSegments + 1 points of equally spaced
// parameter. The intermediate tables stay public, as callers read them.
//
// A curve whose tables cannot be had has none, and its points lie at the
// origin, as for arguments it cannot be built from. A curve whose point
// array cannot be had (at construction or as a copy) has no points and
// nSegments -1. An assignment whose copies cannot be had changes nothing.
#pragma once

#include <cstdint>

#include "oc_object.h"
#include "oc_point.h"

class GORLAN_API OCSpline : public OCObject {
public:
    int32_t order;        // k, degree + 1
    int32_t nCtrl;        // n, control points
    int32_t nKnots;       // n + k
    int32_t nSegments;    // result has nSegments + 1 points (none for -1)
    int32_t degree;       // k - 1
    int32_t nSpans;       // n - k + 2
    double* coefficients; // nSpans x k x k polynomial coefficients
    double* basisValues;  // (nSegments + 1) x k basis values per sample
    double* knots;        // copy of the n + k knots
    int32_t* spans;       // knot interval of each sample
    OCPoint4D* controlPoints;  // homogeneous (x, y, z multiplied by w)
    OCPoint3D* points;    // the result

    OCSpline();
    OCSpline(int order, int nCtrl, int nSegments, const OCPoint4D* controlPoints, const double* knots);
    OCSpline(const OCSpline& o);
    OCSpline& operator=(const OCSpline& o);
    ~OCSpline() override;

protected:
    void EvaluateBasisFunctionsCoefficients();
    double ComputeCoefficient(int span, int i, int degree, int power);
    void EvaluateBasisFunctions();
    void Tesselate();

private:
    void FreeTables();
    void FreeArrays();
    bool CopyFrom(const OCSpline& o);
};
