// The converters of polylines drawn as lines: the POLYLINE with its
// VERTEX list (2D and 3D) and the LWPOLYLINE. Bulge segments are drawn as
// arcs, widths ride on the edges, closed polylines are closed, and 2D
// polylines and LWPOLYLINEs raise their thickness as a wall.
#include <cmath>

#include "dxf_entity_polyline.h"
#include "dxf_importer.h"
#include "layer.h"
#include "mesh_records.h"

namespace {

// How many VERTEX records ahead of the one read the next are fetched.
constexpr int32_t PrefetchDistance = 8;

// The fields of a VERTEX that a chain reads, fetched into the cache.
void PrefetchVertex(const void* vertex) {
    const auto* v = static_cast<const DxfEntityVertex*>(vertex);
    __builtin_prefetch(&v->location);
    __builtin_prefetch(&v->flags);
}

// A VERTEX that only shapes a curve-fitted or spline-fitted polyline.
bool Drawn(const DxfEntityVertex& v) { return (v.flags & (2 | 16)) == 0; }

bool Finite(double v) { return std::isfinite(v); }

// A bulge the arcs can take: zero or not a number draws a straight step.
double BulgeOf(double bulge) { return Finite(bulge) ? bulge : 0; }

}  // namespace

void DxfImporter::ConvertPolyline(const DxfEntityPolyline& e) {
    if (e.flags & 8) return ConvertPolylineChain(e, true);
    if (e.flags & 16) return ConvertPolygonMesh(e);
    if (e.flags & 64) return ConvertPolyfaceMesh(e);
    ConvertPolylineChain(e, false);
}

void DxfImporter::ConvertPolylineChain(const DxfEntityPolyline& e, bool threeD) {
    Preamble pre;
    if (!RunPreamble(e, &pre)) return;
    const OCMatrice m = ExtrusionMatrix(ToVec(e.extrusion));
    // A 2D polyline lies at its elevation (the z of its group 10, or the
    // older group 38) in the plane of its extrusion direction.
    const double elevation = e.elevationPoint.z != 0 ? e.elevationPoint.z : e.elevation;
    std::vector<ChainStep>& steps = scratchSteps;
    steps.clear();
    const int32_t count = e.vertices.items ? e.vertices.count : 0;
    for (int32_t i = 0; i < count; ++i) {
        // The VERTEX records lie apart in memory: the ones a few steps on
        // are fetched while this one is read.
        if (i + PrefetchDistance < count)
            if (const void* ahead = e.vertices.items[i + PrefetchDistance]) PrefetchVertex(ahead);
        const auto* v = static_cast<const DxfEntityVertex*>(e.vertices.items[i]);
        if (!v || !Drawn(*v)) continue;
        DxfVec p = threeD ? DxfVec{v->location.x, v->location.y, v->location.z + e.elevation}
                          : Apply(m, {v->location.x, v->location.y, elevation});
        if (!TransformPoint(p)) return;
        steps.push_back({p, v->startWidth, BulgeOf(v->bulge)});
    }
    if (steps.empty()) return;
    const bool closed = (e.flags & 1) != 0;
    // What the chain sends, counted before a point of it is made: a bulge
    // brings its arc's points, a straight step one point (none when it
    // closes the chain), each step its edges.
    uint64_t pointCount = 1, edgeCount = 0;
    auto countStep = [&](const ChainStep& from, bool toFirst) {
        const uint64_t n =
            from.bulge != 0 ? uint64_t(BulgeArcSteps(from.bulge, counts.segments, counts.minorSegments)) : 1;
        edgeCount += n;
        if (from.bulge != 0 || !toFirst) pointCount += n;
    };
    for (size_t k = 1; k < steps.size(); ++k) countStep(steps[k - 1], false);
    if (closed) countStep(steps.back(), true);
    const bool thick = !threeD && e.thickness != 0 && Finite(e.thickness);
    if (!Afford("a POLYLINE", ChainOutput(pointCount, edgeCount, thick))) return;
    // The chain's points, each joined to the one before, and (closed) the
    // last joined back to the first: a straight step's edge carries the
    // width the VERTEX it starts from gives, a bulge's arc none. A closed
    // chain ending in a bulge ends its arc on a point of its own.
    std::vector<DxfVec>& points = scratchPoints;
    std::vector<float>& widths = scratchWidths;
    points.assign(1, steps[0].p);
    widths.clear();
    bool closingEdge = false, outside = false;
    auto step = [&](const ChainStep& from, const DxfVec& to, bool toFirst) {
        if (from.bulge != 0) {
            const int32_t added = BulgeArcPoints(from.p, to, from.bulge, counts.segments, counts.minorSegments, points);
            widths.insert(widths.end(), size_t(added), 0.0f);
            // A huge bulge on a short chord is most of a circle far larger
            // than a float can place.
            for (size_t k = points.size() - size_t(added); k < points.size(); ++k)
                outside = outside || !FitsScene(points[k]);
            return;
        }
        if (toFirst) closingEdge = true;
        else points.push_back(to);
        widths.push_back(Finite(from.startWidth) ? float(from.startWidth) : 0.0f);
    };
    for (size_t k = 1; k < steps.size(); ++k) step(steps[k - 1], steps[k].p, false);
    if (closed) step(steps.back(), steps[0].p, true);
    if (outside) return;
    Layer* layer = pre.layer;
    const int32_t first = layer->vertexCount;
    const int32_t n = int32_t(points.size());
    int32_t counter = first;
    if (viewportActive) {
        // Through the clipping, step by step; clipped edges have no widths.
        for (int32_t k = 1; k < n; ++k)
            EmitClippedSegment(layer, counter, points[size_t(k - 1)], points[size_t(k)], pre.colour, pre.lineStyle);
        if (closingEdge) EmitClippedSegment(layer, counter, points.back(), points[0], pre.colour, pre.lineStyle);
    } else {
        SendVertices(layer, points);
        counter += n;
        SendChainEdges(layer, first, n, closingEdge, pre.colour, pre.lineStyle, widths.data());
    }
    if (thick) {
        Wall wall;
        wall.closed = closed;
        wall.edges = true;
        EmitThicknessWall(layer, first, counter - first, wall, pre.colour, ThicknessOffset(e), pre.lineStyle);
    }
}

void DxfImporter::ConvertLwPolyline(const DxfEntityLWpolyline& e) {
    Preamble pre;
    if (!RunPreamble(e, &pre)) return;
    // The library keeps every array at least as long as the count; a count
    // without its vertices draws nothing.
    const int32_t n = e.vertices ? e.vertexCount : 0;
    if (n <= 0) return;
    const OCMatrice m = ExtrusionMatrix(ToVec(e.extrusion));
    auto pointOf = [&](int32_t i) { return Apply(m, {e.vertices[i].x, e.vertices[i].y, e.elevation}); };
    auto widthOf = [&](int32_t i) { return e.startWidths && Finite(e.startWidths[i]) ? e.startWidths[i] : 0.0; };
    auto bulgeOf = [&](int32_t i) { return e.bulges ? BulgeOf(e.bulges[i]) : 0.0; };
    const bool closed = (e.flags & 1) != 0;
    // What it sends, counted before a point of it is made.
    auto stepPoints = [&](int32_t from) {
        return bulgeOf(from) != 0 ? uint64_t(BulgeArcSteps(bulgeOf(from), counts.segments, counts.minorSegments)) : 1;
    };
    uint64_t pointCount = 1;
    for (int32_t j = 1; j < n; ++j) pointCount += stepPoints(j - 1);
    if (closed && bulgeOf(n - 1) != 0) pointCount += stepPoints(n - 1);
    const bool thick = e.thickness != 0 && Finite(e.thickness);
    if (!Afford("an LWPOLYLINE", ChainOutput(pointCount, pointCount - 1 + (closed ? 1 : 0), thick))) return;
    // The points, and the start width of the edge from each.
    std::vector<DxfVec>& points = scratchPoints;
    std::vector<float>& widths = scratchWidths;
    points.assign(1, pointOf(0));
    widths.assign(1, float(widthOf(0)));
    auto arc = [&](int32_t from, const DxfVec& a, const DxfVec& b, double w0, double w1) {
        const int32_t count = BulgeArcPoints(a, b, bulgeOf(from), counts.segments, counts.minorSegments, points);
        for (int32_t k = 0; k < count; ++k) widths.push_back(float(w0 + (w1 - w0) * double(k + 1) / double(count)));
    };
    for (int32_t j = 1; j < n; ++j) {
        const DxfVec p = pointOf(j);
        if (bulgeOf(j - 1) != 0) arc(j - 1, points.back(), p, widthOf(j - 1), widthOf(j));
        else points.push_back(p), widths.push_back(float(widthOf(j)));
    }
    if (closed && bulgeOf(n - 1) != 0) arc(n - 1, points.back(), points.front(), widthOf(n - 1), widthOf(0));
    for (DxfVec& p : points)
        if (!TransformPoint(p)) return;
    Layer* layer = pre.layer;
    const int32_t first = layer->vertexCount;
    bool clip = false;
    if (viewportActive)
        for (const DxfVec& p : points) clip = clip || !viewport.rect.Holds(p);
    int32_t sent = 0;
    if (clip) {
        int32_t counter = first;
        for (size_t k = 0; k + 1 < points.size(); ++k)
            EmitClippedSegment(layer, counter, points[k], points[k + 1], pre.colour, pre.lineStyle);
        if (closed) EmitClippedSegment(layer, counter, points.back(), points.front(), pre.colour, pre.lineStyle);
        sent = counter - first;
    } else {
        SendVertices(layer, points);
        sent = int32_t(points.size());
        // The host keeps one width an edge: the start width.
        SendChainEdges(layer, first, sent, closed, pre.colour, pre.lineStyle, widths.data());
    }
    if (thick) {
        Wall wall;
        wall.closed = closed;
        wall.faces = false;
        wall.edges = true;
        EmitThicknessWall(layer, first, sent, wall, pre.colour, ThicknessOffset(e), pre.lineStyle);
    }
}
