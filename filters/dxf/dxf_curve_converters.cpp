// The converters of lines, points, arcs, circles, ellipses and splines:
// each computes its points in the entity's own coordinates, brings them to
// the scene through the transforms, and sends them with their edges; a
// line, arc, circle or ellipse with a thickness raises its wall.
#include <algorithm>
#include <cmath>

#include "dxf_entity_curve.h"
#include "dxf_entity_line.h"
#include "dxf_importer.h"
#include "layer.h"
#include "oc_spline.h"

namespace {

constexpr double TwoPi = 2 * DxfPi;
// The highest spline degree drawn. The tessellation's tables grow with the
// square of the order for every span; real drawings stay far below.
constexpr int32_t MaxSplineDegree = 25;

bool Finite(double v) { return std::isfinite(v); }
bool Finite(const OCPoint3D& p) { return Finite(p.x) && Finite(p.y) && Finite(p.z); }

}  // namespace

void DxfImporter::EmitCurve(const DxfEntity& e, const Preamble& pre, std::vector<DxfVec>& points, bool closed,
                            const Wall& wall) {
    for (DxfVec& p : points)
        if (!TransformPoint(p)) return;
    const int32_t first = pre.layer->vertexCount;
    const int32_t sent = EmitPolyline(pre.layer, points, closed, pre.colour, pre.lineStyle);
    if (e.thickness != 0 && Finite(e.thickness))
        EmitThicknessWall(pre.layer, first, sent, wall, pre.colour, ThicknessOffset(e), pre.lineStyle);
}

void DxfImporter::ConvertLine(const DxfEntityLine& e) {
    Preamble pre;
    if (!RunPreamble(e, &pre)) return;
    std::vector<DxfVec>& points = scratchPoints;
    points.assign({ToVec(e.start), ToVec(e.end)});
    for (DxfVec& p : points) p.z += e.elevation;
    EmitCurve(e, pre, points, false, Wall{});
}

void DxfImporter::ConvertPoint(const DxfEntityPoint& e) {
    Preamble pre;
    if (!RunPreamble(e, &pre)) return;
    DxfVec p = ToVec(e.location);
    p.z += e.elevation;
    if (!TransformPoint(p)) return;
    if (viewportActive && !viewport.rect.Holds(p)) return;
    SendVertex(pre.layer, p, 1);
}

void DxfImporter::ConvertArc(const DxfEntityArc& e) {
    Preamble pre;
    if (!RunPreamble(e, &pre)) return;
    const double r = e.radius, start = e.startAngle;
    if (!Finite(r) || !Finite(start) || !Finite(e.endAngle) || !Finite(e.center) || !Finite(e.elevation)) return;
    // The sweep is brought into [0, 2 pi): angles many turns apart (or
    // huge) would otherwise ask for a point count without bound.
    double sweep = std::fmod(e.endAngle - start, TwoPi);
    if (sweep < 0) sweep += TwoPi;
    if (!(sweep < TwoPi)) sweep = 0;
    const int32_t count = std::max(counts.minorSegments, 2 + int32_t(std::floor(sweep * counts.segments / TwoPi)));
    const double step = sweep / (count - 1);
    const OCMatrice m = ExtrusionMatrix(ToVec(e.extrusion));
    std::vector<DxfVec>& points = scratchPoints;
    points.resize(static_cast<size_t>(count));
    for (int32_t k = 0; k < count; ++k) {
        const double a = start + k * step;
        points[size_t(k)] =
            Apply(m, {r * std::cos(a) + e.center.x, r * std::sin(a) + e.center.y, e.center.z + e.elevation});
    }
    EmitCurve(e, pre, points, false, Wall{});
}

void DxfImporter::ConvertCircle(const DxfEntityCircle& e) {
    Preamble pre;
    if (!RunPreamble(e, &pre)) return;
    const double r = e.radius;
    if (!Finite(r) || !Finite(e.center) || !Finite(e.elevation)) return;
    const int32_t count = counts.segments;
    const OCMatrice m = ExtrusionMatrix(ToVec(e.extrusion));
    std::vector<DxfVec>& points = scratchPoints;
    points.resize(static_cast<size_t>(count));
    for (int32_t k = 0; k < count; ++k) {
        const double a = k * TwoPi / count;
        points[size_t(k)] =
            Apply(m, {r * std::cos(a) + e.center.x, r * std::sin(a) + e.center.y, e.center.z + e.elevation});
    }
    Wall wall;
    wall.closed = wall.edges = wall.topCap = true;
    EmitCurve(e, pre, points, true, wall);
}

void DxfImporter::ConvertEllipse(const DxfEntityEllipse& e) {
    Preamble pre;
    if (!RunPreamble(e, &pre)) return;
    const double start = e.startParameter;
    double span = e.endParameter - start;
    if (!Finite(span) || !Finite(start) || !Finite(e.ratio) || !Finite(e.center) || !Finite(e.majorAxis)) return;
    // The centre and the major axis are in world coordinates; the minor
    // axis lies at right angles to it in the plane of the extrusion
    // direction N, along N x major, ratio times as long.
    OCVector n, major, minor;
    n.x = e.extrusion.x, n.y = e.extrusion.y, n.z = e.extrusion.z;
    if (!(n.Length() > 0) || !Finite(n.Length())) n.x = 0, n.y = 0, n.z = 1;
    n.Normalize();
    major.x = e.majorAxis.x, major.y = e.majorAxis.y, major.z = e.majorAxis.z;
    minor.CrossProduct(n, major);
    const double minorLength = minor.Length();
    if (minorLength > 0) minor *= major.Length() * e.ratio / minorLength;
    // More than a whole turn draws the whole ellipse once.
    const bool closed = std::fabs(std::fabs(span) - TwoPi) < 1e-8 || std::fabs(span) > TwoPi;
    if (std::fabs(span) > TwoPi) span = span < 0 ? -TwoPi : TwoPi;
    int32_t count = counts.segments;
    if (!closed) count = std::max(counts.minorSegments, int32_t(std::fabs(span * counts.segments / TwoPi)) + 1);
    const double step = span / (closed ? count : count - 1);
    std::vector<DxfVec>& points = scratchPoints;
    points.resize(static_cast<size_t>(count));
    for (int32_t k = 0; k < count; ++k) {
        const double t = start + k * step, c = std::cos(t), s = std::sin(t);
        points[size_t(k)] = {e.center.x + major.x * c + minor.x * s, e.center.y + major.y * c + minor.y * s,
                             e.center.z + major.z * c + minor.z * s};
    }
    Wall wall;
    wall.closed = closed;
    wall.topCap = true;
    EmitCurve(e, pre, points, closed, wall);
}

void DxfImporter::ConvertSpline(const DxfEntitySpline& e) {
    Preamble pre;
    if (!RunPreamble(e, &pre)) return;
    const int32_t n = e.controlPoints ? e.controlPointCount : 0;
    if (n == 0 && e.fitPoints && e.fitPointCount >= 2) {
        // A spline given by its fit points alone (as a DWG may hold it)
        // is drawn through them rather than dropped.
        std::vector<DxfVec> points;
        for (int32_t i = 0; i < e.fitPointCount; ++i) {
            if (!Finite(e.fitPoints[i])) return;
            points.push_back(ToVec(e.fitPoints[i]));
        }
        for (DxfVec& p : points)
            if (!TransformPoint(p)) return;
        EmitPolyline(pre.layer, points, (e.flags & 1) != 0, pre.colour, pre.lineStyle);
        return;
    }
    const int32_t degree = e.degree;
    // A degree the control points cannot carry, or past any real
    // drawing's, makes no curve.
    if (n <= 0 || degree < 1 || degree > MaxSplineDegree || degree >= n) return;
    const int32_t order = degree + 1;
    const int64_t samples64 = int64_t(n - 1) * counts.minorSegments;
    // Its points, each made by the spline and then held as a scene point,
    // and its edges; splines are not clipped to a viewport.
    const uint64_t pointCount = uint64_t(samples64) + 1;
    if (!Afford("a SPLINE", {pointCount, pointCount - 1 + ((e.flags & 1) != 0), 0, pointCount * 2 * sizeof(DxfVec)}))
        return;
    if (samples64 > DxfEntityMaxCount * int64_t(8)) return;
    const int32_t samples = int32_t(samples64);
    const bool rational = (e.flags & 4) != 0;
    std::vector<OCPoint4D> control(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const OCPoint3D& p = e.controlPoints[i];
        if (!Finite(p)) return;
        control[size_t(i)].x = p.x, control[size_t(i)].y = p.y, control[size_t(i)].z = p.z;
        control[size_t(i)].w = rational && e.weights && Finite(e.weights[i]) ? e.weights[i] : 1.0;
    }
    // The file's knots when it gives as many as the curve needs and they
    // never decrease; otherwise a clamped uniform vector.
    const int32_t knotCount = n + order;
    std::vector<double> knots(static_cast<size_t>(knotCount));
    bool fileKnots = e.knots && e.knotCount == knotCount;
    for (int32_t i = 0; fileKnots && i < knotCount; ++i) {
        knots[size_t(i)] = e.knots[i];
        fileKnots = Finite(e.knots[i]) && (i == 0 || e.knots[i] >= e.knots[i - 1]);
    }
    if (!fileKnots || knots[size_t(n)] <= knots[size_t(degree)]) {
        const int32_t inner = n - order;
        for (int32_t i = 0; i < knotCount; ++i)
            knots[size_t(i)] = i <= degree ? 0.0 : (i >= n ? 1.0 : double(i - degree) / double(inner + 1));
    }
    OCSpline spline(order, n, samples, control.data(), knots.data());
    if (spline.nSegments != samples || !spline.points) return;
    std::vector<DxfVec> points(size_t(samples) + 1);
    for (int32_t i = 0; i <= samples; ++i) points[size_t(i)] = ToVec(spline.points[i]);
    for (DxfVec& p : points)
        if (!TransformPoint(p)) return;
    // Splines are not clipped to a viewport and raise no wall.
    const int32_t first = pre.layer->vertexCount;
    SendVertices(pre.layer, points);
    SendChainEdges(pre.layer, first, samples + 1, (e.flags & 1) != 0, pre.colour, pre.lineStyle);
}
