// The cost of an element's output, taken from its counts before any of it
// is built: the points its curve is tessellated into, the edges between
// them, the triangles of its fill and its text. Containers (cells, text
// nodes, references, shared cells) cost nothing of their own: each element
// inside them is costed as it comes.
#include "dgn_output_cost.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "dgn_importer.h"
#include "layer.h"
#include "layer_text.h"

DgnOutput& DgnOutput::operator+=(const DgnOutput& o) {
    vertices = SaturatingAdd(vertices, o.vertices);
    edges = SaturatingAdd(edges, o.edges);
    triangles = SaturatingAdd(triangles, o.triangles);
    bytes = SaturatingAdd(bytes, o.bytes);
    return *this;
}

uint64_t DgnShownBytes(const DgnOutput& o) {
    return SaturatingAdd(ShownRecordBytes(o.vertices, o.edges, o.triangles), o.bytes);
}

namespace {

constexpr double TwoPi = 6.283185307179586;

// A chain of n points, its edges between them (and back to the first when
// closed), and, when filled, the n - 2 triangles of its fill at most.
DgnOutput Chain(uint64_t n, bool closed, bool filled) {
    DgnOutput out;
    out.vertices = n;
    out.edges = n == 0 ? 0 : closed ? n : n - 1;
    out.triangles = filled && n > 2 ? n - 2 : 0;
    return out;
}

}  // namespace

int32_t DgnImporter::ArcPointCount(const DgnElement& e) const {
    int32_t segments = 0, minor = 0;
    counts.ForSize(2 * std::max(std::fabs(e.primaryAxis), std::fabs(e.secondaryAxis)), &segments, &minor);
    const double sweep = e.kind == DgnKindArc ? std::clamp(e.sweepAngle, -TwoPi, TwoPi) : 0.0;
    if (sweep == 0) return segments + 1;
    return std::max(int32_t(std::fabs(segments * sweep / TwoPi)) + 1, minor);
}

uint64_t DgnImporter::CurvePointCount(uint64_t n) { return n < 5 ? n : 5 * n - 24; }

uint64_t DgnImporter::BSplinePointCount(const DgnElement& e) const {
    const int64_t n = e.poleCount, k = e.order;
    if (n < k || k < 2) return 0;
    return uint64_t((n + k - 1) * counts.minorSegments + 1);
}

uint64_t DgnImporter::PointCount(const DgnElement& e) const {
    switch (e.kind) {
    case DgnKindLine:
    case DgnKindLineString:
    case DgnKindShape:
    case DgnKindPointString: return e.points.size();
    case DgnKindCurve: return CurvePointCount(e.points.size());
    case DgnKindArc:
    case DgnKindEllipse: return uint64_t(std::max(ArcPointCount(e), 0));
    case DgnKindBSplineCurve: return BSplinePointCount(e);
    case DgnKindComplexChain:
    case DgnKindComplexShape: {
        uint64_t n = 0;
        for (const auto& c : e.components) n = SaturatingAdd(n, PointCount(*c));
        return n;
    }
    default: return 0;
    }
}

DgnOutput DgnImporter::ElementOutput(const DgnElement& e) const {
    switch (e.kind) {
    case DgnKindLine:
    case DgnKindLineString:
    case DgnKindCurve:
    case DgnKindPointString: return Chain(PointCount(e), false, false);
    case DgnKindShape: return Chain(PointCount(e), false, !e.hole);
    case DgnKindArc:
    case DgnKindEllipse:
        // A primitive adds no records of the scene's arrays.
        if (settings.usePrimitives) return {};
        return Chain(PointCount(e), false, e.kind == DgnKindEllipse && !e.hole);
    case DgnKindBSplineCurve: return Chain(PointCount(e), false, e.closed && !e.hole);
    case DgnKindComplexChain:
    case DgnKindComplexShape: return ComplexOutput(e);
    case DgnKindText: {
        DgnOutput out;
        out.bytes = LayerTextBytes(e.text.c_str());
        return out;
    }
    case DgnKindCone: return ConeOutput(e);
    case DgnKindSurface:
    case DgnKindSolid: return SurfaceOutput(e);
    default: return {};
    }
}

DgnOutput DgnImporter::ComplexOutput(const DgnElement& e) const {
    // The components that join the chain add their points to it; the
    // others draw themselves.
    const bool shape = e.kind == DgnKindComplexShape;
    DgnOutput own;
    uint64_t joined = 0;
    for (const auto& c : e.components) {
        if (Joins(*c)) joined = SaturatingAdd(joined, PointCount(*c));
        else own += ElementOutput(*c);
    }
    own += Chain(joined, shape, shape && !e.hole);
    return own;
}

DgnOutput DgnImporter::ConeOutput(const DgnElement& e) const {
    // Two rings of n + 1 points, the edges along and between them, and the
    // triangles of the caps and the side.
    if (settings.usePrimitives) return {};
    int32_t n = 0, minor = 0;
    counts.ForSize(2 * std::max(std::fabs(e.radius1), std::fabs(e.radius2)), &n, &minor);
    const uint64_t ring = uint64_t(std::max(n, 0));
    DgnOutput out;
    out.vertices = 2 * (ring + 1);
    out.edges = 3 * ring;
    out.triangles = 4 * ring;
    return out;
}

DgnOutput DgnImporter::SurfaceOutput(const DgnElement& e) const {
    // Each boundary and rule drawn as its outline, a boundary's points at
    // most three times (ending a piece, starting the next, and the last
    // boundary on its own), the bands between boundaries and the caps
    // filled; a rule that is an arc sweeps every point of the boundaries
    // around it. A surface drawn as a primitive is costed the same.
    uint64_t points = 0, swept = 0;
    for (const auto& c : e.components) points = SaturatingAdd(points, PointCount(*c));
    for (const auto& c : e.components)
        if (c->elementClass != 0 && (c->kind == DgnKindArc || c->kind == DgnKindEllipse))
            swept = SaturatingAdd(swept, SaturatingProduct(points, PointCount(*c)));
    DgnOutput out;
    out.vertices = SaturatingAdd(SaturatingProduct(points, 3), swept);
    out.edges = SaturatingProduct(points, 3);
    out.triangles = SaturatingAdd(SaturatingProduct(points, 3), SaturatingProduct(swept, 2));
    return out;
}
