#include "drawing_view.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "acgs.h"
#include "picture_check.h"

namespace {

// The share of the extents' size left free around them.
constexpr double ExtentsMargin = 0.05;
// The share of a drawing's entities a saved view must show to be kept.
constexpr double MostOfTheDrawing = 0.75;

// The view of a field of that size around the target, looking along dir,
// its screen axes right and up.
HostView FieldView(const AcGePoint3d& target, const AcGeVector3d& dir, const AcGeVector3d& up, double width,
                   double height, double lens, double windowAspect) {
    HostView view;
    view.target = target;
    view.up = up;
    view.lens = lens > 0.0 ? lens : 50.0;
    view.fieldWidth = std::max(width, height * windowAspect);
    view.fieldHeight = view.fieldWidth / windowAspect;
    view.position = target + dir.normal() * (view.fieldWidth * view.lens / HostFilmWidth);
    return view;
}

HostView SavedView(const AcDbActiveViewport& saved, double windowAspect) {
    AcGeVector3d dir = saved.direction.isZeroLength() ? AcGeVector3d::kZAxis : saved.direction;
    // The display axes: those of the plane normal to the direction, turned
    // by the twist (the drawing turns counter-clockwise on the screen).
    AcGeMatrix3d axes;
    axes.setToPlaneToWorld(dir);
    AcGeVector3d ax = AcGeVector3d::kXAxis, ay = AcGeVector3d::kYAxis;
    ax.transformBy(axes);
    ay.transformBy(axes);
    const double c = std::cos(saved.twist), s = std::sin(saved.twist);
    const AcGeVector3d right = ax * c - ay * s, up = ax * s + ay * c;
    const AcGePoint3d centre = saved.target + right * saved.centre.x + up * saved.centre.y;
    const double height = saved.height > 0.0 ? saved.height : 1.0;
    const double aspect = saved.aspect > 0.0 ? saved.aspect : windowAspect;
    HostView view = FieldView(centre, dir, up, height * aspect, height, saved.lens, windowAspect);
    if (saved.perspective) {
        // The eye stands where the direction's length puts it.
        view.position = centre + dir;
        view.perspective = true;
    }
    return view;
}

// A parallel view fitted around the drawing's extents, its direction and
// twist kept: its target moved along the line of sight to the depth of
// their centre (where the viewer puts it when it fits the view to what it
// shows); when its field, less a margin, does not hold them all, centred
// on them and widened to hold them with the margin.
// Whether the view then holds them.
bool FitAround(const AcDbExtents& all, double windowAspect, HostView* view) {
    if (all.isEmpty() || view->perspective) return false;
    const AcGeVector3d dir = (view->position - view->target).normal();
    const AcGeVector3d up = view->up.normal(), right = up.crossProduct(dir).normal();
    const AcGePoint3d lo = all.minPoint(), hi = all.maxPoint();
    const AcGePoint3d centre = lo + (hi - lo) * 0.5;
    const double distance = view->position.distanceTo(view->target);
    view->target = view->target + dir * dir.dotProduct(centre - view->target);
    view->position = view->target + dir * distance;
    // The extents' box on the view's plane, about the target.
    double left = 0.0, rightmost = 0.0, bottom = 0.0, top = 0.0;
    for (int k = 0; k < 8; ++k) {
        const AcGePoint3d corner(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z);
        const double u = right.dotProduct(corner - view->target), v = up.dotProduct(corner - view->target);
        if (k == 0 || u < left) left = u;
        if (k == 0 || u > rightmost) rightmost = u;
        if (k == 0 || v < bottom) bottom = v;
        if (k == 0 || v > top) top = v;
    }
    // Within the field less its margin: a view saved fitted to the
    // drawing's extents has its lines on the picture's edge.
    const double halfWidth = view->fieldWidth / 2 / (1.0 + 2 * ExtentsMargin);
    const double halfHeight = view->fieldHeight / 2 / (1.0 + 2 * ExtentsMargin);
    if (left >= -halfWidth && rightmost <= halfWidth && bottom >= -halfHeight && top <= halfHeight) return true;
    view->target = view->target + right * ((left + rightmost) / 2) + up * ((bottom + top) / 2);
    const double width = (rightmost - left) * (1.0 + 2 * ExtentsMargin);
    const double height = (top - bottom) * (1.0 + 2 * ExtentsMargin);
    view->fieldWidth = std::max({width, height * windowAspect, 1e-9});
    view->fieldHeight = view->fieldWidth / windowAspect;
    view->position = view->target + dir * (view->fieldWidth * view->lens / HostFilmWidth);
    return true;
}

// The extents of each entity of model space that has geometry.
std::vector<AcDbExtents> EntityExtents(AcDbDatabase& db) {
    std::vector<AcDbExtents> boxes;
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, db.ModelSpaceId(), AcDb::kForRead) != Acad::eOk) return boxes;
    for (AcDbEntity* e : space->entities()) {
        AcDbExtents one;
        if (e->getGeomExtents(one) == Acad::eOk && !one.isEmpty()) boxes.push_back(one);
    }
    space->close();
    return boxes;
}

// What a saved view is fitted around: the entities it shows (those whose
// middle lies in its field, no larger than twice the field) when they are
// most of the drawing, so that a few far-off or far-reaching strays do not
// shrink the author's view to a dot; else the whole drawing. *whole: every
// entity is in the part.
AcDbExtents ShownPart(const std::vector<AcDbExtents>& boxes, const HostView& view, bool* whole) {
    const AcGeVector3d dir = (view.position - view.target).normal();
    const AcGeVector3d up = view.up.normal(), right = up.crossProduct(dir).normal();
    AcDbExtents all, shown;
    size_t inside = 0;
    for (const AcDbExtents& box : boxes) {
        all.addExt(box);
        const AcGeVector3d size = box.maxPoint() - box.minPoint();
        const AcGeVector3d middle = (box.minPoint() + size * 0.5) - view.target;
        // The box's reach across and up the screen.
        const double across = std::fabs(right.x) * size.x + std::fabs(right.y) * size.y + std::fabs(right.z) * size.z;
        const double along = std::fabs(up.x) * size.x + std::fabs(up.y) * size.y + std::fabs(up.z) * size.z;
        if (std::fabs(right.dotProduct(middle)) <= view.fieldWidth / 2 &&
            std::fabs(up.dotProduct(middle)) <= view.fieldHeight / 2 && across <= 2 * view.fieldWidth &&
            along <= 2 * view.fieldHeight) {
            shown.addExt(box);
            ++inside;
        }
    }
    const bool most = double(inside) >= MostOfTheDrawing * double(boxes.size());
    *whole = !most || inside == boxes.size();
    return most ? shown : all;
}

int FlatSizesOf(const AcDbExtents& box) {
    if (box.isEmpty()) return 0;
    const AcGeVector3d size = box.maxPoint() - box.minPoint();
    return FlatSizes(size.x, size.y, size.z);
}

}  // namespace

bool DrawingHostView(AcDbDatabase& db, double windowAspect, HostView* view) {
    if (!(windowAspect > 0.0)) windowAspect = 4.0 / 3.0;
    const std::vector<AcDbExtents> boxes = EntityExtents(db);
    AcDbExtents all;
    for (const AcDbExtents& one : boxes) all.addExt(one);
    if (db.activeViewport) {
        *view = SavedView(*db.activeViewport, windowAspect);
        bool whole = false;
        const AcDbExtents part = ShownPart(boxes, *view, &whole);
        view->wholeDrawing = FitAround(part, windowAspect, view) && whole;
        view->flatSizes = FlatSizesOf(all);
        return true;
    }
    if (all.isEmpty()) return false;
    const AcGePoint3d lo = all.minPoint(), hi = all.maxPoint();
    const AcGePoint3d centre = lo + (hi - lo) * 0.5;
    // A drawing of no width or no depth still gets a field.
    double width = hi.x - lo.x, height = hi.y - lo.y;
    const double size = std::max({width, height, hi.z - lo.z, 1e-6});
    width = std::max(width, size * 1e-3) * (1.0 + 2 * ExtentsMargin);
    height = std::max(height, size * 1e-3) * (1.0 + 2 * ExtentsMargin);
    *view = FieldView(centre, AcGeVector3d::kZAxis, AcGeVector3d::kYAxis, width, height, 50.0, windowAspect);
    view->wholeDrawing = true;
    view->flatSizes = FlatSizesOf(all);
    return true;
}

void SetHostView(int viewport, const HostView& view) {
    AcGsView* gs = acgsGetGsView(viewport, true);
    gs->setView(view.position, view.target, view.up, view.fieldWidth, view.fieldHeight,
                view.perspective ? AcGsView::kPerspective : AcGsView::kParallel);
    acgsSetLensLength(viewport, view.lens);
}

bool SetHostViewOfDrawing(int viewport, AcDbDatabase& db) {
    int left = 0, bottom = 0, right = 0, top = 0;
    acgsGetViewportInfo(viewport, left, bottom, right, top);
    const double aspect = top != bottom ? double(right - left) / double(top - bottom) : 4.0 / 3.0;
    HostView view;
    if (!DrawingHostView(db, aspect, &view)) return false;
    SetHostView(viewport, view);
    return view.wholeDrawing;
}
