// The converters of the curve, planar and text elements: each takes its
// element's layer, colour and edge style and sends vertices, edges and
// triangles, or, inside a complex chain or shape, adds its points to the
// chain's list.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "dgn_importer.h"
#include "dgn_transform.h"
#include "entity.h"
#include "layer.h"
#include "layer_text.h"
#include "oc_spline.h"

namespace {

constexpr double TwoPi = 6.283185307179586;

// The rows of r are where the local axes end up: local (1, 0) lands on r[0] plus the origin.
// ConvertText takes its angle from the same row.
DgnPoint Rotated(double x, double y, const double r[3][3], const DgnPoint& origin) {
    return {x * r[0][0] + y * r[1][0] + origin.x, x * r[0][1] + y * r[1][1] + origin.y,
            x * r[0][2] + y * r[1][2] + origin.z};
}

}  // namespace

// While collectList is set the points only join the chain, and ConvertComplex draws them later.
// Finding no layer is not an error: false would make ConvertComplex give up its remaining
// components.
bool DgnImporter::ConvertPoints(const DgnElement& e, const std::vector<DgnPoint>& points, bool fill) {
    if (collectList) {
        collectList->insert(collectList->end(), points.begin(), points.end());
        return true;
    }
    Layer* layer = LayerForLevel(e.level);
    if (!layer) return true;
    const uint32_t colour = ColourForIndex(e.colourIndex);
    const int32_t base = SendVertices(layer, points, false);
    SendEdges(layer, base, int32_t(points.size()), false, colour, LineStyleCode(e.lineStyle));
    if (fill) FillPolygon(layer, base, points, colour);
    return true;
}

bool DgnImporter::ConvertPointString(const DgnElement& e) {
    // A point string always draws itself, inside a chain too.
    Layer* layer = LayerForLevel(e.level);
    if (!layer) return true;
    const int32_t base = SendVertices(layer, e.points, true);
    if (!e.hole)
        SendEdges(layer, base, int32_t(e.points.size()), false, ColourForIndex(e.colourIndex),
                  LineStyleCode(e.lineStyle));
    return true;
}

// Each interval from p[2] to p[n - 3] gives its start and four inner points, and the last point
// ends the row: 7 points have two intervals, so 2 * 5 + 1 = 11 come out, while 5 points have none
// and give p[2] alone.
std::vector<DgnPoint> DgnImporter::CurvePoints(const std::vector<DgnPoint>& p) {
    const size_t n = p.size();
    // A curve passes through its points but the two first and two last,
    // which shape its ends; with fewer than 5 it has no shaped part, and
    // its points are drawn as they stand.
    if (n < 5) return p;
    const auto axis = [](const DgnPoint& q, int k) { return k == 0 ? q.x : k == 1 ? q.y : q.z; };
    std::vector<double> length(n - 1);
    std::vector<DgnPoint> unit(n - 1);
    for (size_t i = 0; i + 1 < n; ++i) {
        const double dx = p[i + 1].x - p[i].x, dy = p[i + 1].y - p[i].y, dz = p[i + 1].z - p[i].z;
        const double l = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (l > 0) {
            length[i] = l;
            unit[i] = {dx / l, dy / l, dz / l};
        } else {
            // Two equal neighbours have no direction; the tiny length keeps the divisions by h
            // below finite, and the points made for that interval stay close to the repeated
            // point.
            length[i] = 1e-6;
        }
    }
    // Akima's slopes at the points the curve passes through.
    std::vector<DgnPoint> slope(n);
    for (size_t i = 2; i + 2 < n; ++i) {
        double t[3];
        for (int k = 0; k < 3; ++k) {
            // Each weight is the change of direction on the opposite side, so the slope leans to
            // the side that runs straighter. Components 0, 0, 1, 0.5 of the four chords give w1 =
            // 0.5 and w2 = 0, hence slope 0, that of the straight side before the point.
            const double w1 = std::fabs(axis(unit[i + 1], k) - axis(unit[i], k));
            const double w2 = std::fabs(axis(unit[i - 1], k) - axis(unit[i - 2], k));
            const double a = axis(unit[i - 1], k), b = axis(unit[i], k);
            // Both weights are 0 when neither side bends on this axis, as at a corner between
            // straight runs; the mean then avoids 0 / 0.
            t[k] = w1 + w2 == 0 ? (a + b) / 2 : (w1 * a + w2 * b) / (w1 + w2);
        }
        slope[i] = {t[0], t[1], t[2]};
    }
    std::vector<DgnPoint> out;
    out.reserve(CurvePointCount(n));
    for (size_t i = 2; i + 4 <= n; ++i) {
        out.push_back(p[i]);
        const double h = length[i];
        double b[3], c[3], d[3], start[3];
        for (int k = 0; k < 3; ++k) {
            const double delta = axis(p[i + 1], k) - axis(p[i], k);
            const double ti = axis(slope[i], k), tn = axis(slope[i + 1], k);
            start[k] = axis(p[i], k);
            b[k] = ti;
            // Chosen so that the cubic in s starts at p[i] with slope ti and at s = h reaches p[i
            // + 1] with slope tn; neighbouring intervals share a slope and so meet smoothly.
            c[k] = (3 * delta / h - 2 * ti - tn) / h;
            d[k] = (ti + tn - 2 * delta / h) / (h * h);
        }
        // Four points inside the interval, a fifth of it apart, so that
        // none repeats the next interval's start.
        for (int j = 1; j <= 4; ++j) {
            const double s = h * j / 5.0;
            double q[3];
            for (int k = 0; k < 3; ++k) q[k] = start[k] + b[k] * s + c[k] * s * s + d[k] * s * s * s;
            out.push_back({q[0], q[1], q[2]});
        }
    }
    out.push_back(p[n - 3]);
    return out;
}

bool DgnImporter::ConvertCurve(const DgnElement& e) { return ConvertPoints(e, CurvePoints(e.points), false); }

std::vector<DgnPoint> DgnImporter::ArcPoints(const DgnElement& e) const {
    std::vector<DgnPoint> out;
    // More than one turn is cut to one, either way. A sweep of 0 does not mean an empty arc: it
    // falls through to the whole ellipse below, as an ellipse element does.
    const double sweep = e.kind == DgnKindArc ? std::clamp(e.sweepAngle, -TwoPi, TwoPi) : 0.0;
    const double start = e.kind == DgnKindArc ? e.startAngle : 0.0;
    // A partial arc in k points; a whole ellipse in `segments` and a
    // closing point.
    const int32_t k = ArcPointCount(e);
    if (sweep != 0) {
        for (int32_t j = 0; j < k; ++j) {
            // Dividing by k - 1 puts the last point on the arc's end: with k = 5 and a half turn,
            // the steps are an eighth of a turn, from start to start + sweep. This needs a k of at
            // least 2.
            const double t = start + j * sweep / (k - 1);
            out.push_back(Rotated(e.primaryAxis * std::cos(t), e.secondaryAxis * std::sin(t), e.rotation, e.origin));
        }
        return out;
    }
    const int32_t segments = k - 1;
    for (int32_t j = 0; j <= segments; ++j) {
        // The closing point takes the start angle itself rather than start plus TwoPi, so rounding
        // cannot leave it beside the first point.
        const double t = start + (j == segments ? 0 : j * TwoPi / segments);
        out.push_back(Rotated(e.primaryAxis * std::cos(t), e.secondaryAxis * std::sin(t), e.rotation, e.origin));
    }
    return out;
}

bool DgnImporter::ConvertArc(const DgnElement& e) {
    if (collectList) {
        const std::vector<DgnPoint> points = ArcPoints(e);
        collectList->insert(collectList->end(), points.begin(), points.end());
        return true;
    }
    Layer* layer = LayerForLevel(e.level);
    if (!layer) return true;
    const uint32_t colour = ColourForIndex(e.colourIndex);
    const bool fill = e.kind == DgnKindEllipse && !e.hole;
    if (settings.usePrimitives) {
        auto arc = std::make_unique<EntityArc>();
        arc->colour = int32_t(colour);
        PlaceMatrix(DgnPlacement(e.rotation, e.origin), arc->matrix);
        arc->startAngle = float(e.kind == DgnKindArc ? e.startAngle : 0.0);
        arc->sweepAngle = float(e.kind == DgnKindArc ? e.sweepAngle : 0.0);
        arc->primaryRadius = float(e.primaryAxis);
        arc->secondaryRadius = float(e.secondaryAxis);
        arc->lineStyle = LineStyleCode(e.lineStyle);
        arc->filled = fill;
        PrimitiveArgs args{layer, EntityTypeArc, arc.get()};
        Send(HostCbAddPrimitive, &args);
        return true;
    }
    const std::vector<DgnPoint> points = ArcPoints(e);
    const int32_t base = SendVertices(layer, points, false);
    SendEdges(layer, base, int32_t(points.size()), false, colour, LineStyleCode(e.lineStyle));
    // The last point repeats the first, so the ring has one corner fewer than there are points: 33
    // points make a ring of 32.
    if (fill) FillRing(layer, base, int32_t(points.size()) - 1, colour);
    return true;
}

// Gathers poles, weights and knots from the components, builds the full knot vector and lets
// OCSpline sample it. An empty result means that the parts did not fit together or the spline
// failed.
std::vector<DgnPoint> DgnImporter::BSplinePoints(const DgnElement& e) const {
    const DgnElement* poles = nullptr;
    const DgnElement* weights = nullptr;
    const DgnElement* knots = nullptr;
    for (size_t i = 0; i < e.components.size(); ++i) {
        const DgnElement& c = *e.components[i];
        if (c.kind == DgnKindBSplinePole && !poles) {
            poles = &c;
            if (i + 1 < e.components.size() && e.components[i + 1]->kind == DgnKindBSplineWeights)
                weights = e.components[i + 1].get();
        } else if (c.kind == DgnKindBSplineKnot && !knots) {
            knots = &c;
        }
    }
    // The counts of the header and its components must agree, and make a
    // knot vector of poles + order values; otherwise there is no curve.
    const int32_t k = e.order;
    if (!poles) return {};
    const int32_t n = int32_t(poles->points.size());
    if (n != e.poleCount || n < k || k < 2) return {};
    std::vector<double> vector(size_t(k), 0.0);
    if (e.knotCount == 0) {
        // Without stored knots the inner ones are spread evenly: 6 poles of order 4 get four
        // zeros, 1/3, 2/3 and four ones, 10 in all.
        for (int32_t i = 1; i <= n - k; ++i) vector.push_back(double(i) / (n - k + 1));
        vector.insert(vector.end(), size_t(k), 1.0);
    } else {
        if (!knots || int32_t(knots->values.size()) != e.knotCount) return {};
        vector.insert(vector.end(), knots->values.begin(), knots->values.end());
        // The stored knots are completed at the ends. With 6 poles of order 4, an open curve must
        // bring 2 knots (4 + 2 + 4 = 10) and a closed one 5 (4 + 5 + 1 = 10); another count is
        // turned away by the size check below.
        vector.insert(vector.end(), e.closed ? 1 : size_t(k), 1.0);
    }
    if (vector.size() != size_t(n + k)) return {};
    std::vector<OCPoint4D> control(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const DgnPoint& p = poles->points[size_t(i)];
        const double w =
            e.rational && weights && int32_t(weights->values.size()) == n ? weights->values[size_t(i)] : 1.0;
        control[size_t(i)] = OCPoint4D(w, p.x, p.y, p.z);
    }
    const int32_t nSeg = (n + k - 1) * counts.minorSegments;
    OCSpline spline(k, n, nSeg, control.data(), vector.data());
    std::vector<DgnPoint> out;
    if (spline.nSegments < 0 || !spline.points) return out;
    for (int32_t i = 0; i <= spline.nSegments; ++i)
        out.push_back({spline.points[i].x, spline.points[i].y, spline.points[i].z});
    return out;
}

bool DgnImporter::ConvertBSplineCurve(const DgnElement& e) {
    const std::vector<DgnPoint> points = BSplinePoints(e);
    if (collectList) {
        collectList->insert(collectList->end(), points.begin(), points.end());
    } else if (Layer* layer = LayerForLevel(e.level)) {
        const uint32_t colour = ColourForIndex(e.colourIndex);
        const int32_t base = SendVertices(layer, points, false);
        SendEdges(layer, base, int32_t(points.size()), false, colour, LineStyleCode(e.lineStyle));
        if (e.closed && !e.hole) FillPolygon(layer, base, points, colour);
        if (!progressSuspended) progressDone += int64_t(e.components.size());
    }
    return true;
}

// The kinds whose points run on into the chain's single outline. A closed B-spline is a loop of
// its own and stays out.
bool DgnImporter::Joins(const DgnElement& c) {
    return c.kind == DgnKindArc || c.kind == DgnKindCurve || c.kind == DgnKindLine || c.kind == DgnKindLineString ||
           (c.kind == DgnKindBSplineCurve && !c.closed);
}

bool DgnImporter::ConvertComplex(const DgnElement& e) {
    std::vector<DgnPoint> list;
    std::vector<DgnPoint>* outer = collectList;
    for (const auto& c : e.components) {
        // A closed B-spline gets null and so draws itself; other components that do not join see
        // the list this element was given.
        collectList = Joins(*c) ? &list : (c->kind == DgnKindBSplineCurve ? nullptr : outer);
        const bool ok = ConvertElement(*c);
        // Put back before ok is looked at: an early return must not leave collectList pointing at
        // the local list, which ends with this call.
        collectList = outer;
        if (!ok) return false;
    }
    if (stopped) return true;
    if (outer) {
        outer->insert(outer->end(), list.begin(), list.end());
        return true;
    }
    if (list.empty()) return true;
    Layer* layer = LayerForLevel(e.level);
    if (!layer) return true;
    const uint32_t colour = ColourForIndex(e.colourIndex);
    const bool shape = e.kind == DgnKindComplexShape;
    const int32_t base = SendVertices(layer, list, false);
    SendEdges(layer, base, int32_t(list.size()), shape, colour, LineStyleCode(e.lineStyle));
    if (shape && !e.hole) FillPolygon(layer, base, list, colour);
    return true;
}

bool DgnImporter::ConvertText(const DgnElement& e) {
    Layer* layer = LayerForLevel(e.level);
    if (!layer) return true;
    AddTextArgs add{layer, e.text.c_str()};
    // The host makes the record and answers its address, so the assignments below write straight
    // into the host's text.
    auto* text = reinterpret_cast<LayerText*>(Send(HostCbAddText, &add));
    if (!text) return true;
    const DgnPoint origin = Place(e.points.empty() ? DgnPoint() : e.points[0]);
    text->x = text->alignX = float(origin.x);
    text->y = text->alignY = float(origin.y);
    text->z = text->alignZ = float(origin.z);
    text->height = float(e.heightMultiplier);
    // The width is relative to the height: a length multiplier of 3 over a height multiplier of 2
    // gives 1.5. A height of 0 gives 1 instead of a division by zero.
    text->widthFactor = e.heightMultiplier != 0 ? float(e.lengthMultiplier / e.heightMultiplier) : 1.0f;
    // The direction of the x axis after the rotation.
    text->rotation = float(std::atan2(e.rotation[0][1], e.rotation[0][0]));
    text->horizontalJustify = 0;
    text->verticalJustify = 1;
    text->italic = 0;
    text->weight = 400;
    const char* face = e.font == 0 ? "TimesNewRoman" : e.font == 2 ? "Courier New" : "Arial";
    // strncpy writes no end mark when the name fills the space it is given, so the last byte is
    // set separately.
    std::strncpy(text->faceName, face, sizeof text->faceName - 1);
    text->faceName[sizeof text->faceName - 1] = '\0';
    text->colour = ColourForIndex(e.colourIndex);
    return true;
}
