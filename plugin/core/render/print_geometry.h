// What a vector page of the print holds, as device-space primitives that
// the printer's drawing code paints in order: the wireframe (every shown
// layer's edges, or its triangle sides where it has none) and the solid
// faces (every triangle in front of the eye, split and ordered back to
// front by the BSP tree, each filled with its shaded colour and outlined
// along the scene's own edges when outlines are on).
//
// Everything is placed with the page's PrintPlacement from the document's
// current camera, after the document was projected.
#pragma once

#include <cstdint>
#include <vector>

#include "print_placement.h"

class Layer;
class ViewDocument;
struct BspProgress;

struct PrintPoint {
    int32_t x, y;
};

struct PrintSegment {
    PrintPoint a, b;
    uint32_t colour;     // 0x00BBGGRR: a pen of its own, one device pixel wide
    uint8_t currentPen;  // drawn with the device's current pen instead
};

struct PrintFace {
    std::vector<PrintPoint> points;
    uint32_t fill;                  // 0x00BBGGRR
    std::vector<uint8_t> outlined;  // per corner: the side to the next corner is outlined
};

// The segments of one layer: its edges in their colours, or without edges
// its triangle sides in the current pen; segments behind the eye of a
// perspective view, or wholly cut away by the section, are left out; one
// end cut away ends at the section plane.
void CollectLayerWireframe(const ViewDocument& document, const Layer& layer, const PrintPlacement& place,
                           std::vector<PrintSegment>& out);
// The wireframe of every shown layer.
void CollectWireframe(const ViewDocument& document, const PrintPlacement& place, std::vector<PrintSegment>& out);

// The solid faces, farthest first. False when memory ran out (out holds
// what was made before). The scene's records are left as they were.
bool CollectSolidFaces(const ViewDocument& document, const PrintPlacement& place, std::vector<PrintFace>& out,
                       BspProgress* progress = nullptr);

// The brightness of a face with the camera-space unit normal n under the
// camera-space unit vector towards the light: ambient plus diffuse as the
// solid renderer weighs them; turned faces are lit with autoOriented.
float FaceBrightness(const float n[3], const float towardsLight[3], float ambiance, float intensity,
                     uint8_t autoOriented);
// The colour's bytes times b, each clamped to 0 .. 255.
uint32_t ShadedColour(uint32_t colour, float b);
