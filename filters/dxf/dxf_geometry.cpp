#include "dxf_geometry.h"

#include <algorithm>
#include <cmath>

double AngleOf(double x1, double y1, double x2, double y2) {
    if (x1 == x2) return y2 > y1 ? DxfPi / 2 : -DxfPi / 2;
    if (y1 == y2) return x1 < x2 ? 0 : DxfPi;
    const double a = std::atan((y2 - y1) / (x2 - x1));
    if (x1 <= x2) return a;
    return y2 >= y1 ? a + DxfPi : a - DxfPi;
}

double Atan2Of(double x, double y) {
    if (x == 0) return y > 0 ? DxfPi / 2 : (y < 0 ? -DxfPi / 2 : 0);
    const double a = std::atan(y / x);
    if (x > 0) return a;
    return y >= 0 ? a + DxfPi : a - DxfPi;
}

double NormalizeAngle(double a) {
    if (!std::isfinite(a)) return a;
    // One remainder instead of a loop of 2 pi steps, which a huge angle
    // would never finish.
    a = std::remainder(a, 2 * DxfPi);
    return a <= -DxfPi ? a + 2 * DxfPi : a;
}

DxfSegmentCounts DxfSegmentCounts::FromPrecision(int32_t precision) {
    DxfSegmentCounts c;
    const int32_t p = std::clamp(precision, -1, 100);
    c.segments = 5 - int32_t(p * -3.1);
    c.minorSegments = std::max(3, int32_t(c.segments * (1.0 / 6.0)));
    return c;
}

namespace {

struct AciLevel {
    uint8_t top, fullBottom, fullRamp[5], paleBottom, paleRamp[5];
};

constexpr AciLevel AciLevels[5] = {
    {255, 0, {0, 57, 123, 189, 255}, 123, {123, 156, 189, 222, 255}},
    {206, 0, {0, 49, 99, 156, 206}, 99, {99, 123, 156, 181, 206}},
    {156, 0, {0, 33, 74, 115, 156}, 74, {74, 90, 115, 132, 156}},
    {123, 0, {0, 24, 57, 90, 123}, 57, {57, 74, 90, 107, 123}},
    {74, 0, {0, 16, 33, 57, 74}, 33, {33, 41, 57, 66, 74}},
};

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; }

}  // namespace

uint32_t AciColour(int32_t index) {
    static constexpr uint32_t fixed[10] = {Rgb(0, 0, 0),       Rgb(255, 0, 0),    Rgb(255, 255, 0), Rgb(0, 255, 0),
                                           Rgb(0, 255, 255),   Rgb(0, 0, 255),    Rgb(255, 0, 255), Rgb(0, 0, 0),
                                           Rgb(132, 132, 132), Rgb(198, 198, 198)};
    static constexpr uint8_t greys[6] = {49, 90, 132, 173, 214, 255};
    if (index < 0 || index > 255) return 0;
    if (index < 10) return fixed[index];
    if (index >= 250) return Rgb(greys[index - 250], greys[index - 250], greys[index - 250]);
    const int32_t g = (index - 10) / 10, k = ((index - 10) % 10) / 2;
    const bool pale = (index - 10) % 2 == 1;
    const AciLevel& level = AciLevels[k];
    const uint32_t top = level.top, bottom = pale ? level.paleBottom : level.fullBottom;
    const uint8_t* ramp = pale ? level.paleRamp : level.fullRamp;
    const int32_t s = g / 4, t = g % 4;
    switch (s) {
    case 0: return Rgb(top, ramp[t], bottom);
    case 1: return Rgb(ramp[4 - t], top, bottom);
    case 2: return Rgb(bottom, top, ramp[t]);
    case 3: return Rgb(bottom, ramp[4 - t], top);
    case 4: return Rgb(ramp[t], bottom, top);
    default: return Rgb(top, bottom, ramp[4 - t]);
    }
}

OCMatrice ExtrusionMatrix(const DxfVec& direction) {
    OCMatrice m;
    OCVector n;
    n.x = direction.x, n.y = direction.y, n.z = direction.z;
    const double length = n.Length();
    if (!(length > 0) || !std::isfinite(length)) return m;
    n /= length;
    if (n.x == 0 && n.y == 0 && n.z == 1) return m;
    const double limit = 1.0 / 64;
    OCVector ax, ay, w;
    if (std::fabs(n.x) < limit && std::fabs(n.y) < limit) w.y = 1;
    else w.z = 1;
    ax.CrossProduct(w, n);
    ax.Normalize();
    ay.CrossProduct(n, ax);
    ay.Normalize();
    const OCPoint3D* rows[3] = {&ax, &ay, &n};
    for (int i = 0; i < 3; ++i) {
        m.m[i][0] = rows[i]->x;
        m.m[i][1] = rows[i]->y;
        m.m[i][2] = rows[i]->z;
    }
    return m;
}

bool DxfClipRect::Holds(const DxfVec& p) const { return xMin <= p.x && p.x <= xMax && yMin <= p.y && p.y <= yMax; }

namespace {

// Moves `moved` along the segment from `fixed` to where its coordinate
// `axis` (0 x, 1 y) equals `limit`.
void MoveTo(DxfVec& moved, const DxfVec& fixed, int axis, double limit) {
    double* m[2] = {&moved.x, &moved.y};
    const double f[2] = {fixed.x, fixed.y};
    const int other = 1 - axis;
    const double span = f[axis] - *m[axis];
    if (span != 0) *m[other] = f[other] + (f[axis] - limit) * (*m[other] - f[other]) / span;
    *m[axis] = limit;
}

}  // namespace

bool DxfClipRect::Clip(DxfVec& a, DxfVec& b) const {
    auto outsideX = [&] { return (a.x < xMin && b.x < xMin) || (a.x > xMax && b.x > xMax); };
    if ((a.y > yMax && b.y > yMax) || (a.y < yMin && b.y < yMin) || outsideX()) return false;
    if (a.y > yMax) MoveTo(a, b, 1, yMax);
    else if (b.y > yMax) MoveTo(b, a, 1, yMax);
    if (outsideX()) return false;
    if (a.y < yMin) MoveTo(a, b, 1, yMin);
    else if (b.y < yMin) MoveTo(b, a, 1, yMin);
    if (outsideX()) return false;
    if (a.x < xMin) MoveTo(a, b, 0, xMin);
    else if (b.x < xMin) MoveTo(b, a, 0, xMin);
    if (a.x > xMax) MoveTo(a, b, 0, xMax);
    else if (b.x > xMax) MoveTo(b, a, 0, xMax);
    return true;
}

uint32_t StandardViewOf(const DxfVec& d) {
    // Exact components: a negative zero compares equal to 0.
    if (d.x == 1 && d.y == 0 && d.z == 0) return 2;
    if (d.x == -1 && d.y == 0 && d.z == 0) return 7;
    if (d.x == 0 && d.y == 1 && d.z == 0) return 8;
    if (d.x == 0 && d.y == -1 && d.z == 0) return 3;
    if (d.x == 0 && d.y == 0 && d.z == 1) return 1;
    if (d.x == 0 && d.y == 0 && d.z == -1) return 6;
    return 4;
}

void ViewAnglesOf(const DxfVec& v, double* azimuth, double* elevation) {
    const double horizontal = std::sqrt(v.x * v.x + v.y * v.y);
    // Straight up or down the view keeps +Y up, as the top view does.
    if (horizontal == 0) *azimuth = v.z >= 0 ? -DxfPi / 2 : DxfPi / 2;
    else *azimuth = std::atan2(v.y, v.x);
    *elevation = std::atan2(horizontal, v.z);
}

int32_t BulgeArcSteps(double bulge, int32_t segments, int32_t minorSegments) {
    const double sweep = 4 * std::atan(bulge);
    const double perSegment = 2 * DxfPi / segments;
    int32_t n = int32_t(std::fabs(std::trunc(sweep / perSegment)));
    if (std::fabs(sweep) > n * perSegment) ++n;
    n = std::max(n, minorSegments);
    return std::max(n - 1, 1);
}

int32_t BulgeArcPoints(DxfVec p1, DxfVec p2, double bulge, int32_t segments, int32_t minorSegments,
                       std::vector<DxfVec>& out) {
    // The bulge is the tangent of a quarter of the arc's angle. The centre
    // stands off the chord's middle along the chord's left normal (-dy, dx)
    // by (1 - b^2) / 4b chord lengths: to its left for a positive bulge
    // below a half circle (an arc turning counter-clockwise).
    const double sweep = 4 * std::atan(bulge);
    const double dx = p2.x - p1.x, dy = p2.y - p1.y;
    const double offset = std::fabs(bulge) < 1 ? (1 - bulge * bulge) / (4 * bulge) : (1 / bulge - bulge) / 4;
    // From the centre to p1.
    double vx = -dx / 2 + offset * dy, vy = -dy / 2 - offset * dx;
    const int32_t steps = BulgeArcSteps(bulge, segments, minorSegments);
    const double perStep = 1.0 / steps, step = sweep * perStep, zStep = (p2.z - p1.z) * perStep;
    // Each point is p1 moved by (R - I) v, R the turn by the angle swept so
    // far: no sum of a far centre and a long radius, which for an arc
    // almost as straight as its chord would cancel into noise or overflow.
    // The turn is carried from point to point as (cos - 1, sin), each
    // computed from half the step, so that it stays exact for tiny steps.
    if (!std::isfinite(vx) || !std::isfinite(vy)) {
        // A bulge so slight that the centre lies past a double: the chord.
        for (int32_t i = 1; i < steps; ++i)
            out.push_back({p1.x + i * perStep * dx, p1.y + i * perStep * dy, p1.z + i * zStep});
        out.push_back(p2);
        return steps;
    }
    const double halfSin = std::sin(step / 2), halfCos = std::cos(step / 2);
    const double stepSin = 2 * halfSin * halfCos, stepCosLess1 = -2 * halfSin * halfSin;
    double sinA = stepSin, cosLess1 = stepCosLess1;
    for (int32_t i = 1; i < steps; ++i) {
        out.push_back({p1.x + cosLess1 * vx - sinA * vy, p1.y + sinA * vx + cosLess1 * vy, p1.z + i * zStep});
        const double nextCosLess1 = cosLess1 + stepCosLess1 + cosLess1 * stepCosLess1 - sinA * stepSin;
        sinA = sinA + stepSin + sinA * stepCosLess1 + cosLess1 * stepSin;
        cosLess1 = nextCosLess1;
    }
    out.push_back(p2);
    return steps;
}
