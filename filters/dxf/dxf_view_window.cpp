/*
 * Turns a saved view into a window in world space and fits that window to a drawing's points.
 * SavedViewWindow takes its axes from ViewScreenAxes, and its result seeds DxfWindowFit. Add
 * measures points against that unchanged window and grows two boxes, one for the points shown and
 * one for all. Fitted, called after the last Add, picks a box and returns an adjusted copy.
 */
#include "dxf_view_window.h"

#include <algorithm>
#include <cmath>

namespace {

// The share of a drawing's points a window must show to be fitted to them
// alone, and the margin left about what it is fitted to.
constexpr double MostOfTheDrawing = 0.75;
constexpr double Margin = 0.05;

double Dot(const DxfVec& a, const DxfVec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
DxfVec Sum(const DxfVec& a, const DxfVec& b, double k) { return {a.x + b.x * k, a.y + b.y * k, a.z + b.z * k}; }
DxfVec Difference(const DxfVec& a, const DxfVec& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

}  // namespace

// Rows 0 and 1 of the matrix serve as the plane's axes. In plan view, a quarter-turn twist gives
// right (0, -1, 0) and up (1, 0, 0), so the drawing's x axis points up the screen.
void ViewScreenAxes(const DxfVec& direction, double twist, DxfVec* right, DxfVec* up) {
    const OCMatrice plane = ExtrusionMatrix(direction);
    const double(&a)[4][4] = plane.m;
    const double c = std::cos(twist), s = std::sin(twist);
    *right = {a[0][0] * c - a[1][0] * s, a[0][1] * c - a[1][1] * s, a[0][2] * c - a[1][2] * s};
    *up = {a[0][0] * s + a[1][0] * c, a[0][1] * s + a[1][1] * c, a[0][2] * s + a[1][2] * c};
}

DxfViewWindow SavedViewWindow(const DxfVec& target, const DxfVec& direction, double twist, double x, double y,
                              double height, double aspect, double pictureAspect) {
    DxfViewWindow window;
    ViewScreenAxes(direction, twist, &window.right, &window.up);
    const double length = std::sqrt(Dot(direction, direction));
    window.toEye = {direction.x / length, direction.y / length, direction.z / length};
    window.centre = Sum(Sum(target, window.right, x), window.up, y);
    // Written as a negation so that NaN also falls back to the picture's shape.
    if (!(aspect > 0) || !std::isfinite(aspect)) aspect = pictureAspect;
    // The window only grows: at height 10 and picture shape 2, aspect 1 gives 20 x 10 and aspect 4
    // gives 40 x 20.
    window.width = std::max(height * aspect, height * pictureAspect);
    window.height = window.width / pictureAspect;
    return window;
}

void DxfWindowFit::Box::Add(const DxfVec& p, double u, double v) {
    across[0] = std::min(across[0], u), across[1] = std::max(across[1], u);
    along[0] = std::min(along[0], v), along[1] = std::max(along[1], v);
    low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
}

void DxfWindowFit::Add(const DxfVec& p) {
    const DxfVec offset = Difference(p, window_.centre);
    const double u = Dot(window_.right, offset), v = Dot(window_.up, offset);
    ++count_;
    all_.Add(p, u, v);
    // Depth plays no part, and a point on the border counts as shown.
    if (std::fabs(u) <= window_.width / 2 && std::fabs(v) <= window_.height / 2) {
        ++shownCount_;
        shown_.Add(p, u, v);
    }
}

DxfViewWindow DxfWindowFit::Fitted() const {
    // Empty boxes still hold opposite infinities, whose middle would be NaN.
    if (count_ == 0) return window_;
    const Box& part = double(shownCount_) >= MostOfTheDrawing * double(count_) ? shown_ : all_;
    DxfViewWindow fitted = window_;
    // Across and up the screen nothing changes along the line of sight.
    const DxfVec middle{(part.low.x + part.high.x) / 2, (part.low.y + part.high.y) / 2, (part.low.z + part.high.z) / 2};
    fitted.centre = Sum(fitted.centre, fitted.toEye, Dot(fitted.toEye, Difference(middle, fitted.centre)));
    // A window 110 wide leaves 50 on each side of its centre.
    const double halfWidth = fitted.width / 2 / (1 + 2 * Margin), halfHeight = fitted.height / 2 / (1 + 2 * Margin);
    if (part.across[0] >= -halfWidth && part.across[1] <= halfWidth && part.along[0] >= -halfHeight &&
        part.along[1] <= halfHeight)
        return fitted;
    fitted.centre = Sum(Sum(fitted.centre, fitted.right, (part.across[0] + part.across[1]) / 2), fitted.up,
                        (part.along[0] + part.along[1]) / 2);
    const double shape = fitted.width / fitted.height;
    // Points 10 wide and 20 high at shape 2 give max(11, 44), so 44 x 22. The floor keeps
    // coincident points from giving a window of no size.
    fitted.width = std::max({(part.across[1] - part.across[0]) * (1 + 2 * Margin),
                             (part.along[1] - part.along[0]) * (1 + 2 * Margin) * shape, 1e-9});
    fitted.height = fitted.width / shape;
    return fitted;
}
