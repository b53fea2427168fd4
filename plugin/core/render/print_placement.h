// Where the view goes on a printed page and at what size, and the model
// scale that the page setup shows: printed length per model length.
//
// The page placement keeps the view's proportions, fits it into the
// printable area times the page-setup zoom, centres it and moves it by the
// page-setup offsets, both measured in printable page widths; the zoom and
// offsets are held within the page setup's bounds.
#pragma once

#include <cmath>
#include <cstdint>

class PrintSetup;

struct PrintPlacement {
    double scale;              // device pixels per view pixel; 0 for an empty page or view
    int32_t originX, originY;  // device position of the view's top-left corner
};

// The fit of a view into a page: min((page - 1) / view) on both axes times
// zoom; 0 when the page or the view has no size.
double FitScale(int32_t pageWidth, int32_t pageHeight, int32_t viewWidth, int32_t viewHeight, double zoom);
PrintPlacement PlacePrintPage(int32_t pageWidth, int32_t pageHeight, int32_t viewWidth, int32_t viewHeight, double zoom,
                              float offsetX, float offsetY);
// A device position of the page, held far inside the integers: whatever
// the zoom, the offsets or a position far off the view, nothing placed
// overflows.
int32_t PagePixel(double value);
// A view-pixel position on the page.
inline int32_t PlaceX(const PrintPlacement& p, float x) {
    return PagePixel(std::trunc(double(x) * p.scale) + p.originX);
}
inline int32_t PlaceY(const PrintPlacement& p, float y) {
    return PagePixel(std::trunc(double(y) * p.scale) + p.originY);
}

// Printed length per model length for one model unit (the layer list's
// units code, 1 Inches .. 20 Parsecs): converts printed inches per model
// unit into the model unit on both sides. 1 for codes it does not know.
double UnitFactor(uint32_t unitCode);

// The page setup's round scales, "1/1000" .. "1000".
struct PrintScaleChoice {
    const char* text;
    double factor;
};
constexpr int PrintScaleChoiceCount = 19;
extern const PrintScaleChoice PrintScaleChoices[PrintScaleChoiceCount];

// The model scale of the page for a zoom, on the print setup's document as
// it is projected: 0 in a perspective view, in a view with no horizontal
// model axis, without shown vertices, when they share one position along
// that axis, or when the page has no size. Stores the fit in scale.
double ModelScale(PrintSetup& setup, double zoom);
// The zoom that makes the model scale `wanted`; the zoom itself when the
// scale cannot be measured (0) or wanted is 0.
double ZoomForModelScale(PrintSetup& setup, double zoom, double wanted);
