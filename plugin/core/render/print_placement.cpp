#include "print_placement.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "layer.h"
#include "layer_list.h"
#include "print_setup.h"
#include "view_document.h"

double FitScale(int32_t pageWidth, int32_t pageHeight, int32_t viewWidth, int32_t viewHeight, double zoom) {
    if (pageWidth <= 1 || pageHeight <= 1 || viewWidth <= 0 || viewHeight <= 0) return 0.0;
    return std::min(double(pageWidth - 1) / viewWidth, double(pageHeight - 1) / viewHeight) * zoom;
}

int32_t PagePixel(double value) {
    // Far beyond any page, and far from the ends of the integers, so that
    // the sums of positions a page is drawn with cannot overflow.
    constexpr double Limit = 1 << 28;
    if (std::isnan(value)) return 0;
    return int32_t(std::clamp(value, -Limit, Limit));
}

PrintPlacement PlacePrintPage(int32_t pageWidth, int32_t pageHeight, int32_t viewWidth, int32_t viewHeight, double zoom,
                              float offsetX, float offsetY) {
    PrintPlacement p;
    p.scale = FitScale(pageWidth, pageHeight, viewWidth, viewHeight, ClampPrintZoom(zoom));
    double width = double(pageWidth), height = double(pageHeight);
    p.originX = PagePixel(std::trunc((width - std::trunc(viewWidth * p.scale) - 1) / 2) +
                          std::trunc(width * ClampPrintOffset(offsetX)));
    // The vertical offset too is measured in page widths.
    p.originY = PagePixel(std::trunc((height - std::trunc(viewHeight * p.scale) - 1) / 2) +
                          std::trunc(width * ClampPrintOffset(offsetY)));
    return p;
}

double UnitFactor(uint32_t unitCode) {
    // Printed inches per model unit times the factor gives the printed
    // length per model length, both in the model's unit.
    switch (unitCode) {
    case 1: return 1.0;            // inches
    case 2: return 1.0 / 12.0;     // feet
    case 3: return 1.0 / 63360.0;  // miles
    case 4: return 25.4;           // millimetres
    case 5: return 2.54;           // centimetres
    case 6: return 0.0254;         // metres
    case 7: return 0.0000254;      // kilometres
    case 8: return 0.001;
    default: return 1.0;
    }
}

const PrintScaleChoice PrintScaleChoices[PrintScaleChoiceCount] = {
    {"1/1000", 0.001}, {"1/500", 0.002}, {"1/200", 0.005}, {"1/100", 0.01}, {"1/50", 0.02},
    {"1/20", 0.05},    {"1/10", 0.1},    {"1/5", 0.2},     {"1/2", 0.5},    {"1", 1.0},
    {"2", 2.0},        {"5", 5.0},       {"10", 10.0},     {"20", 20.0},    {"50", 50.0},
    {"100", 100.0},    {"200", 200.0},   {"500", 500.0},   {"1000", 1000.0}};

namespace {
// The model axis that runs along the screen's horizontal in a standard
// parallel view: 0 for x, 1 for y, -1 for none.
int HorizontalAxis(uint32_t viewKind) {
    switch (viewKind) {
    case 1:
    case 3:
    case 6:
    case 8: return 0;
    case 2:
    case 7: return 1;
    default: return -1;
    }
}
}  // namespace

double ModelScale(PrintSetup& setup, double zoom) {
    const ViewDocument* d = setup.document;
    if (!d || d->camera.viewKind == ViewKindPerspective || !d->layers) return 0.0;
    int axis = HorizontalAxis(d->camera.viewKind);
    if (axis < 0) return 0.0;
    float smallest = FLT_MAX, largest = -FLT_MAX, screenAtSmallest = 0.0f, screenAtLargest = 0.0f;
    const LayerList& list = *d->layers;
    for (int i = 0; i < list.layerCount; ++i) {
        const Layer* layer = list.layers[i];
        if (!layer || !layer->IsShown(d->layerMode, i == d->currentLayer)) continue;
        for (int k = 0; k < layer->vertexCount; ++k) {
            const MeshVertex& v = layer->vertices[k];
            float c = axis == 0 ? v.x : v.y;
            if (c > largest) largest = c, screenAtLargest = v.screenX;
            if (c < smallest) smallest = c, screenAtSmallest = v.screenX;
        }
    }
    if (largest == -FLT_MAX || !(largest > smallest)) return 0.0;
    setup.scale = FitScale(setup.pageWidth, setup.pageHeight, d->viewWidth, d->viewHeight, zoom);
    if (setup.dpiX <= 0) return 0.0;
    // In the views that look along +x or +y the axis runs right to left:
    // the scale is the length ratio, whatever the direction.
    double pixelsPerUnit = std::fabs(double(screenAtLargest - screenAtSmallest)) / double(largest - smallest);
    return pixelsPerUnit * setup.scale / setup.dpiX * UnitFactor(d->layers->modelUnit);
}

double ZoomForModelScale(PrintSetup& setup, double zoom, double wanted) {
    double current = ModelScale(setup, zoom);
    if (current == 0.0 || wanted == 0.0) return zoom;
    return zoom * wanted / current;
}
