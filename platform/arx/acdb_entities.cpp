/*
 * Turns stored entity geometry into graphics primitives and works out bounding boxes for it.
 * Drawing picks outlines or filled faces by the draw's regen type where the two differ, while
 * measuring gathers points into a box that stays empty when there is nothing to measure. Block
 * references make both recursive, since a block's entities may be references again. That recursion
 * shares a stack of entered blocks, which stops cycles and runaway depth, and a table of measured
 * block boxes kept on the database. A block must be entered through BlockEntry before its entities
 * are walked.
 */
#include "acdb_entities.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr double TwoPi = 6.283185307179586;

// The standard display regen asks for outlines; under other regen types the callers send filled
// faces instead.
bool Wire(AcGiWorldDraw* draw) { return draw->regenType() == kAcGiStandardDisplay; }

// Segments for a sweep of a curve of the given radius, so that no chord
// strays further than the draw's deviation: 4 to 512.
uint32_t SegmentsFor(AcGiWorldDraw* draw, const AcGePoint3d& at, double radius, double sweep) {
    // The allowed deviation is asked for at the curve's own position, as it may differ from place
    // to place in a view.
    double deviation = draw->deviation(kAcGiMaxDevForCircle, at);
    double step = TwoPi / 16.0;
    // A chord spanning the angle s strays radius * (1 - cos(s / 2)) from its arc, solved here for
    // s. Radius 10 and deviation 0.1 give acos(0.99) = 0.1415, a step of 0.283 and so 23 segments
    // for a full turn. Without a usable deviation the step stays at a sixteenth of a turn.
    if (deviation > 0.0 && radius > 0.0 && deviation < radius) step = 2.0 * std::acos(1.0 - deviation / radius);
    double n = std::ceil(std::fabs(sweep) / step);
    // Negated so that a NaN, which fails every comparison, also ends up as 4. An infinite count
    // from a step of zero is caught by the upper limit, before the cast to an integer.
    if (!(n >= 4.0)) n = 4.0;
    return uint32_t(std::min(n, 512.0));
}

AcGePoint3d Lift(const AcGeMatrix3d& plane, double x, double y, double z) {
    AcGePoint3d p(x, y, z);
    return p.transformBy(plane);
}

AcGeVector3d PlaneX(const AcGeVector3d& normal) {
    // Binding the reference to a member keeps the temporary matrix alive until the function
    // returns. Its first column is the plane's x axis in world coordinates, the direction from
    // which arc and text angles are measured.
    const auto& e = AcGeMatrix3d::planeToWorld(normal).entry;
    return {e[0][0], e[1][0], e[2][0]};
}

Acad::ErrorStatus ExtentsOf(const AcGePoint3d* points, size_t count, AcDbExtents& extents) {
    // Whatever the caller's box held is dropped first, so the result covers just these points and
    // a count of zero is reported as invalid extents.
    extents = AcDbExtents();
    for (size_t i = 0; i < count; ++i) extents.addPoint(points[i]);
    return extents.isEmpty() ? Acad::eInvalidExtents : Acad::eOk;
}

// The extents of a circle-like curve: its centre give or take the radius
// along every axis.
Acad::ErrorStatus RoundExtents(const AcGePoint3d& c, double r, AcDbExtents& extents) {
    // The curve's tilt is ignored, so the box may be larger than needed: a circle of radius 5
    // lying flat still reaches 5 up and 5 down.
    const AcGePoint3d corners[2] = {{c.x - r, c.y - r, c.z - r}, {c.x + r, c.y + r, c.z + r}};
    return ExtentsOf(corners, 2, extents);
}

// A quad as a 2 x 2 mesh: a to b on the first row, d to c on the second.
void Quad(AcGiWorldDraw* draw, const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c, const AcGePoint3d& d) {
    // Callers pass the corners in order round the outline. A mesh wants them row by row, so the
    // last two change places; left in outline order the surface would cross itself.
    const AcGePoint3d points[4] = {a, b, d, c};
    draw->geometry().mesh(2, 2, points);
}

void Segment(AcGiWorldDraw* draw, const AcGePoint3d& a, const AcGePoint3d& b) {
    const AcGePoint3d points[2] = {a, b};
    draw->geometry().polyline(2, points);
}

// The blocks being drawn or measured, one inside the other, outermost
// first.
std::vector<const AcDbObject*> enteredBlocks;

// A block reference's block entered for drawing or measuring: its record,
// or null when it is missing, nested too deep or already entered further
// out. A reference outside any walk (its model space not open) starts one
// of its own, with no block measured yet.
struct BlockEntry {
    // Stays null when entry is refused, which also tells the destructor that nothing was pushed.
    AcDbBlockTableRecord* record = nullptr;
    explicit BlockEntry(const AcDbObjectId& block) {
        auto* found = block.isNull() ? nullptr : dynamic_cast<AcDbBlockTableRecord*>(block.object());
        AcDbDatabase* db = found ? found->database() : nullptr;
        if (!db) return;
        // Boxes measured earlier may no longer match their entities, so they are dropped at the
        // start of a separate walk. Doing this only while the stack is empty keeps a nested entry
        // from clearing the table under a block that is still being measured.
        if (enteredBlocks.empty()) {
            const AcDbObject* modelSpace = db->ModelSpaceId().object();
            if (!modelSpace || !modelSpace->isReadEnabled()) db->blockExtents.clear();
        }
        // Tested before the push, so the stack holds at most MaxBlockNesting blocks.
        if (enteredBlocks.size() >= size_t(MaxBlockNesting)) return;
        // Breaks cycles: if A holds B and B holds A, the second A is found on the stack and
        // refused, and the recursion ends there.
        if (std::find(enteredBlocks.begin(), enteredBlocks.end(), found) != enteredBlocks.end()) return;
        record = found;
        enteredBlocks.push_back(found);
    }
    ~BlockEntry() {
        // Entries are scoped objects that end in reverse order, so the last element is the one
        // this entry pushed.
        if (record) enteredBlocks.pop_back();
    }
    // A copy would pop the same block a second time.
    BlockEntry(const BlockEntry&) = delete;
    BlockEntry& operator=(const BlockEntry&) = delete;
};

// The box's eight corners under the transform, added to extents.
void AddTransformedBox(const AcDbExtents& box, const AcGeMatrix3d& transform, AcDbExtents& extents) {
    // An empty box has no real corners, and transforming its placeholder limits would add
    // meaningless points.
    if (box.isEmpty()) return;
    const AcGePoint3d lo = box.minPoint(), hi = box.maxPoint();
    for (int k = 0; k < 8; ++k) {
        // Each bit of k picks the low or high side of one axis: k = 5 gives high x, low y, high z.
        // All eight corners are needed because a rotation can make any of them the outermost.
        AcGePoint3d p(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z);
        extents.addPoint(p.transformBy(transform));
    }
}

}  // namespace

// --- lines and points ---

bool AcDbLine::worldDraw(AcGiWorldDraw* draw) {
    Segment(draw, start_, end_);
    if (thickness() != 0.0) {
        // The stored normal is brought to unit length first, so that the thickness is a true
        // distance. A negative thickness raises the wall the other way.
        AcGeVector3d up = normal.normal() * thickness();
        if (Wire(draw)) {
            // With the line itself already drawn, these three segments complete the outline of the
            // wall.
            Segment(draw, start_ + up, end_ + up);
            Segment(draw, start_, start_ + up);
            Segment(draw, end_, end_ + up);
        } else {
            Quad(draw, start_, end_, end_ + up, start_ + up);
        }
    }
    return true;
}

Acad::ErrorStatus AcDbLine::getGeomExtents(AcDbExtents& extents) const {
    if (thickness() == 0.0) {
        const AcGePoint3d ends[2] = {start_, end_};
        return ExtentsOf(ends, 2, extents);
    }
    AcGeVector3d up = normal.normal() * thickness();
    const AcGePoint3d p[4] = {start_, end_, start_ + up, end_ + up};
    return ExtentsOf(p, 4, extents);
}

bool AcDbPoint::worldDraw(AcGiWorldDraw* draw) {
    // A segment of no length stands for the point, so it takes the same polyline path as other
    // geometry.
    Segment(draw, position_, position_);
    return true;
}

Acad::ErrorStatus AcDbPoint::getGeomExtents(AcDbExtents& extents) const { return ExtentsOf(&position_, 1, extents); }

bool AcDbRay::worldDraw(AcGiWorldDraw* draw) {
    // The second argument is a point the ray passes through, not a direction, hence the sum.
    draw->geometry().ray(base_, base_ + direction_);
    return true;
}

// --- circles, arcs and ellipses ---

bool AcDbCircle::worldDraw(AcGiWorldDraw* draw) {
    draw->geometry().circle(centre_, radius_, normal_);
    if (thickness() == 0.0) return true;
    AcGeVector3d up = normal_ * thickness();
    if (Wire(draw)) {
        // The outline of a thick circle is its two rims, with no lines joining them.
        draw->geometry().circle(centre_ + up, radius_, normal_);
        return true;
    }
    // The wall: a ring of points at the bottom and the same at the top.
    uint32_t n = SegmentsFor(draw, centre_, radius_, TwoPi);
    AcGeMatrix3d plane = AcGeMatrix3d::planeToWorld(normal_);
    // Each ring has n + 1 points because the last repeats the first and closes the wall. For n = 4
    // the bottom ring takes indices 0 to 4 and the top ring 5 to 9.
    std::vector<AcGePoint3d> points(2 * (size_t(n) + 1));
    for (uint32_t i = 0; i <= n; ++i) {
        double a = TwoPi * double(i) / double(n);
        // The offset is built in the circle's plane and turned into world directions as a vector,
        // then added to the centre, which is already in world coordinates.
        AcGePoint3d p = centre_ + (AcGeVector3d(std::cos(a), std::sin(a), 0.0) * radius_).transformBy(plane);
        points[i] = p;
        points[n + 1 + i] = p + up;
    }
    draw->geometry().mesh(2, n + 1, points.data());
    return true;
}

Acad::ErrorStatus AcDbCircle::getGeomExtents(AcDbExtents& extents) const {
    RoundExtents(centre_, radius_, extents);
    if (thickness() != 0.0) {
        // RoundExtents resets the box it fills, so the far rim is measured into one of its own and
        // merged afterwards.
        AcDbExtents top;
        RoundExtents(centre_ + normal_ * thickness(), radius_, top);
        extents.addExt(top);
    }
    return Acad::eOk;
}

bool AcDbArc::worldDraw(AcGiWorldDraw* draw) {
    double sweep = end_ - start_;
    // Brings the sweep into the range from 0 up to a full turn, whatever turns the angles carry.
    // From 270 to 90 degrees the difference is -180; the floor of -0.5 is -1, so one turn is added
    // and the sweep becomes 180.
    sweep -= TwoPi * std::floor(sweep / TwoPi);
    // Equal start and end angles mean a full circle, not an empty arc.
    if (sweep == 0.0) sweep = TwoPi;
    AcGeVector3d startVector = PlaneX(normal_).rotateBy(start_, normal_);
    draw->geometry().circularArc(centre_, radius_, normal_, startVector, sweep, kAcGiArcSimple);
    return true;
}

Acad::ErrorStatus AcDbArc::getGeomExtents(AcDbExtents& extents) const {
    // The box is that of the whole circle, whatever part of it the arc covers.
    return RoundExtents(centre_, radius_, extents);
}

AcGePoint3d AcDbEllipse::PointAt(double t) const {
    // With a unit normal the cross product is as long as the major axis and perpendicular to it in
    // the plane, so the ratio alone sets the minor length. A major axis of (4, 0, 0), normal +z
    // and ratio 0.5 give a minor axis of (0, 2, 0). The parameter t is the ellipse's own, which
    // differs from the angle seen from the centre unless the ratio is 1.
    AcGeVector3d minor = normal_.crossProduct(major_) * ratio_;
    return centre_ + major_ * std::cos(t) + minor * std::sin(t);
}

bool AcDbEllipse::worldDraw(AcGiWorldDraw* draw) {
    double sweep = end_ - start_;
    // An end at or before the start wraps past zero, and equal values give the full ellipse. Just
    // one turn is added, so the end must lie no more than a turn below the start.
    if (!(sweep > 0.0)) sweep += TwoPi;
    // For a ratio up to 1 the ellipse is a circle of the major radius squeezed in one direction,
    // so the segment count for that circle keeps its chords within the deviation too.
    uint32_t n = SegmentsFor(draw, centre_, major_.length(), sweep);
    std::vector<AcGePoint3d> points(size_t(n) + 1);
    for (uint32_t i = 0; i <= n; ++i) points[i] = PointAt(start_ + sweep * double(i) / double(n));
    draw->geometry().polyline(n + 1, points.data(), &normal_);
    return true;
}

Acad::ErrorStatus AcDbEllipse::getGeomExtents(AcDbExtents& extents) const {
    return RoundExtents(centre_, major_.length(), extents);
}

// --- polylines ---

void AcDbPolyline::addVertexAt(const AcGePoint2d& point, double bulge, double startWidth, double endWidth) {
    vertices_.push_back({point, bulge, startWidth, endWidth});
}

void AcDbPolyline::setConstantWidth(double w) {
    // Changes the vertices present now; those added later bring their own widths.
    for (Vertex& v : vertices_) v.startWidth = v.endWidth = w;
}

AcGePoint3d AcDbPolyline::pointAt(uint32_t index) const {
    // The index is not checked here, so callers must keep it below numVerts().
    const AcGePoint2d& p = vertices_[index].point;
    // For a normal of exactly +z the plane's axes are the world's, so the point can be used
    // without building a matrix.
    if (normal_.x == 0.0 && normal_.y == 0.0 && normal_.z == 1.0) return {p.x, p.y, elevation_};
    return Lift(AcGeMatrix3d::planeToWorld(normal_), p.x, p.y, elevation_);
}

AcDbPolyline::SegType AcDbPolyline::segType(uint32_t index) const {
    // The order of the tests matters. An index out of range, which covers an empty polyline, is
    // settled before a vertex is read, and coincident ends before the bulge, so kArc promises a
    // chord with length and a bulge other than zero.
    uint32_t n = numVerts();
    if (index >= n) return kEmpty;
    if (n == 1) return kPoint;
    // The last vertex starts a segment only when the polyline is closed; the next index then wraps
    // to 0.
    if (index + 1 == n && !closed_) return kEmpty;
    uint32_t next = (index + 1) % n;
    const AcGePoint2d &a = vertices_[index].point, &b = vertices_[next].point;
    if (a.x == b.x && a.y == b.y) return kCoincident;
    return vertices_[index].bulge != 0.0 ? kArc : kLine;
}

Acad::ErrorStatus AcDbPolyline::getLineSegAt(uint32_t index, AcGeLineSeg3d& segment) const {
    // Arc segments are accepted and give their chord, and coincident vertices give a segment of no
    // length.
    if (segType(index) == kEmpty || segType(index) == kPoint) return Acad::eInvalidInput;
    segment.start = pointAt(index);
    segment.end = pointAt((index + 1) % numVerts());
    return Acad::eOk;
}

// The arc of a bulge b = tan(angle / 4) from a to b, counter-clockwise
// about the normal for a positive bulge.
Acad::ErrorStatus AcDbPolyline::getArcSegAt(uint32_t index, AcGeCircArc3d& arc) const {
    // Being kArc rules out a zero bulge, which the division below could not take, and a zero
    // chord, which would leave no radius.
    if (segType(index) != kArc) return Acad::eInvalidInput;
    const Vertex& v = vertices_[index];
    const AcGePoint2d& a = v.point;
    const AcGePoint2d& b = vertices_[(index + 1) % numVerts()].point;
    double dx = b.x - a.x, dy = b.y - a.y, bulge = v.bulge;
    // A bulge of 1 gives k = 0, a half circle centred on the chord's middle. A quarter circle from
    // (0, 0) to (2, 0) has bulge 0.4142 and k = 0.5, which puts the centre at (1, 1). A negative
    // bulge makes k change sign and moves the centre to the other side.
    double k = (1.0 - bulge * bulge) / (4.0 * bulge);  // centre from the chord's middle, leftwards, in chords
    double cx = (a.x + b.x) * 0.5 - dy * k, cy = (a.y + b.y) * 0.5 + dx * k;
    AcGeMatrix3d plane = AcGeMatrix3d::planeToWorld(normal_);
    AcGePoint3d centre = Lift(plane, cx, cy, elevation_), start = pointAt(index);
    // A clockwise arc is expressed as a counter-clockwise one about the opposite normal, so the
    // sweep below can stay positive.
    AcGeVector3d normal = bulge > 0.0 ? normal_ : -normal_;
    // The reference direction points from the centre to the start vertex, so the arc begins at
    // angle 0 and ends at its full included angle.
    arc =
        AcGeCircArc3d(centre, normal, start - centre, start.distanceTo(centre), 0.0, 4.0 * std::atan(std::fabs(bulge)));
    return Acad::eOk;
}

bool AcDbPolyline::worldDraw(AcGiWorldDraw* draw) {
    // The polyline itself goes out in both modes; the outline display needs nothing more.
    draw->geometry().pline(*this);
    if (Wire(draw)) return true;
    // Wide straight segments are filled quads, a thickness raises walls.
    uint32_t n = numVerts();
    AcGeVector3d up = normal_ * thickness();
    for (uint32_t i = 0; i < n; ++i) {
        // Coincident vertices are passed over because they give no direction from which to find a
        // side.
        if (segType(i) != kLine) continue;
        AcGePoint3d a = pointAt(i), b = pointAt((i + 1) % n);
        const Vertex& v = vertices_[i];
        if (v.startWidth > 0.0 || v.endWidth > 0.0) {
            // The unit vector to the left of the direction of travel, in the polyline's plane.
            AcGeVector3d side = normal_.crossProduct(b - a).normal();
            AcGeVector3d s0 = side * (v.startWidth * 0.5), s1 = side * (v.endWidth * 0.5);
            // From (0, 0) to (10, 0) with widths 2 and 4 the corners are (0, -1), (10, -2), (10,
            // 2) and (0, 1), so the strip tapers evenly.
            Quad(draw, a - s0, b - s1, b + s1, a + s0);
        }
        if (thickness() != 0.0) Quad(draw, a, b, b + up, a + up);
    }
    return true;
}

Acad::ErrorStatus AcDbPolyline::getGeomExtents(AcDbExtents& extents) const {
    extents = AcDbExtents();
    double widest = 0.0;
    const AcGeVector3d up = normal_ * thickness();
    for (uint32_t i = 0; i < numVerts(); ++i) {
        const AcGePoint3d p = pointAt(i);
        extents.addPoint(p);
        if (thickness() != 0.0) extents.addPoint(p + up);
        widest = std::max({widest, vertices_[i].startWidth, vertices_[i].endWidth});
    }
    if (extents.isEmpty()) return Acad::eInvalidExtents;
    // Half the largest width is added on all sides, along every axis, whatever way the segments
    // run: a widest width of 4 grows the box by 2 each way. The first added point only lowers the
    // minimum, so the maximum read after it is still the original one.
    AcGeVector3d w(widest, widest, widest);
    extents.addPoint(extents.minPoint() - w * 0.5);
    extents.addPoint(extents.maxPoint() + w * 0.5);
    return Acad::eOk;
}

bool AcDb2dPolyline::worldDraw(AcGiWorldDraw* draw) {
    size_t n = vertices.size();
    // Without this return the unsigned n - 1 would wrap round to a huge segment count.
    if (n == 0) return true;
    size_t segments = closed ? n : n - 1;
    // Collects the ends of successive straight segments so they go out as one polyline. It is
    // never left empty, since its last point is where the next segment starts.
    std::vector<AcGePoint3d> run = {vertices[0].point};
    auto flush = [&] {
        if (run.size() > 1) draw->geometry().polyline(uint32_t(run.size()), run.data(), &normal);
        // Keeps the last point alone, as the start of whatever follows.
        run.erase(run.begin(), run.end() - 1);
    };
    for (size_t i = 0; i < segments; ++i) {
        const Vertex& v = vertices[i];
        const AcGePoint3d& b = vertices[(i + 1) % n].point;
        if (v.bulge == 0.0) {
            run.push_back(b);
            continue;
        }
        // The straight part before the arc goes out first, which keeps the pieces in order along
        // the curve.
        flush();
        // The arc's middle point lies the sagitta away from the chord.
        AcGeVector3d chord = b - v.point;
        // For a unit normal this is as long as the chord, so multiplying by half the bulge yields
        // the sagitta directly.
        AcGeVector3d left = normal.crossProduct(chord);
        // A positive bulge runs counter-clockwise and so lies to the right of the chord, hence the
        // subtraction. From (0, 0) to (2, 0) with bulge 1, left is (0, 2) and the middle (1, -1),
        // the lowest point of a half circle of radius 1.
        AcGePoint3d middle = v.point + chord * 0.5 - left * (v.bulge * 0.5);
        draw->geometry().circularArc(v.point, middle, b, kAcGiArcSimple);
        // The arc has been drawn, so the next straight run starts at its end.
        run = {b};
    }
    flush();
    // An open polyline of one vertex has no segments and the flush skips a run of one point, so it
    // is shown as a point.
    if (n == 1) Segment(draw, vertices[0].point, vertices[0].point);
    return true;
}

Acad::ErrorStatus AcDb2dPolyline::getGeomExtents(AcDbExtents& extents) const {
    extents = AcDbExtents();
    for (const Vertex& v : vertices) extents.addPoint(v.point);
    return extents.isEmpty() ? Acad::eInvalidExtents : Acad::eOk;
}

bool AcDb3dPolyline::worldDraw(AcGiWorldDraw* draw) {
    if (points.empty()) return true;
    // A polygon joins its last point to the first by itself, so the first need not be repeated.
    if (closed) draw->geometry().polygon(uint32_t(points.size()), points.data());
    else draw->geometry().polyline(uint32_t(points.size()), points.data());
    return true;
}

Acad::ErrorStatus AcDb3dPolyline::getGeomExtents(AcDbExtents& extents) const {
    return ExtentsOf(points.data(), points.size(), extents);
}

// --- faces and meshes ---

bool AcDbFace::worldDraw(AcGiWorldDraw* draw) {
    // A face of three corners is stored with the fourth equal to the third.
    bool triangle = corners[3] == corners[2];
    int n = triangle ? 3 : 4;
    if (Wire(draw)) {
        // Flag i belongs to the edge that leaves corner i; in a triangle the edge from corner 2
        // returns to corner 0.
        for (int i = 0; i < n; ++i)
            if (edgeVisible[i]) Segment(draw, corners[i], corners[(i + 1) % n]);
        return true;
    }
    // A face list holds a corner count followed by that many indices. Passing n + 1 as the length
    // leaves the final 3 unread for a triangle.
    const int32_t faces[5] = {n, 0, 1, 2, 3};
    draw->geometry().shell(uint32_t(n), corners, uint32_t(n + 1), faces);
    return true;
}

Acad::ErrorStatus AcDbFace::getGeomExtents(AcDbExtents& extents) const { return ExtentsOf(corners, 4, extents); }

bool AcDbSolid::worldDraw(AcGiWorldDraw* draw) {
    bool triangle = corners[3] == corners[2];
    if (Wire(draw)) {
        // The corners are stored in zigzag order, so going round the outline visits 0, 1, 3, 2.
        // For a triangle the first three entries suffice, because corner 3 equals corner 2.
        const AcGePoint3d outline[4] = {corners[0], corners[1], corners[3], corners[2]};
        draw->geometry().polygon(triangle ? 3 : 4, outline);
        return true;
    }
    const int32_t quad[5] = {4, 0, 1, 3, 2}, tri[4] = {3, 0, 1, 2};
    draw->geometry().shell(4, corners, triangle ? 4 : 5, triangle ? tri : quad);
    return true;
}

Acad::ErrorStatus AcDbSolid::getGeomExtents(AcDbExtents& extents) const { return ExtentsOf(corners, 4, extents); }

bool AcDbPolyFaceMesh::worldDraw(AcGiWorldDraw* draw) {
    int32_t count = int32_t(vertices.size());
    // Vertex numbers count from 1 and a negative sign hides the edge that starts there, so the
    // magnitude is tested. A zero or an out-of-range number ends the face, and the loops below
    // keep the valid numbers before it.
    auto valid = [&](int32_t v) { return v != 0 && std::abs(v) <= count; };
    if (Wire(draw)) {
        for (const auto& f : faces) {
            int k = 0;
            while (k < 4 && valid(f[size_t(k)])) ++k;
            for (int j = 0; j < k; ++j) {
                if (f[size_t(j)] < 0) continue;  // the edge from here is hidden
                Segment(draw, vertices[size_t(f[size_t(j)] - 1)],
                        vertices[size_t(std::abs(f[size_t((j + 1) % k)]) - 1)]);
            }
        }
        return true;
    }
    std::vector<int32_t> list;
    for (const auto& f : faces) {
        int k = 0;
        while (k < 4 && valid(f[size_t(k)])) ++k;
        // Fewer than three corners enclose no surface.
        if (k < 3) continue;
        list.push_back(k);
        // The sign matters only for edges, so it is dropped and the number made zero-based: a face
        // {1, -2, 3, 0} is stored as 3, 0, 1, 2. In the outline display the same face loses its
        // edge from vertex 2 to 3.
        for (int j = 0; j < k; ++j) list.push_back(std::abs(f[size_t(j)]) - 1);
    }
    if (!list.empty()) draw->geometry().shell(uint32_t(count), vertices.data(), uint32_t(list.size()), list.data());
    return true;
}

Acad::ErrorStatus AcDbPolyFaceMesh::getGeomExtents(AcDbExtents& extents) const {
    return ExtentsOf(vertices.data(), vertices.size(), extents);
}

bool AcDbPolygonMesh::worldDraw(AcGiWorldDraw* draw) {
    // A grid with fewer points than its dimensions call for is not drawn, since the loops below
    // would read past the end. The product is formed in size_t so that it does not wrap at 32
    // bits.
    if (rows == 0 || columns == 0 || points.size() < size_t(rows) * columns) return true;
    if (!Wire(draw)) {
        draw->geometry().mesh(rows, columns, points.data());
        return true;
    }
    // Points are stored row by row, so a row can be passed in place, whereas a column has to be
    // gathered first.
    for (uint32_t r = 0; r < rows; ++r) draw->geometry().polyline(columns, &points[size_t(r) * columns]);
    std::vector<AcGePoint3d> column(rows);
    for (uint32_t c = 0; c < columns; ++c) {
        for (uint32_t r = 0; r < rows; ++r) column[r] = points[size_t(r) * columns + c];
        draw->geometry().polyline(rows, column.data());
    }
    return true;
}

Acad::ErrorStatus AcDbPolygonMesh::getGeomExtents(AcDbExtents& extents) const {
    return ExtentsOf(points.data(), points.size(), extents);
}

// --- texts ---

bool AcDbText::worldDraw(AcGiWorldDraw* draw) {
    // The rotation is measured in the text's plane from that plane's x axis, about the normal.
    AcGeVector3d direction = PlaneX(normal).rotateBy(rotation_, normal);
    AcGiTextStyle style;
    style.setTextSize(height_);
    style.setXScale(widthFactor);
    style.setObliquingAngle(oblique);
    draw->geometry().text(position_, normal, direction, text_.c_str(), -1, false, style);
    return true;
}

Acad::ErrorStatus AcDbText::getGeomExtents(AcDbExtents& extents) const {
    AcGeVector3d direction = PlaneX(normal).rotateBy(rotation_, normal);
    AcGeVector3d up = normal.crossProduct(direction);
    // An estimate that needs no font: 0.6 of the height for each byte of the string. Height 2.5,
    // width factor 1 and four characters give a length of 6.
    double length = height_ * widthFactor * 0.6 * double(text_.size());
    const AcGePoint3d p[3] = {position_, position_ + direction * length, position_ + up * height_};
    return ExtentsOf(p, 3, extents);
}

// Splits the contents at the paragraph code, a backslash followed by P, and leaves other codes in
// the text. There is at least one line: empty contents give one empty line, and a code at the very
// end gives an empty last one.
std::vector<std::string> AcDbMText::Lines() const {
    std::vector<std::string> lines;
    size_t from = 0;
    for (;;) {
        size_t at = contents_.find("\\P", from);
        lines.push_back(contents_.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + 2;
    }
    return lines;
}

void AcDbMText::explodeFragments(AcDbMTextEnum callback, void* param, AcGiWorldDraw*) const {
    // Direction cross normal points down the page: +x and +z give -y.
    AcGeVector3d down = direction.crossProduct(normal).normal();
    // The lines must outlive the loop, as the fragments are filled with pointers into them.
    std::vector<std::string> lines = Lines();
    for (size_t i = 0; i < lines.size(); ++i) {
        AcDbMTextFragment fragment;
        // Lines stand 5/3 of the text height apart, the first at the location itself. With height
        // 3 the third line lies 10 below it.
        fragment.location = location_ + down * (double(i) * height_ * 5.0 / 3.0);
        fragment.normal = normal;
        fragment.direction = direction;
        fragment.text = lines[i].c_str();
        fragment.font = "txt.shx";
        fragment.fontname = "Arial";
        fragment.capsHeight = height_;
        // A callback that returns 0 ends the walk early.
        if (!callback(&fragment, param)) return;
    }
}

bool AcDbMText::worldDraw(AcGiWorldDraw* draw) {
    // The callback is a plain function pointer, so its lambda can capture nothing and gets the
    // draw through the untyped parameter.
    struct Context {
        AcGiWorldDraw* draw;
    } context = {draw};
    explodeFragments(
        [](AcDbMTextFragment* f, void* p) {
            AcGiTextStyle style;
            style.setTextSize(f->capsHeight);
            static_cast<Context*>(p)->draw->geometry().text(f->location, f->normal, f->direction, f->text, -1, false,
                                                            style);
            // Nonzero asks for the next fragment.
            return 1;
        },
        &context, draw);
    return true;
}

Acad::ErrorStatus AcDbMText::getGeomExtents(AcDbExtents& extents) const {
    std::vector<std::string> lines = Lines();
    size_t longest = 0;
    // The longest line sets the width, using the same 0.6 estimate as single-line text; the height
    // grows by one line spacing per line.
    for (const std::string& l : lines) longest = std::max(longest, l.size());
    AcGeVector3d down = direction.crossProduct(normal).normal();
    const AcGePoint3d p[3] = {location_, location_ + direction * (height_ * 0.6 * double(longest)),
                              location_ + down * (height_ * 5.0 / 3.0 * double(lines.size()))};
    return ExtentsOf(p, 3, extents);
}

// --- blocks ---

AcGeMatrix3d AcDbBlockReference::CellTransform(double x, double y) const {
    // Remains at zero when the block cannot be found, so a transform is still returned.
    AcGePoint3d origin;
    if (auto* record = dynamic_cast<AcDbBlockTableRecord*>(block_.object())) origin = record->origin();
    AcGeMatrix3d turn, scaling;
    turn.setToRotation(rotation, AcGeVector3d::kZAxis);
    scaling.setToScaling(scale);
    // Read from right to left: the block's origin goes to zero, then come scale, cell offset,
    // rotation, plane and position. The offset follows the scale and precedes the rotation, so
    // cell spacing is not scaled but does turn with the grid. With scale 2, an offset of (10, 0),
    // a 90 degree turn and the rest neutral, (1, 0) becomes (2, 0), (12, 0) and finally (0, 12).
    return AcGeMatrix3d::translation(position_.asVector()) * AcGeMatrix3d::planeToWorld(normal) * turn *
           AcGeMatrix3d::translation(AcGeVector3d(x, y, 0.0)) * scaling * AcGeMatrix3d::translation(-origin.asVector());
}

AcGeMatrix3d AcDbBlockReference::blockTransform() const { return CellTransform(0.0, 0.0); }

bool AcDbBlockReference::DrawBlock(AcGiWorldDraw* draw, const AcGeMatrix3d& transform) const {
    // Lives until the method returns, so references drawn in the loop find this block on the
    // stack.
    BlockEntry entry(block_);
    if (!entry.record) return false;
    AcDbBlockTableRecord* record = nullptr;
    if (acdbOpenObject(record, block_, AcDb::kForRead) != Acad::eOk) return false;
    AcDbObjectCloser closeRecord(record);
    draw->geometry().pushModelTransform(transform);
    // Pops the transform on each way out, the early return on an abort included, so later drawing
    // does not inherit it.
    struct Pop {
        AcGiWorldDraw* draw;
        ~Pop() { draw->geometry().popModelTransform(); }
    } pop{draw};
    for (AcDbEntity* e : record->entities()) {
        if (draw->regenAbort()) return false;
        AcDbEntity* entity = nullptr;
        // An entity that cannot be opened is skipped without giving up the rest of the block.
        if (acdbOpenObject(entity, e->objectId(), AcDb::kForRead) != Acad::eOk) continue;
        AcDbObjectCloser closeEntity(entity);
        draw->geometry().draw(entity);
    }
    return true;
}

bool AcDbBlockReference::worldDraw(AcGiWorldDraw* draw) {
    // The result is not needed: attributes are drawn even when the block could not be. The block's
    // transform is popped by then, so attributes are placed by their own coordinates.
    DrawBlock(draw, blockTransform());
    for (const AcDbObjectId& id : attributes) {
        if (draw->regenAbort()) break;
        AcDbEntity* attribute = nullptr;
        if (acdbOpenObject(attribute, id, AcDb::kForRead) != Acad::eOk) continue;
        AcDbObjectCloser close(attribute);
        draw->geometry().draw(attribute);
    }
    return true;
}

namespace {

// The extents of the block's entities in the block's own coordinates,
// measured once a walk; empty when the block is missing, nested too deep,
// entered further out or holds nothing measurable.
AcDbExtents BlockBox(const AcDbObjectId& block) {
    BlockEntry entry(block);
    if (!entry.record) return AcDbExtents();
    // The entry has to come before this lookup, because creating it may clear the table.
    auto& known = entry.record->database()->blockExtents;
    if (auto found = known.find(entry.record); found != known.end()) return found->second;
    AcDbExtents box;
    for (AcDbEntity* e : entry.record->entities()) {
        AcDbExtents inner;
        // A nested reference comes back through BlockExtents to this function for its own block,
        // one level deeper.
        if (e->getGeomExtents(inner) == Acad::eOk) box.addExt(inner);
    }
    // An empty box is stored as well, so a block with nothing to measure is not walked again.
    known.emplace(entry.record, box);
    return box;
}

// The block's extents under each of the transforms, added to extents. A
// reference met first (none entered further out) is measured entity by
// entity under them, which fits a turned block more closely; a nested one
// by its block's box.
void BlockExtents(const AcDbObjectId& block, const AcGeMatrix3d* transforms, size_t count, AcDbExtents& extents) {
    if (!enteredBlocks.empty()) {
        // The block is measured once and its box reused for each transform.
        const AcDbExtents box = BlockBox(block);
        for (size_t i = 0; i < count; ++i) AddTransformedBox(box, transforms[i], extents);
        return;
    }
    // Take a block with two crossing lines, each reaching 5 either way along x or y, turned by 45
    // degrees. Its whole box would reach 7.07 from the centre, while the lines taken one by one
    // reach 3.54.
    BlockEntry entry(block);
    if (!entry.record) return;
    for (AcDbEntity* e : entry.record->entities()) {
        AcDbExtents inner;
        if (e->getGeomExtents(inner) != Acad::eOk) continue;
        for (size_t i = 0; i < count; ++i) AddTransformedBox(inner, transforms[i], extents);
    }
}

}  // namespace

Acad::ErrorStatus AcDbBlockReference::getGeomExtents(AcDbExtents& extents) const {
    extents = AcDbExtents();
    const AcGeMatrix3d transform = blockTransform();
    BlockExtents(block_, &transform, 1, extents);
    return extents.isEmpty() ? Acad::eInvalidExtents : Acad::eOk;
}

// Drawing stops at the first cell that could not be drawn: the others
// would meet the same block, nesting or aborted draw. A block that holds
// nothing measurable draws nothing in any cell, so its grid is not walked:
// an array of arrays of an empty block would ask for billions of cells.
bool AcDbMInsertBlock::worldDraw(AcGiWorldDraw* draw) {
    // BlockBox has left the stack as it found it by the time it returns, so DrawBlock can enter
    // the same block below.
    if (BlockBox(block_).isEmpty()) return true;
    for (uint16_t r = 0; r < rows_; ++r)
        for (uint16_t c = 0; c < columns_; ++c)
            if (draw->regenAbort() || !DrawBlock(draw, CellTransform(c * columnSpacing, r * rowSpacing))) return true;
    return true;
}

// The cells differ by a move in the reference's plane, proportional to
// their row and column: the four corner cells reach as far as all of them.
Acad::ErrorStatus AcDbMInsertBlock::getGeomExtents(AcDbExtents& extents) const {
    extents = AcDbExtents();
    // The distance from the first column to the last, one spacing fewer than there are columns: 4
    // columns at 3 apart span 9. Negative spacings work too, as the corners simply fall on the
    // other side.
    const double across = columns_ > 0 ? (columns_ - 1) * columnSpacing : 0.0;
    const double up = rows_ > 0 ? (rows_ - 1) * rowSpacing : 0.0;
    // A grid without rows or columns has no cells, so the box stays empty and is reported as
    // invalid.
    if (rows_ > 0 && columns_ > 0) {
        const AcGeMatrix3d corners[4] = {CellTransform(0.0, 0.0), CellTransform(across, 0.0), CellTransform(0.0, up),
                                         CellTransform(across, up)};
        BlockExtents(block_, corners, 4, extents);
    }
    return extents.isEmpty() ? Acad::eInvalidExtents : Acad::eOk;
}

// --- solids ---

AcDb3dSolid* AcDb3dSolid::Box(const AcGePoint3d& lo, const AcGePoint3d& hi) {
    // The new solid is handed to the caller, who owns it. The outward winding relies on lo being
    // below hi on each axis; swapping them on a single axis would turn the faces inwards.
    auto* solid = new AcDb3dSolid();
    for (int k = 0; k < 8; ++k)
        solid->vertices.push_back({k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z});
    // Two triangles for each face, wound outwards.
    const int32_t quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& q : quads) {
        // The quad is cut along the diagonal from its first to its third corner, and both halves
        // keep its winding.
        solid->triangles.push_back({q[0], q[1], q[2]});
        solid->triangles.push_back({q[0], q[2], q[3]});
    }
    // Vertex numbers carry one bit per axis, so two vertices share an edge when they differ in a
    // single bit. Going only from a clear bit to a set one lists each of the 12 edges once: vertex
    // 0 leads to 1, 2 and 4, vertex 7 to none.
    for (int a = 0; a < 8; ++a)
        for (int bit = 1; bit < 8; bit <<= 1)
            if (!(a & bit)) solid->edges.push_back({a, a | bit});
    return solid;
}

bool AcDb3dSolid::worldDraw(AcGiWorldDraw* draw) {
    int32_t count = int32_t(vertices.size());
    if (Wire(draw)) {
        // An edge that names a vertex outside the list is skipped and the others are still drawn.
        for (const auto& e : edges)
            if (e[0] >= 0 && e[1] >= 0 && e[0] < count && e[1] < count)
                Segment(draw, vertices[size_t(e[0])], vertices[size_t(e[1])]);
        return true;
    }
    std::vector<int32_t> list;
    for (const auto& t : triangles) {
        // One bad index drops the whole triangle, so the shell receives only indices that exist.
        if (std::any_of(t.begin(), t.end(), [&](int32_t v) { return v < 0 || v >= count; })) continue;
        list.insert(list.end(), {3, t[0], t[1], t[2]});
    }
    if (!list.empty()) draw->geometry().shell(uint32_t(count), vertices.data(), uint32_t(list.size()), list.data());
    return true;
}

Acad::ErrorStatus AcDb3dSolid::getGeomExtents(AcDbExtents& extents) const {
    return ExtentsOf(vertices.data(), vertices.size(), extents);
}
