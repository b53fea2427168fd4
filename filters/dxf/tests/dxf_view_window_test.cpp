// A saved view's window: its centre carried from display coordinates into
// the world, its size widened to the picture's shape, and its fit to a
// drawing that it shows in part or leaves in its margin.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dxf_view_window.h"

namespace {

void ExpectNear(const DxfVec& got, const DxfVec& expected, const char* what) {
    EXPECT_NEAR(got.x, expected.x, 1e-9) << what;
    EXPECT_NEAR(got.y, expected.y, 1e-9) << what;
    EXPECT_NEAR(got.z, expected.z, 1e-9) << what;
}

TEST(DxfViewWindowTest, TheCentreLiesOnTheScreensAxesAboutTheTarget) {
    const double r = std::sqrt(0.5), s = std::sqrt(1.0 / 6);
    const struct {
        const char* what;
        DxfVec direction;
        double twist;
        DxfVec right, up;
    } cases[] = {
        {"plan", {0, 0, 1}, 0, {1, 0, 0}, {0, 1, 0}},
        // The drawing turned a quarter counter-clockwise: +x up, -y right.
        {"plan, twisted 90 degrees", {0, 0, 1}, DxfPi / 2, {0, -1, 0}, {1, 0, 0}},
        {"from below", {0, 0, -1}, 0, {-1, 0, 0}, {0, 1, 0}},
        {"from the front", {0, -1, 0}, 0, {1, 0, 0}, {0, 0, 1}},
        {"from the south-west, above", {-1, -1, 1}, 0, {r, -r, 0}, {s, s, 2 * s}},
    };
    for (const auto& c : cases) {
        // 8 high and twice as wide about (3, 2) of the screen, in a square
        // picture: as wide as it is, 16 high.
        const DxfViewWindow w = SavedViewWindow({100, 50, 10}, c.direction, c.twist, 3, 2, 8, 2, 1);
        ExpectNear(w.right, c.right, c.what);
        ExpectNear(w.up, c.up, c.what);
        const DxfVec centre{100 + 3 * c.right.x + 2 * c.up.x, 50 + 3 * c.right.y + 2 * c.up.y,
                            10 + 3 * c.right.z + 2 * c.up.z};
        ExpectNear(w.centre, centre, c.what);
        EXPECT_NEAR(w.width, 16, 1e-9) << c.what;
        EXPECT_NEAR(w.height, 16, 1e-9) << c.what;
    }
    // Without an aspect the window takes the picture's shape.
    const DxfViewWindow w = SavedViewWindow({}, {0, 0, 1}, 0, 0, 0, 8, 0, 1.5);
    EXPECT_NEAR(w.width, 12, 1e-9);
    EXPECT_NEAR(w.height, 8, 1e-9);
}

// A window that leaves part of what it shows out (or in its margin, a
// twentieth of its size on each side), or shows little of the drawing, is
// centred on that part, or on the drawing, and fitted to it; a far-off
// stray or a far-reaching line does not shrink the author's view.
TEST(DxfViewWindowTest, AWindowWidensToHoldWhatItShows) {
    const struct {
        const char* what;
        std::vector<DxfVec> points;
        double width, centreX;
    } cases[] = {
        {"inside the window", {{0, 0, 4}, {3, 2, 4}}, 16.0, 0.0},
        {"into its margin", {{0, 0, 4}, {7.5, 0, 4}}, 1.1 * 7.5, 3.75},
        {"beyond it", {{0, 0, 4}, {40, 0, 4}}, 1.1 * 40, 20.0},
        {"beside it, none shown", {{100, 0, 4}, {140, 0, 4}}, 1.1 * 40, 120.0},
        {"a far stray among what it shows",
         {{-2, -2, 4}, {2, 2, 4}, {-1, 1, 4}, {1, -1, 4}, {4000, 1000, 4}},
         16.0,
         0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // From the top over the origin, 8 high, twice as wide, in a square
        // picture.
        DxfWindowFit fit(SavedViewWindow({}, {0, 0, 1}, 0, 0, 0, 8, 2, 1));
        for (const DxfVec& p : c.points) fit.Add(p);
        const DxfViewWindow w = fit.Fitted();
        EXPECT_NEAR(w.width, c.width, 1e-9);
        EXPECT_NEAR(w.height, c.width, 1e-9);
        EXPECT_NEAR(w.centre.x, c.centreX, 1e-9);
        // The centre at the drawing's depth.
        EXPECT_NEAR(w.centre.z, 4.0, 1e-9);
    }
}

}  // namespace
