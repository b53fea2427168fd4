// The demo's look at its own picture of a drawing: which pixels differ
// from the background, leaving out the orientation widget's square in the
// bottom-right corner, the box they span, and whether any of them lies on
// the picture's edge (a view fitted to the whole drawing then lets it run
// off the picture). The background is the colour most pixels of the edge
// have.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The orientation widget's square and a little room around it.
inline constexpr int WidgetCorner = 80;

struct PictureLook {
    uint32_t background = 0;
    int64_t drawn = 0;   // pixels of another colour, the widget's corner left out
    int64_t onEdge = 0;  // of those, the ones on the outermost rows and columns
    int width = 0, height = 0;  // the picture's
    // The box the drawn pixels span, in pixels; empty when none is drawn.
    int left = 0, top = 0, right = -1, bottom = -1;
    int SpanX() const { return right - left + 1; }
    int SpanY() const { return bottom - top + 1; }
};

// pixels: 0x00RRGGBB, row by row.
PictureLook LookAtPicture(const std::vector<uint32_t>& pixels, int width, int height, int corner = WidgetCorner);

// Why the picture of a scene with geometry fails to show it, or empty.
// wholeDrawing: the view holds the whole drawing, so none of it may touch
// the edge, and it must span a real part of the picture (a quarter of its
// width or height at least, and more than a line's few pixels across): a
// dot or a flat model seen edge-on is no picture of it. A view that keeps
// part of the drawing out (a drawing's own saved view) shows it cut by the
// edge, and its picture need only show some of it.
std::string PictureFault(const PictureLook& look, bool wholeDrawing);
