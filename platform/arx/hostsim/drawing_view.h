// The view the host opens a drawing with: the view the drawing was saved
// with (its active viewport), or, for a drawing without one, its extents
// seen from the top. The host's views carry no field size to the viewer,
// only the eye and the lens, so a parallel view puts its eye where a lens
// of that length sees the view's whole field at the target.
#pragma once

#include "acdb.h"

struct HostView {
    AcGePoint3d position, target;
    AcGeVector3d up;
    double fieldWidth = 0.0, fieldHeight = 0.0, lens = 50.0;
    bool perspective = false;
    // The view holds every entity of the drawing that has extents: fitted
    // around them all, or saved holding them. A view that keeps part of the
    // drawing out (its author's choice) shows some of it cut by its edge.
    bool wholeDrawing = false;
    // How many sizes of the drawing's box are flat (picture_check.h): a
    // drawing that is a line or a point rightly shows as one.
    int flatSizes = 0;
};

// The film width in millimetres that a lens length is measured against.
inline constexpr double HostFilmWidth = 36.80025100708008;

// The view of a drawing shown in a window of that width over height: its
// own view with the field widened to the window's shape; when that leaves
// part of what it shows out, or shows a small part of the drawing (less
// than three entities in four), centred on that part, or on the whole
// drawing, and widened to hold it. Without a view of its own, its extents
// from the top with a margin. False for a drawing that has neither.
bool DrawingHostView(AcDbDatabase& db, double windowAspect, HostView* view);

// The view made the host's view of that viewport, with its lens.
void SetHostView(int viewport, const HostView& view);
// The drawing's view fitted to the viewport's shape made its view; nothing
// for a drawing without view or geometry. Whether the view holds the whole
// drawing.
bool SetHostViewOfDrawing(int viewport, AcDbDatabase& db);
