#include "path_spline.h"

#include <cmath>
#include <vector>

namespace {

// e^x as 2^(x log2 e), in extended precision.
long double ExpExtended(long double x) { return std::exp2(x * 1.442695040888963407359924681001892137L); }

long double SinhExtended(long double x) {
    long double e = ExpExtended(x);
    return (e - 1.0L / e) * 0.5L;
}

float Distance(const MeshVertex& a, const MeshVertex& b) {
    float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void SetTriple(float triple[3], float x, float y, float z) {
    triple[0] = x;
    triple[1] = y;
    triple[2] = z;
}

// The two terms of a segment's row in the tridiagonal system.
struct SegmentTerms {
    float diag, offdiag;
};

SegmentTerms TermsOf(float segmentLength, float tension) {
    long double d = segmentLength;
    long double delta = float(tension * segmentLength);
    long double e = ExpExtended(delta);
    long double sinh = (e - 1.0L / e) * 0.5L, cosh = (e + 1.0L / e) * 0.5L;
    long double sinhin = 1.0L / (d * sinh);
    return {float(sinhin * (delta * cosh - sinh)), float(sinhin * (sinh - delta))};
}

// v + 1, or the next float up where floats are spaced wider than 1 (from
// 2^24 on, v + 1 is v again); the greatest float moves down instead, so
// that the result is finite and differs from v.
float MovedApart(float v) {
    float up = v + 1.0f;
    if (up != v && std::isfinite(up)) return up;
    float next = std::nextafter(v, INFINITY);
    return std::isfinite(next) ? next : std::nextafter(v, -INFINITY);
}

void MakeDistinct(int n, MeshVertex* p) {
    for (int k = 0; k + 1 < n; ++k) {
        if (p[k].x == p[k + 1].x && p[k].y == p[k + 1].y && p[k].z == p[k + 1].z) {
            p[k + 1].x = MovedApart(p[k + 1].x);
            p[k + 1].y = MovedApart(p[k + 1].y);
            p[k + 1].z = MovedApart(p[k + 1].z);
        }
    }
}

// Direction angle in the XY plane of c1 P(a) + c2 P(b) + c3 P(c): the
// slope of the parabola through three points at an end of the path.
float EndAngle(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c, float c1, float c2, float c3) {
    return std::atan2(c1 * a.y + c2 * b.y + c3 * c.y, c1 * a.x + c2 * b.x + c3 * c.x);
}

// Right-hand sides (differences of the segments' unit directions, the end
// slopes at both ends) into the triples, segment lengths into lengths.
// Returns the polygon's length.
float RightHandSides(int n, const MeshVertex* p, float (*c)[3], std::vector<float>& lengths) {
    float d1 = Distance(p[0], p[1]), d2 = Distance(p[1], p[2]), d12 = d1 + d2;
    float alpha = EndAngle(p[0], p[1], p[2], -(d12 + d1) / d12 / d1, d12 / d1 / d2, -d1 / d12 / d2);
    float e1 = Distance(p[n - 3], p[n - 2]), e2 = Distance(p[n - 2], p[n - 1]), e = e1 + e2;
    float beta = EndAngle(p[n - 1], p[n - 2], p[n - 3], (e + e2) / e / e2, -(e / e2) / e1, (e2 / e) / e1);

    float ux = (p[1].x - p[0].x) / d1, uy = (p[1].y - p[0].y) / d1, uz = (p[1].z - p[0].z) / d1;
    SetTriple(c[1], ux - std::cos(alpha), uy - std::sin(alpha), 0.0f);
    lengths[0] = d1;
    float total = d1;
    for (int k = 1; k <= n - 2; ++k) {
        float d = Distance(p[k], p[k + 1]);
        float vx = (p[k + 1].x - p[k].x) / d, vy = (p[k + 1].y - p[k].y) / d, vz = (p[k + 1].z - p[k].z) / d;
        SetTriple(c[k + 1], vx - ux, vy - uy, vz - uz);
        ux = vx, uy = vy, uz = vz;
        lengths[k] = d;
        total += d;
    }
    SetTriple(c[n], std::cos(beta) - ux, std::sin(beta) - uy, 0.0f);
    return total;
}

// Solves the tridiagonal system in place: forward elimination, then back
// substitution, the three coordinates alike.
void SolveTridiagonal(int n, float (*c)[3], const std::vector<float>& lengths, float tension) {
    std::vector<float> w(n + 1, 0.0f);
    SegmentTerms first = TermsOf(lengths[0], tension);
    float diag1 = first.diag, offdiag = first.offdiag;
    for (int i = 0; i < 3; ++i) c[1][i] /= diag1;
    w[1] = offdiag / diag1;
    for (int k = 2; k <= n - 1; ++k) {
        SegmentTerms next = TermsOf(lengths[k - 1], tension);
        float f = 1.0f / (diag1 + next.diag - offdiag * w[k - 1]);
        for (int i = 0; i < 3; ++i) c[k][i] = (c[k][i] - offdiag * c[k - 1][i]) * f;
        w[k] = next.offdiag * f;
        offdiag = next.offdiag;
        diag1 = next.diag;
    }
    float f = 1.0f / (diag1 - offdiag * w[n - 1]);
    for (int i = 0; i < 3; ++i) c[n][i] = (c[n][i] - offdiag * c[n - 1][i]) * f;
    for (int k = n - 1; k >= 1; --k)
        for (int i = 0; i < 3; ++i) c[k][i] -= w[k] * c[k + 1][i];
}

void CopyPosition(MeshVertex* to, const MeshVertex& from) {
    to->x = from.x;
    to->y = from.y;
    to->z = from.z;
}

// The curve at delta1 along the segment of length d from p0 (triple c0) to
// p1 (triple c1). In extended precision, so that the curve meets the points
// exactly where a segment starts or ends.
void SegmentPoint(const MeshVertex& p0, const MeshVertex& p1, const float c0[3], const float c1[3], float tension,
                  float delta1, float d, MeshVertex* point) {
    float delta2 = d - delta1;
    long double s1 = SinhExtended(tension * delta1), s2 = SinhExtended(tension * delta2);
    long double s = SinhExtended(tension * d);
    const float q1[3] = {p1.x, p1.y, p1.z}, q0[3] = {p0.x, p0.y, p0.z};
    float r[3];
    for (int k = 0; k < 3; ++k) {
        long double a = c1[k], b = c0[k];
        long double hyperbolic = (a * s1 + b * s2) / s;
        long double linear = ((q1[k] - a) * delta1 + (q0[k] - b) * delta2) / d;
        r[k] = float(hyperbolic + linear);
    }
    point->x = r[0];
    point->y = r[1];
    point->z = r[2];
}

}  // namespace

void PathSplineCoefficients(int n, MeshVertex* points, float (*coefficients)[3], float* length) {
    if (n < 2) return;
    MakeDistinct(n, points);
    if (n == 2) {
        SetTriple(coefficients[1], 0.0f, 0.0f, 0.0f);
        SetTriple(coefficients[2], 0.0f, 0.0f, 0.0f);
        return;
    }
    std::vector<float> lengths(n - 1);
    *length = RightHandSides(n, points, coefficients, lengths);
    SolveTridiagonal(n, coefficients, lengths, float(n - 1) / *length);
}

void PathSplinePoint(int n, const MeshVertex* points, const float (*coefficients)[3], float length, float t,
                     MeshVertex* point, int* interval) {
    *interval = 2;
    if (n < 1) return;
    if (t <= 0.0f || n == 1) {
        CopyPosition(point, points[0]);
        return;
    }
    if (n == 2) {
        CopyPosition(point, points[1]);
        return;
    }
    float tension = float(n - 1) / length;
    float target = std::fabs(length * t);
    float running = 0.0f;
    for (int i = 2; i <= n; ++i) {
        const MeshVertex& p0 = points[i - 2];
        const MeshVertex& p1 = points[i - 1];
        float d = Distance(p0, p1);
        if (running + d - target >= 0.0f) {
            SegmentPoint(p0, p1, coefficients[i - 1], coefficients[i], tension, target - running, d, point);
            *interval = i;
            return;
        }
        running += d;
    }
    CopyPosition(point, points[n - 1]);
}
