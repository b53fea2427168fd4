// The demo's look at its own picture of a drawing: which pixels differ
// from the background, the box they span, and whether any of them lies on
// the picture's edge (a view fitted to the whole drawing then lets it run
// off the picture). The background is the colour most pixels of the edge
// have. The picture looked at is the drawing's alone: the viewer's is
// printed without its orientation widget for the look.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PictureLook {
    uint32_t background = 0;
    int64_t drawn = 0;          // pixels of another colour
    int64_t onEdge = 0;         // of those, the ones on the outermost rows and columns
    int width = 0, height = 0;  // the picture's
    // The box the drawn pixels span, in pixels; empty when none is drawn.
    int left = 0, top = 0, right = -1, bottom = -1;
    int SpanX() const { return right - left + 1; }
    int SpanY() const { return bottom - top + 1; }
};

// pixels: 0x00RRGGBB, row by row.
PictureLook LookAtPicture(const std::vector<uint32_t>& pixels, int width, int height);

// How many of the three sizes of a scene's box are flat: next to nothing
// (a thousandth or less) beside the largest. A model flat in two is a
// line, in all three a point (or nothing).
int FlatSizes(double sizeX, double sizeY, double sizeZ);

// Why the picture of a scene with geometry fails to show it, or empty.
// wholeDrawing: the view holds the whole drawing, so none of it may touch
// the edge, and it must span a real part of the picture (a quarter of its
// width or height at least, and more than a line's few pixels across): a
// dot or a flat model seen edge-on is no picture of it. A model that is
// itself a line or a point (flatSizes of its box 2 or 3) rightly shows as
// a line, or as a dot seen end-on, and needs only to show. A view that
// keeps part of the drawing out (a drawing's own saved view) shows it cut
// by the edge, and its picture need only show some of it.
std::string PictureFault(const PictureLook& look, bool wholeDrawing, int flatSizes);

// The pixels where the orientation widget, merged into the picture's
// corner, shows the background over the drawing: shown is the picture as
// the viewer shows it, bare the same view printed without the widget, both
// of one size. The widget's house and marker may cover the drawing; its
// background may not.
int64_t BackgroundOverDrawing(const std::vector<uint32_t>& shown, const std::vector<uint32_t>& bare,
                              uint32_t background);
