// The three-dimensional elements: cones, and surfaces and solids made of
// boundary elements (class 0) and rule elements between them. With "use
// primitives" on, cones, revolutions, projections and ruled surfaces go to
// the host as entities that it tessellates itself; otherwise, and for the
// kinds without a primitive form, they are tessellated here.
#include <algorithm>
#include <cmath>
#include <memory>

#include "dgn_importer.h"
#include "dgn_transform.h"
#include "entity.h"
#include "layer.h"

namespace {

constexpr double TwoPi = 6.283185307179586;

// Any class other than 0 counts as a rule element.
bool IsBoundary(const DgnElement& e) { return e.elementClass == 0; }

DgnPoint Minus(const DgnPoint& a, const DgnPoint& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// p turned by angle about the unit axis through centre.
DgnPoint Turned(const DgnPoint& p, const DgnPoint& axis, const DgnPoint& centre, double angle) {
    // Rodrigues' rotation: the part of v along the axis stays, the rest turns. The axis must have
    // length 1, or the result is scaled as well. With the axis (0, 0, 1) through the origin, (1,
    // 0, 0) turned by a quarter turn becomes (0, 1, 0).
    const DgnPoint v = Minus(p, centre);
    const double c = std::cos(angle), s = std::sin(angle);
    const double dot = axis.x * v.x + axis.y * v.y + axis.z * v.z;
    const DgnPoint cross = {axis.y * v.z - axis.z * v.y, axis.z * v.x - axis.x * v.z, axis.x * v.y - axis.y * v.x};
    return {centre.x + v.x * c + cross.x * s + axis.x * dot * (1 - c),
            centre.y + v.y * c + cross.y * s + axis.y * dot * (1 - c),
            centre.z + v.z * c + cross.z * s + axis.z * dot * (1 - c)};
}

// A triangle without area.
bool Flat(const DgnPoint& a, const DgnPoint& b, const DgnPoint& c) {
    const DgnPoint u = Minus(b, a), v = Minus(c, a);
    const DgnPoint n = {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    const double scale = (u.x * u.x + u.y * u.y + u.z * u.z) * (v.x * v.x + v.y * v.y + v.z * v.z);
    // Compares the squared cross product with the squared edge lengths, so the test is on the sine
    // of the angle at a (about 1e-10) and does not depend on the triangle's size. Written as a
    // negation so that coinciding points (0 > 0) and values that are not numbers count as flat.
    return !(n.x * n.x + n.y * n.y + n.z * n.z > 1e-20 * scale);
}

// Four corners and the closing point, each corner square.
bool IsRectangle(const std::vector<DgnPoint>& p) {
    if (p.size() != 5) return false;
    for (size_t i = 0; i < 3; ++i) {
        // The edges from corner i to the corner before and the corner after it; for corner 0 the
        // one before is (0 + 3) % 4 = 3. In a plane, three right angles imply the fourth.
        DgnPoint u = Minus(p[(i + 3) % 4], p[i]), v = Minus(p[i + 1], p[i]);
        const double lu = std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z);
        const double lv = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        if (!(lu > 0) || !(lv > 0)) return false;
        // The cosine of the corner's angle: 0.001 allows about 0.06 degrees off square. The
        // lengths were checked above, so nothing is divided by zero.
        if (std::fabs((u.x * v.x + u.y * v.y + u.z * v.z) / (lu * lv)) > 0.001) return false;
    }
    return true;
}

// Makes a new entity with the points narrowed to float. The caller owns it until it is added to a
// solid's boundary list.
EntityProfil* ProfilOf(const std::vector<DgnPoint>& points) {
    auto* profil = new EntityProfil(int(points.size()));
    for (int i = 0; i < profil->nPoints; ++i) {
        profil->points[i][0] = float(points[size_t(i)].x);
        profil->points[i][1] = float(points[size_t(i)].y);
        profil->points[i][2] = float(points[size_t(i)].z);
    }
    return profil;
}

// Fills in the shape of an arc or ellipse. An ellipse goes out with start and sweep 0, so a zero
// sweep stands for the full turn here, as it does in SweepProfile. The placement is the element's
// own; an outer placement belongs in the matrix of the solid that holds the arc.
void SetArc(EntityArc* arc, const DgnElement& e, const OCMatrice& placement) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) arc->matrix[r * 4 + c] = float(placement.m[r][c]);
    const bool isArc = e.kind == DgnKindArc;
    arc->startAngle = float(isArc ? e.startAngle : 0.0);
    arc->sweepAngle = float(isArc ? e.sweepAngle : 0.0);
    arc->primaryRadius = float(e.primaryAxis);
    arc->secondaryRadius = float(e.secondaryAxis);
}

}  // namespace

// Applies m first and then the outer placement, which counts only while nesting is not 0. The
// result is written row by row with the translation in the last row, unlike the instance matrix of
// a shared cell, which is sent transposed.
void DgnImporter::PlaceMatrix(const OCMatrice& m, float out[16]) const {
    const OCMatrice placed = nesting ? m * transform : m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out[r * 4 + c] = float(placed.m[r][c]);
}

// Takes ownership: the entity is deleted on return, whether it was sent or there was no layer for
// it. Callers must finish filling it in before the call and not touch it afterwards.
void DgnImporter::SendPrimitive(Layer* layer, Entity* entity) {
    std::unique_ptr<Entity> owned(entity);
    if (!layer) return;
    PrimitiveArgs args{layer, entity->type, entity};
    Send(HostCbAddPrimitive, &args);
}

void DgnImporter::SendEdgePairs(Layer* layer, const std::vector<int32_t>& ends, uint32_t colour, int32_t style) {
    // The list holds two vertex indices for each edge, so {7, 8, 8, 9} gives the edges 7-8 and
    // 8-9. An odd index at the end would be dropped.
    const size_t count = ends.size() / 2;
    if (count == 0) return;
    std::unique_ptr<MeshEdge[]> edges(new MeshEdge[count]());
    for (size_t i = 0; i < count; ++i) {
        edges[i].vertexA = uint32_t(ends[2 * i]);
        edges[i].vertexB = uint32_t(ends[2 * i + 1]);
        edges[i].colour = colour;
        edges[i].lineStyle = uint16_t(style);
    }
    EdgeArrayArgs args{layer, int32_t(count), edges.get()};
    Send(HostCbAddEdges, &args);
}

void DgnImporter::SendPolyline(Layer* layer, const std::vector<DgnPoint>& points, uint32_t colour, int32_t style) {
    // Edges name their vertices by index in the layer, so the vertices go first and base is the
    // index of the first of them.
    const int32_t base = SendVertices(layer, points, false);
    SendEdges(layer, base, int32_t(points.size()), false, colour, style);
}

// Draws a cone or cylinder either as one host primitive or as up to two rings of points joined by
// edges and triangles. A radius of exactly 0 turns that end into an apex. An element without two
// centres draws nothing and still returns true, so the import goes on.
bool DgnImporter::ConvertCone(const DgnElement& e) {
    Layer* layer = LayerForLevel(e.level);
    if (!layer || e.points.size() != 2) return true;
    const uint32_t colour = ColourForIndex(e.colourIndex);
    const int32_t style = LineStyleCode(e.lineStyle);
    const double r1 = e.radius1, r2 = e.radius2;
    const DgnPoint& c1 = e.points[0];
    const DgnPoint& c2 = e.points[1];
    int32_t n = 0, minor = 0;
    // Radii may be negative, so the size that picks the segment class comes from their absolute
    // values.
    counts.ForSize(2 * std::max(std::fabs(r1), std::fabs(r2)), &n, &minor);
    if (settings.usePrimitives) {
        auto* cone = new EntityCone();
        cone->colour = int32_t(colour);
        // The element's rotation goes in without an origin, because the two centres carry the
        // position.
        PlaceMatrix(DgnPlacement(e.rotation, DgnPoint()), cone->matrix);
        cone->radius1 = float(r1);
        cone->radius2 = float(r2);
        const float centres[2][3] = {{float(c1.x), float(c1.y), float(c1.z)}, {float(c2.x), float(c2.y), float(c2.z)}};
        std::copy(centres[0], centres[0] + 3, cone->centre1);
        std::copy(centres[1], centres[1] + 3, cone->centre2);
        cone->lineStyle = style;
        cone->filled = true;
        cone->capped = !e.hole;
        SendPrimitive(layer, cone);
        return true;
    }
    // Apexes first, then each ring of n points and its closing point.
    std::vector<DgnPoint> points;
    const bool ring1 = r1 != 0, ring2 = r2 != 0;
    if (!ring1) points.push_back(c1);
    if (!ring2) points.push_back(c2);
    const size_t firstRing = points.size();
    for (int which = 0; which < 2; ++which) {
        const double r = which == 0 ? r1 : r2;
        if (r == 0) continue;
        const DgnPoint& centre = which == 0 ? c1 : c2;
        for (int32_t j = 0; j <= n; ++j) {
            // The closing point takes angle 0 rather than a full turn, so that it equals the first
            // point exactly and leaves no gap from rounding. With n = 20 a ring has 21 points, 18
            // degrees apart.
            const double t = j == n ? 0.0 : j * TwoPi / n;
            const double x = r * std::cos(t), y = r * std::sin(t);
            // Rows 0 and 1 of the rotation are the directions of the ring's own x and y axes, so
            // the ring lies in their plane around its centre.
            points.push_back({x * e.rotation[0][0] + y * e.rotation[1][0] + centre.x,
                              x * e.rotation[0][1] + y * e.rotation[1][1] + centre.y,
                              x * e.rotation[0][2] + y * e.rotation[1][2] + centre.z});
        }
    }
    const int32_t base = SendVertices(layer, points, false);
    // Where the parts start: with base 100 and n = 20, two rings start at 100 and 121; with one
    // apex, the apex is 100 and the ring starts at 101. These indices depend on the order in which
    // the points were pushed above.
    const int32_t a = base + int32_t(firstRing);         // the first ring
    const int32_t b = a + (ring1 && ring2 ? n + 1 : 0);  // the second
    const int32_t apex = base;
    std::vector<int32_t> ends, corners;
    auto along = [&](int32_t ring) {
        for (int32_t j = 0; j < n; ++j) ends.insert(ends.end(), {ring + j, ring + j + 1});
    };
    // Both ends round: two outlines and n side lines, then, unless the element is a hole, the caps
    // and two triangles for each side strip. A hole keeps its edges and gets no triangles.
    if (ring1 && ring2) {
        along(a);
        for (int32_t j = 0; j < n; ++j) ends.insert(ends.end(), {a + j, b + j});
        along(b);
        if (!e.hole) {
            RingCorners(a, n, &corners);
            for (int32_t j = 0; j < n; ++j)
                corners.insert(corners.end(), {a + j, a + j + 1, b + j + 1, a + j, b + j + 1, b + j});
            RingCorners(b, n, &corners);
        }
    } else if (ring1) {
        along(a);
        for (int32_t j = 0; j < n; ++j) ends.insert(ends.end(), {a + j, apex});
        if (!e.hole) {
            RingCorners(a, n, &corners);
            for (int32_t j = 0; j < n; ++j) corners.insert(corners.end(), {a + j, a + j + 1, apex});
        }
    } else if (ring2) {
        for (int32_t j = 0; j < n; ++j) ends.insert(ends.end(), {apex, a + j});
        along(a);
        if (!e.hole) {
            // The corners run the other way round than for an apex at the second end. Both orders
            // are what the two-ring strip leaves when one of its rings shrinks to a point, so the
            // sides face alike in all three cases.
            for (int32_t j = 0; j < n; ++j) corners.insert(corners.end(), {apex, a + j + 1, a + j});
            RingCorners(a, n, &corners);
        }
    } else {
        // Both radii are 0: what remains is the line between the centres, and corners stays empty.
        ends = {base, base + 1};
    }
    SendEdgePairs(layer, ends, colour, style);
    SendTriangles(layer, corners, colour);
    return true;
}

// Returns the points of a boundary or rule by running the ordinary conversion with collectList
// pointing to a local list. The former pointer is put back afterwards, so that a collection
// already under way goes on with its own list. Kinds not named here give an empty list.
std::vector<DgnPoint> DgnImporter::Collect(const DgnElement& e) {
    std::vector<DgnPoint> points;
    switch (e.kind) {
    case DgnKindPointString: return e.points;
    case DgnKindLine:
    case DgnKindLineString:
    case DgnKindShape:
    case DgnKindCurve:
    case DgnKindArc:
    case DgnKindEllipse:
    case DgnKindBSplineCurve:
    case DgnKindComplexChain:
    case DgnKindComplexShape: {
        std::vector<DgnPoint>* outer = collectList;
        collectList = &points;
        ConvertElement(e);
        collectList = outer;
        return points;
    }
    default: return points;  // nothing of a boundary or rule
    }
}

// Chooses between host primitives and tessellation by surface type. What no primitive branch takes
// falls through to the switch: type 2, a solid of type 4, and a revolution whose boundary is not a
// single arc or ellipse, since ProfileEntity makes entities of those two kinds only.
bool DgnImporter::ConvertSurface(const DgnElement& e) {
    const bool solid = e.kind == DgnKindSolid;
    if (settings.usePrimitives) {
        const DgnElement* first = e.components.empty() ? nullptr : e.components[0].get();
        if (e.surfaceType == 8 && e.boundaryCount == 1 && first && IsBoundary(*first) &&
            (first->kind == DgnKindArc || first->kind == DgnKindEllipse))
            return SendRevolutionPrimitive(e, false);
        if (e.surfaceType == 0) return SendProjectionPrimitive(e);
        if (!solid && e.surfaceType == 4) return SendRevolutionPrimitive(e, true);
    }
    switch (e.surfaceType) {
    case 0:
    case 2:
    case 4: return TessellateProjection(e);
    case 8: return TessellateRevolution(e);
    default: return true;  // the other kinds draw nothing
    }
}

// Draws the bands between successive boundaries. With boundaryCount 1 and the list B0 R B1 R B2,
// it draws the rules as lines, fills the bands B0-B1 and B1-B2, and finishes with the outline of
// B2. A solid also gets its first and last boundary filled.
bool DgnImporter::TessellateProjection(const DgnElement& e) {
    Layer* layer = LayerForLevel(e.level);
    if (!layer) return true;
    const uint32_t colour = ColourForIndex(e.colourIndex);
    const int32_t style = LineStyleCode(e.lineStyle);
    const bool solid = e.kind == DgnKindSolid;
    const auto& list = e.components;
    size_t at = 0;
    // The next boundary: boundaryCount boundary elements; the rules met on
    // the way are drawn as they come.
    auto takeBoundary = [&](std::vector<DgnPoint>* into) {
        // The position is shared between calls, so each call goes on where the last one stopped. A
        // result of 0 means that no boundary is left (or boundaryCount is not positive), and that
        // ends the loop over the pieces.
        int32_t taken = 0;
        while (at < list.size() && taken < e.boundaryCount) {
            const DgnElement& c = *list[at++];
            const std::vector<DgnPoint> points = Collect(c);
            if (IsBoundary(c)) {
                into->insert(into->end(), points.begin(), points.end());
                ++taken;
            } else {
                SendPolyline(layer, points, colour, style);
            }
        }
        return taken;
    };
    std::vector<DgnPoint> first, second;
    takeBoundary(&first);
    for (bool firstPiece = true;; firstPiece = false) {
        second.clear();
        if (takeBoundary(&second) == 0) break;
        // Both boundaries go out as one batch, so that point i of the first is base + i and point
        // i of the second is base + first.size() + i. The index sums below rely on this.
        std::vector<DgnPoint> both = first;
        both.insert(both.end(), second.begin(), second.end());
        const int32_t base = SendVertices(layer, both, false);
        SendEdges(layer, base, int32_t(first.size()), false, colour, style);
        // Only the first piece has a face at its start; between pieces a cap would be a wall
        // inside the solid.
        if (solid && firstPiece) FillPolygon(layer, base, first, colour);
        if (first.size() == second.size()) {
            // Boundaries point for point: the band is filled quad by quad,
            // so that a closed boundary gives the sides of its prism rather
            // than a fan across it.
            std::vector<int32_t> corners;
            const int32_t n = int32_t(first.size());
            for (int32_t i = 0; i + 1 < n; ++i) {
                const int32_t p = base + i, q = base + n + i;
                // Boundaries made of separate lines repeat each shared corner, so the strip
                // between the two copies has no width. Four lines give 8 points and 7 strips, 3 of
                // them without area, and those are left out here.
                if (!Flat(first[size_t(i)], first[size_t(i) + 1], second[size_t(i) + 1]))
                    corners.insert(corners.end(), {p, p + 1, q + 1});
                if (!Flat(first[size_t(i)], second[size_t(i) + 1], second[size_t(i)]))
                    corners.insert(corners.end(), {p, q + 1, q});
            }
            SendTriangles(layer, corners, colour);
            // The end of this piece starts the next one. The old boundary left in second is
            // cleared at the top of the loop.
            first.swap(second);
            continue;
        }
        // The band: the first boundary forward, the second backward, each
        // node the vertex just sent for it.
        std::vector<int32_t> ids;
        std::vector<DgnPoint> band;
        for (size_t i = 0; i < first.size(); ++i) {
            ids.push_back(base + int32_t(i));
            band.push_back(first[i]);
        }
        // Walking the second boundary backward makes the two a single closed outline. With 3 and 2
        // points the order is base + 0, 1, 2, 4, 3; taken forward, the outline would cross itself.
        for (size_t j = second.size(); j-- > 0;) {
            ids.push_back(base + int32_t(first.size() + j));
            band.push_back(second[j]);
        }
        FillPolygon(layer, ids, band, colour);
        first.swap(second);
    }
    // After the loop, first holds the last boundary, whose outline no piece has drawn, as each
    // piece draws only its starting one.
    const int32_t base = SendVertices(layer, first, false);
    SendEdges(layer, base, int32_t(first.size()), false, colour, style);
    if (solid) FillPolygon(layer, base, first, colour);
    return true;
}

// Sweeps each profile about the axis of its first rule. With boundaryCount 1 and the list B0 R R
// B1 R R B2, the first piece sweeps B0 and stops at the third rule with B1 as the next profile;
// the second sweeps B1, and B2 is left for the closing outline.
bool DgnImporter::TessellateRevolution(const DgnElement& e) {
    Layer* layer = LayerForLevel(e.level);
    if (!layer) return true;
    const uint32_t colour = ColourForIndex(e.colourIndex);
    const int32_t style = LineStyleCode(e.lineStyle);
    const bool solid = e.kind == DgnKindSolid;
    const auto& list = e.components;
    std::vector<DgnPoint> profile, next;
    int32_t taken = 0;
    size_t at = 0;
    for (bool firstPiece = true; at < list.size(); firstPiece = false) {
        // A piece: its profile's boundaries, its rules (the first sweeps the
        // profile), then the boundaries that end it, the next profile.
        next.clear();
        int32_t ending = 0;
        bool ruleSeen = false;
        // Both breaks need something this piece has already consumed, a rule or an ending
        // boundary, so each piece moves the position forward and the outer loop ends.
        while (at < list.size()) {
            const DgnElement& c = *list[at];
            if (IsBoundary(c)) {
                if (ruleSeen && ending >= e.boundaryCount) break;
                const std::vector<DgnPoint> points = Collect(c);
                if (firstPiece && !ruleSeen && taken < e.boundaryCount) {
                    profile.insert(profile.end(), points.begin(), points.end());
                    ++taken;
                } else {
                    next.insert(next.end(), points.begin(), points.end());
                    ++ending;
                }
            } else {
                // A rule after the ending boundaries starts the next piece.
                if (ending > 0) break;
                SendPolyline(layer, Collect(c), colour, style);
                // Further rules of the piece are drawn as lines but not swept, or the same surface
                // would be sent several times.
                if (!ruleSeen && !profile.empty()) SweepProfile(e, c, profile, solid && firstPiece);
                ruleSeen = true;
            }
            ++at;
        }
        // Without ending boundaries the profile stays as it is, and the closing outline below is
        // drawn from it.
        if (!next.empty()) profile.swap(next);
    }
    const int32_t base = SendVertices(layer, profile, false);
    SendEdges(layer, base, int32_t(profile.size()), false, colour, style);
    if (solid) FillPolygon(layer, base, profile, colour);
    return true;
}

// Places turned copies of the profile along the rule and joins neighbouring copies with triangles.
// A rule that is neither an arc nor an ellipse sweeps nothing.
void DgnImporter::SweepProfile(const DgnElement& e, const DgnElement& rule, const std::vector<DgnPoint>& profile,
                               bool startCap) {
    if (rule.kind != DgnKindArc && rule.kind != DgnKindEllipse) return;
    Layer* layer = LayerForLevel(e.level);
    if (!layer) return;
    const uint32_t colour = ColourForIndex(e.colourIndex);
    int32_t segments = 0, minor = 0;
    counts.ForSize(2 * std::max(std::fabs(rule.primaryAxis), std::fabs(rule.secondaryAxis)), &segments, &minor);
    // The copies' angles, from the profile where it stands: a partial arc
    // in k steps, a full turn in `segments` and a closing copy.
    std::vector<double> angles;
    // An ellipse, or an arc with sweep 0, is a full turn. The clamp keeps a larger sweep from
    // covering the same surface twice.
    const double sweep = rule.kind == DgnKindArc ? std::clamp(rule.sweepAngle, -TwoPi, TwoPi) : 0.0;
    if (sweep != 0) {
        // A sweep of 100 degrees at 20 segments gives 5.55, cut to 5, plus 1: six copies 20
        // degrees apart. The minor count is at least 3, so k - 1 is never 0 in the division below.
        const int32_t k = std::max(int32_t(std::fabs(segments * sweep / TwoPi)) + 1, minor);
        for (int32_t j = 0; j < k; ++j) angles.push_back(j * sweep / (k - 1));
    } else {
        for (int32_t j = 0; j < segments; ++j) angles.push_back(j * TwoPi / segments);
        // The closing copy uses angle 0 rather than a full turn, so that it falls exactly on the
        // first: 20 segments give 21 copies.
        angles.push_back(0.0);
    }
    // The axis is the rule's own z axis, through its centre.
    DgnPoint axis = {rule.rotation[2][0], rule.rotation[2][1], rule.rotation[2][2]};
    const double length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    // A rule whose matrix gives no axis direction cannot be swept around. The test also catches a
    // length that is not a number.
    if (!(length > 0)) return;
    axis = {axis.x / length, axis.y / length, axis.z / length};
    const size_t m = profile.size();
    std::vector<DgnPoint> copies;
    copies.reserve(angles.size() * m);
    for (double angle : angles)
        for (const DgnPoint& p : profile) copies.push_back(Turned(p, axis, rule.origin, angle));
    const int32_t base = SendVertices(layer, copies, false);
    // Only the profile's starting position is outlined. Its end is outlined by the next piece or
    // by the last lines of TessellateRevolution.
    SendEdges(layer, base, int32_t(m), false, colour, LineStyleCode(e.lineStyle));
    if (startCap) FillPolygon(layer, base, profile, colour);
    std::vector<int32_t> corners;
    const int32_t mm = int32_t(m);
    for (int32_t j = 0; j + 1 < int32_t(angles.size()); ++j)
        for (int32_t i = 0; i + 1 < mm; ++i) {
            // Copy j holds its points from base + j * mm on. With 2 points a copy, j = 1 and i = 0
            // give p = base + 2 and q = base + 4, and the triangles 2-3-5 and 2-5-4 counted from
            // base.
            const int32_t p = base + j * mm + i, q = base + (j + 1) * mm + i;
            corners.insert(corners.end(), {p, p + 1, q + 1, p, q + 1, q});
        }
    SendTriangles(layer, corners, colour);
}

// Returns a new entity that the caller owns, or null when the boundary is neither an arc nor an
// ellipse. Only an ellipse that is not a hole is filled, an arc being open.
Entity* DgnImporter::ProfileEntity(const DgnElement& boundary, uint32_t colour) const {
    if (boundary.kind != DgnKindArc && boundary.kind != DgnKindEllipse) return nullptr;
    auto* arc = new EntityArc();
    arc->colour = int32_t(colour);
    SetArc(arc, boundary, DgnPlacement(boundary.rotation, boundary.origin));
    arc->filled = boundary.kind == DgnKindEllipse && !boundary.hole;
    return arc;
}

// Sends one solid for each piece, as a ruled surface or a revolution. The last boundary of a piece
// is carried into the next as its starting one. For B0 R B1 R B2, the first solid gets B0 and B1,
// the second B1 and B2.
bool DgnImporter::SendRevolutionPrimitive(const DgnElement& e, bool ruled) {
    Layer* layer = LayerForLevel(e.level);
    if (!layer) return true;
    const uint32_t colour = ColourForIndex(e.colourIndex);
    const auto& list = e.components;
    const DgnElement* carried = nullptr;
    size_t at = 0;
    for (bool firstPiece = true; at < list.size(); firstPiece = false) {
        auto* solid = new EntitySolid();
        solid->colour = int32_t(colour);
        solid->solidKind = ruled ? 1 : 0;
        // The boundaries keep their own coordinates, so the solid's matrix is the identity
        // followed by any outer placement.
        PlaceMatrix(OCMatrice(), solid->matrix);
        solid->filled = true;
        solid->startCap = !ruled && firstPiece;
        // Boundaries before the rules move up, the last two being the
        // piece's; a boundary after the rules ends the piece, and is its
        // second boundary when only one came before.
        const DgnElement* first = nullptr;
        const DgnElement* second = carried;
        bool ruleSeen = false;
        while (at < list.size()) {
            const DgnElement& c = *list[at];
            if (IsBoundary(c)) {
                if (ruleSeen) {
                    // With one boundary before the rules, this one completes the pair and is
                    // consumed. With two it belongs to the next piece, so the position stays on
                    // it.
                    if (!first) {
                        first = second;
                        second = &c;
                        ++at;
                    }
                    break;
                }
                first = second;
                second = &c;
            } else if (ruled) {
                solid->boundaryC.AddTail(ProfilOf(Collect(c)));
                ruleSeen = true;
            } else {
                ruleSeen = true;
                if (c.kind == DgnKindArc) {
                    auto* arc = new EntityArc();
                    arc->colour = int32_t(ColourForIndex(c.colourIndex));
                    SetArc(arc, c, DgnPlacement(c.rotation, c.origin));
                    solid->boundaryC.AddTail(arc);
                    // The first arc sets the axis point and the sweep; later arcs are only added
                    // to the rules. The sweep's matrix leaves out the origin, which axisPoint
                    // already holds.
                    if (!solid->sweep) {
                        solid->axisPoint[0] = float(c.origin.x);
                        solid->axisPoint[1] = float(c.origin.y);
                        solid->axisPoint[2] = float(c.origin.z);
                        solid->sweep = new EntityArc();
                        SetArc(solid->sweep, c, DgnPlacement(c.rotation, DgnPoint()));
                    }
                }
            }
            ++at;
        }
        // A ruled surface's boundary of lines or other points is the
        // profile through them; a revolution turns arcs and ellipses only.
        auto profile = [&](const DgnElement& boundary) -> Entity* {
            if (ruled && boundary.kind != DgnKindArc && boundary.kind != DgnKindEllipse) {
                const std::vector<DgnPoint> points = Collect(boundary);
                return points.empty() ? nullptr : ProfilOf(points);
            }
            return ProfileEntity(boundary, colour);
        };
        // A boundary that yields no entity is left out of its list, so a null never gets into the
        // solid.
        if (first)
            if (Entity* start = profile(*first)) solid->boundaryA.AddTail(start);
        if (second)
            if (Entity* end = profile(*second)) solid->boundaryB.AddTail(end);
        solid->endCap = !ruled && at + 1 >= list.size();
        carried = second;
        SendPrimitive(layer, solid);
    }
    return true;
}

// Sends one box or solid for each piece between two boundaries. When a piece has no second
// boundary, one is made by moving the first along a rule. Each piece's second boundary then
// becomes the first of the next.
bool DgnImporter::SendProjectionPrimitive(const DgnElement& e) {
    Layer* layer = LayerForLevel(e.level);
    if (!layer) return true;
    const uint32_t colour = ColourForIndex(e.colourIndex);
    const bool isSolid = e.kind == DgnKindSolid;
    const auto& list = e.components;
    std::vector<DgnPoint> first, second;
    size_t at = 0;
    int32_t taken = 0;
    for (bool firstPiece = true; at < list.size(); firstPiece = false) {
        second.clear();
        std::vector<std::vector<DgnPoint>> rules;
        bool ruleSeen = false;
        while (at < list.size()) {
            const DgnElement& c = *list[at];
            if (IsBoundary(c)) {
                if (ruleSeen) {
                    // The boundary after the rules ends the piece; when the
                    // piece has no second boundary yet, it is that: its
                    // boundaryCount elements (a boundary of lines is one
                    // element a side).
                    if (second.empty())
                        for (int32_t n = 0; n < e.boundaryCount && at < list.size() && IsBoundary(*list[at]); ++n) {
                            const std::vector<DgnPoint> points = Collect(*list[at++]);
                            second.insert(second.end(), points.begin(), points.end());
                        }
                    // The position is not advanced here: either the loop above has already passed
                    // the boundary's elements, or this one starts the next piece.
                    break;
                }
                const std::vector<DgnPoint> points = Collect(c);
                // The first boundaryCount boundary elements of the first piece form the starting
                // boundary. Later pieces have theirs from the swap, so what they read goes to
                // second.
                auto& into = firstPiece && taken < e.boundaryCount ? first : second;
                if (&into == &first) ++taken;
                into.insert(into.end(), points.begin(), points.end());
            } else {
                rules.push_back(Collect(c));
                ruleSeen = true;
            }
            ++at;
        }
        const bool startCap = isSolid && firstPiece;
        const bool endCap = isSolid && at + 1 >= list.size();
        if (second.empty() && !rules.empty() && rules[0].size() >= 2 && !first.empty()) {
            // No second boundary: the first moved along the first rule, from
            // its end nearer to the boundary to its other end.
            const DgnPoint& a = rules[0].front();
            const DgnPoint& b = rules[0].back();
            // The squared distance from q to the closest point of the boundary; the square is
            // enough for comparing the two ends.
            auto nearest = [&](const DgnPoint& q) {
                double best = INFINITY;
                for (const DgnPoint& p : first) {
                    const DgnPoint d = Minus(p, q);
                    best = std::min(best, d.x * d.x + d.y * d.y + d.z * d.z);
                }
                return best;
            };
            // A rule may be stored in either direction. For a rule from (0, 0, 10) to (0, 0, 0)
            // and a boundary with a corner at the origin, the distances are 100 and 0, so the move
            // is (0, 0, 10), away from the boundary. A tie keeps the stored direction.
            const bool fromB = nearest(b) < nearest(a);
            const DgnPoint move = fromB ? Minus(a, b) : Minus(b, a);
            for (const DgnPoint& p : first) second.push_back({p.x + move.x, p.y + move.y, p.z + move.z});
        }
        if (second.empty()) {
            // Nothing to project the boundary along: it has no volume, and
            // is drawn as the outline it is.
            SendPolyline(layer, first, colour, LineStyleCode(e.lineStyle));
        } else if (IsRectangle(first) && IsRectangle(second)) {
            auto* cube = new EntityCube();
            cube->colour = int32_t(colour);
            // The three edges that leave corner 0: to its two neighbours and to the matching
            // corner of the second boundary. They become the matrix rows at full length, so the
            // matrix carries the size of the box as well as its position. IsRectangle has made
            // sure that index 3 exists.
            const DgnPoint u = Minus(first[1], first[0]), v = Minus(first[3], first[0]), w = Minus(second[0], first[0]);
            const double rows[3][3] = {{u.x, u.y, u.z}, {v.x, v.y, v.z}, {w.x, w.y, w.z}};
            PlaceMatrix(DgnPlacement(rows, first[0]), cube->matrix);
            cube->filled = true;
            cube->startCap = startCap;
            cube->endCap = endCap;
            SendPrimitive(layer, cube);
        } else {
            auto* solid = new EntitySolid();
            solid->colour = int32_t(colour);
            solid->solidKind = 1;
            PlaceMatrix(OCMatrice(), solid->matrix);
            solid->filled = true;
            solid->startCap = startCap;
            solid->endCap = endCap;
            solid->boundaryA.AddTail(ProfilOf(first));
            solid->boundaryB.AddTail(ProfilOf(second));
            for (const auto& rule : rules) solid->boundaryC.AddTail(ProfilOf(rule));
            SendPrimitive(layer, solid);
        }
        // The end of this piece is the start of the next, including an end made by moving the
        // first boundary.
        first.swap(second);
    }
    return true;
}
