// The window of a saved view (a drawing's active viewport), as the host
// opens the drawing with it: its centre in the world, the screen's axes,
// and its width and height on the plane of the view. The view keeps its
// centre in display coordinates, about its target; a window that leaves
// part of what it shows out is fitted to it, as the host fits it.
#pragma once

#include <cstdint>

#include "dxf_geometry.h"

struct DxfViewWindow {
    DxfVec centre;
    DxfVec right{1, 0, 0}, up{0, 1, 0};
    DxfVec toEye{0, 0, 1};  // unit, from the centre to the eye
    double width = 1, height = 1;
};

// The screen's right and up axes of a view along the direction (from the
// target to the eye) with its twist: the arbitrary axes of the plane
// normal to the direction (as an extrusion's), turned back by the twist,
// which turns the drawing counter-clockwise on the screen. (1, 0, 0) and
// (0, 1, 0) for a plan view without twist.
void ViewScreenAxes(const DxfVec& direction, double twist, DxfVec* right, DxfVec* up);

// The window of a view whose centre lies at (x, y) of the display
// coordinates about the target, height high and aspect times as wide (as
// wide as the picture's shape when aspect is not a positive number),
// widened to the picture's shape (width over height). The direction is
// not of length 0.
DxfViewWindow SavedViewWindow(const DxfVec& target, const DxfVec& direction, double twist, double x, double y,
                              double height, double aspect, double pictureAspect);

// Fits a window to the points of a drawing: the points it shows, when
// they are most of the drawing (three in four), else all of them. The
// centre moves along the line of sight to the depth of their middle; when
// they do not lie inside the window less a margin of a twentieth of its
// size on each side, the window is centred on them and sized to hold them
// with that margin, its shape kept.
class DxfWindowFit {
public:
    explicit DxfWindowFit(const DxfViewWindow& window) : window_(window) {}
    void Add(const DxfVec& p);
    // The window fitted; the window itself when no point was added.
    DxfViewWindow Fitted() const;

private:
    // The points' box across and up the screen, about the window's centre,
    // and in the world.
    struct Box {
        double across[2] = {HUGE_VAL, -HUGE_VAL}, along[2] = {HUGE_VAL, -HUGE_VAL};
        DxfVec low{HUGE_VAL, HUGE_VAL, HUGE_VAL}, high{-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
        void Add(const DxfVec& p, double u, double v);
    };
    DxfViewWindow window_;
    Box shown_, all_;
    int64_t shownCount_ = 0, count_ = 0;
};
