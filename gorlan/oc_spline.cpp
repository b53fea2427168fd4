// OCSpline: a rational B-spline tessellated at construction. The basis
// functions are expanded once into polynomial coefficients per knot span
// (Cox-de Boor recursion), then evaluated by Horner's rule at equally
// spaced parameters, and the homogeneous control points summed with them.
#include "oc_spline.h"

#include <cstring>
#include <vector>

#include "oc_heap.h"

OCSpline::OCSpline()
    : order(0), nCtrl(0), nKnots(0), nSegments(0), degree(0), nSpans(0),
      coefficients(nullptr), basisValues(nullptr), knots(nullptr), spans(nullptr),
      controlPoints(nullptr), points(nullptr)
{
}

// Expects order >= 1, nCtrl >= order, nCtrl + order non-decreasing knots,
// nCtrl + order within int32. Arguments outside that, or tables that cannot
// be had, give a curve without tables whose nSegments + 1 points all lie at
// the origin, so that callers reading the points stay in bounds. A negative
// nSegments counts as 0, which computes the start point. Without a point
// array there are no points: nSegments is -1.
OCSpline::OCSpline(int k, int n, int segments, const OCPoint4D* ctrl, const double* knotVector)
    : OCSpline()
{
    nSegments = segments < 0 ? 0 : segments;
    const size_t samples = static_cast<size_t>(nSegments) + 1;
    points = OCHeap::NewArray<OCPoint3D>(samples);
    if (points == nullptr) {
        nSegments = -1;
        return;
    }
    if (k < 1 || n < k || ctrl == nullptr || knotVector == nullptr || static_cast<int64_t>(n) + k > INT32_MAX)
        return;

    // Every table is requested; if any is refused, they all go.
    const size_t spanCount = static_cast<size_t>(n) - k + 2;
    coefficients = OCHeap::NewArray<double>(OCHeap::Product(spanCount, OCHeap::Product(k, k)));
    basisValues = OCHeap::NewArray<double>(OCHeap::Product(samples, k));
    knots = OCHeap::NewArray<double>(static_cast<size_t>(n) + k);
    spans = OCHeap::NewArray<int32_t>(samples);
    controlPoints = OCHeap::NewArray<OCPoint4D>(n);
    if (coefficients == nullptr || basisValues == nullptr || knots == nullptr || spans == nullptr
        || controlPoints == nullptr) {
        FreeTables();
        return;
    }

    order = k;
    nCtrl = n;
    nKnots = n + k;
    degree = k - 1;
    nSpans = n - k + 2;
    std::memcpy(knots, knotVector, sizeof(double) * nKnots);
    for (int i = 0; i < n; ++i) {
        controlPoints[i] = ctrl[i];
        controlPoints[i].x *= controlPoints[i].w;
        controlPoints[i].y *= controlPoints[i].w;
        controlPoints[i].z *= controlPoints[i].w;
    }

    EvaluateBasisFunctionsCoefficients();
    EvaluateBasisFunctions();
    Tesselate();
}

OCSpline::OCSpline(const OCSpline& o) : OCSpline()
{
    if (!CopyFrom(o))
        nSegments = -1;
}

namespace {

void SwapSplines(OCSpline& a, OCSpline& b)
{
    std::swap(a.order, b.order);
    std::swap(a.nCtrl, b.nCtrl);
    std::swap(a.nKnots, b.nKnots);
    std::swap(a.nSegments, b.nSegments);
    std::swap(a.degree, b.degree);
    std::swap(a.nSpans, b.nSpans);
    std::swap(a.coefficients, b.coefficients);
    std::swap(a.basisValues, b.basisValues);
    std::swap(a.knots, b.knots);
    std::swap(a.spans, b.spans);
    std::swap(a.controlPoints, b.controlPoints);
    std::swap(a.points, b.points);
}

}  // namespace

// The copy is made whole before it replaces this curve's arrays, which then
// leave with the temporary.
OCSpline& OCSpline::operator=(const OCSpline& o)
{
    if (this != &o) {
        OCSpline copy;
        if (copy.CopyFrom(o))
            SwapSplines(*this, copy);
    }
    return *this;
}

OCSpline::~OCSpline()
{
    FreeArrays();
}

// Leaves the curve without tables: the evaluation steps then do nothing.
void OCSpline::FreeTables()
{
    delete[] coefficients;
    delete[] basisValues;
    delete[] knots;
    delete[] spans;
    delete[] controlPoints;
    coefficients = nullptr;
    basisValues = nullptr;
    knots = nullptr;
    spans = nullptr;
    controlPoints = nullptr;
    order = 0;
    nCtrl = 0;
    nKnots = 0;
    degree = 0;
    nSpans = 0;
}

void OCSpline::FreeArrays()
{
    FreeTables();
    delete[] points;
    points = nullptr;
}

namespace {

// Puts in *copy a copy of the n elements at `source`, or null when there
// are none; false when the copy cannot be had.
template <typename T>
bool Duplicate(const T* source, size_t n, T** copy)
{
    *copy = nullptr;
    if (source == nullptr || n == 0)
        return true;
    *copy = OCHeap::NewArray<T>(n);
    if (*copy == nullptr)
        return false;
    for (size_t i = 0; i < n; ++i)
        (*copy)[i] = source[i];
    return true;
}

}  // namespace

// Copies into a curve that has no arrays. False, with the curve still
// without arrays, when any copy cannot be had.
bool OCSpline::CopyFrom(const OCSpline& o)
{
    size_t samples = o.nSegments >= 0 ? static_cast<size_t>(o.nSegments) + 1 : 0;
    size_t k = o.order > 0 ? static_cast<size_t>(o.order) : 0;
    size_t spanCount = o.nSpans > 0 ? static_cast<size_t>(o.nSpans) : 0;
    bool copied = Duplicate(o.coefficients, OCHeap::Product(spanCount, OCHeap::Product(k, k)), &coefficients)
                  && Duplicate(o.basisValues, OCHeap::Product(samples, k), &basisValues)
                  && Duplicate(o.knots, o.nKnots > 0 ? static_cast<size_t>(o.nKnots) : 0, &knots)
                  && Duplicate(o.spans, samples, &spans)
                  && Duplicate(o.controlPoints, o.nCtrl > 0 ? static_cast<size_t>(o.nCtrl) : 0, &controlPoints)
                  && Duplicate(o.points, samples, &points);
    if (!copied) {
        FreeArrays();
        return false;
    }
    order = o.order;
    nCtrl = o.nCtrl;
    nKnots = o.nKnots;
    nSegments = o.nSegments;
    degree = o.degree;
    nSpans = o.nSpans;
    return true;
}

// Coefficient of t^c of the basis function N(i, d) on the knot interval
// [u[a], u[a + 1]], by the Cox-de Boor recursion expanded into polynomial
// coefficients. A zero-width knot interval contributes nothing; so does a
// term that would need a knot past the end of the vector (only the unused
// last span of the table asks for one).
double OCSpline::ComputeCoefficient(int a, int i, int d, int c)
{
    if (c < 0 || c > d)
        return 0;
    if (d == 0)
        return a == i ? 1 : 0;
    const double* u = knots;
    double first = 0;
    if (i + d < nKnots && u[i + d] != u[i])
        first = (ComputeCoefficient(a, i, d - 1, c - 1) - u[i] * ComputeCoefficient(a, i, d - 1, c))
            / (u[i + d] - u[i]);
    double second = 0;
    if (i + d + 1 < nKnots && u[i + d + 1] != u[i + 1])
        second = (u[i + d + 1] * ComputeCoefficient(a, i + 1, d - 1, c)
                  - ComputeCoefficient(a, i + 1, d - 1, c - 1))
            / (u[i + d + 1] - u[i + 1]);
    return first + second;
}

// Fills coefficients[(s * k + m) * k + p] with ComputeCoefficient(s + degree,
// s + m, degree, p). The recursion is evaluated bottom-up, one degree at a
// time, with the same arithmetic as ComputeCoefficient, so the values are
// identical while the cost stays polynomial in the order (the plain
// recursion doubles with every degree). When its work space cannot be had
// the curve is left without tables, and the later steps leave the points
// at the origin.
void OCSpline::EvaluateBasisFunctionsCoefficients()
{
    if (order < 1 || coefficients == nullptr || knots == nullptr)
        return;
    const int k = order;
    const int width = 2 * k - 1;  // basis functions N(s + idx, 0) needed
    const size_t layer = static_cast<size_t>(width) * k;
    double* work = OCHeap::NewArray<double>(OCHeap::Product(layer, 2));
    if (work == nullptr) {
        FreeTables();
        return;
    }
    double* lower = work;
    double* upper = work + layer;
    const double* u = knots;
    for (int s = 0; s < nSpans; ++s) {
        const int a = s + degree;
        // Degree 0: N(i, 0) is 1 on its own interval only.
        for (int idx = 0; idx < width; ++idx) {
            for (int c = 0; c < k; ++c)
                lower[idx * k + c] = 0;
            lower[idx * k] = (a == s + idx) ? 1 : 0;
        }
        for (int d = 1; d <= degree; ++d) {
            for (int idx = 0; idx + d < width; ++idx) {
                const int i = s + idx;
                const double* A = &lower[idx * k];
                const double* B = &lower[(idx + 1) * k];
                for (int c = 0; c < k; ++c) {
                    double value = 0;
                    if (c <= d) {
                        double aPrev = c >= 1 ? A[c - 1] : 0;
                        double aHere = c <= d - 1 ? A[c] : 0;
                        double bPrev = c >= 1 ? B[c - 1] : 0;
                        double bHere = c <= d - 1 ? B[c] : 0;
                        double first = 0;
                        if (i + d < nKnots && u[i + d] != u[i])
                            first = (aPrev - u[i] * aHere) / (u[i + d] - u[i]);
                        double second = 0;
                        if (i + d + 1 < nKnots && u[i + d + 1] != u[i + 1])
                            second = (u[i + d + 1] * bHere - bPrev) / (u[i + d + 1] - u[i + 1]);
                        value = first + second;
                    }
                    upper[idx * k + c] = value;
                }
            }
            std::swap(lower, upper);
        }
        for (int m = 0; m < k; ++m)
            for (int p = 0; p < k; ++p)
                coefficients[(static_cast<size_t>(s) * k + m) * k + p] = lower[m * k + p];
    }
    delete[] work;
}

// Samples the parameter range [knots[degree], knots[n]] in nSegments equal
// steps (t accumulates) and evaluates the k basis functions that are
// non-zero on each sample's span.
void OCSpline::EvaluateBasisFunctions()
{
    if (order < 1 || basisValues == nullptr || spans == nullptr)
        return;
    const int k = order;
    const int n = nCtrl;
    double t = knots[degree];
    double step = nSegments > 0 ? (knots[n] - knots[degree]) / nSegments : 0;
    int j = 0;
    for (int i = 0; i <= nSegments; ++i) {
        while (j < n - k && t >= knots[k + j])
            ++j;
        spans[i] = j + degree;
        for (int m = 0; m < k; ++m) {
            const double* c = &coefficients[(static_cast<size_t>(j) * k + m) * k];
            double value = c[degree];
            for (int p = degree - 1; p >= 0; --p)
                value = value * t + c[p];
            basisValues[static_cast<size_t>(i) * k + m] = value;
        }
        t += step;
    }
}

// Each result point is the homogeneous sum of the span's k weighted control
// points divided by its weight (kept as it is when the weight sums to 0).
void OCSpline::Tesselate()
{
    if (order < 1 || points == nullptr || controlPoints == nullptr)
        return;
    const int k = order;
    for (int i = 0; i <= nSegments; ++i) {
        const int s = spans[i] - degree;
        OCPoint4D sum(0, 0, 0, 0);
        for (int m = 0; m < k; ++m)
            sum += controlPoints[s + m] * basisValues[static_cast<size_t>(i) * k + m];
        double f = sum.w != 0 ? 1 / sum.w : 1;
        points[i] = OCPoint3D(sum.x * f, sum.y * f, sum.z * f);
    }
}
