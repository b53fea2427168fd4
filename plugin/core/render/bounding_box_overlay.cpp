#include "bounding_box_overlay.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "mesh_records.h"
#include "near_clip.h"
#include "software_canvas.h"
#include "software_frame.h"
#include "view_document.h"
#include "view_projection.h"

namespace {

constexpr uint32_t ToolColour = 0xFFD00E;  // RGB(255, 208, 14) as a pixel
constexpr uint32_t WireframeMode = 1011;

MeshVertex Projected(float x, float y, float z, const ViewCamera& camera) {
    MeshVertex v = {};
    v.x = x;
    v.y = y;
    v.z = z;
    ProjectVertex(v, camera, true);
    return v;
}

// The corner pairs of the twelve edges, X edges first, then Y, then Z: the
// label of an axis goes to the midpoint of its edges nearest the eye.
constexpr int AxisEdges[3][4][2] = {
    {{0, 3}, {1, 2}, {4, 7}, {5, 6}}, {{0, 1}, {2, 3}, {4, 5}, {6, 7}}, {{0, 4}, {1, 5}, {2, 6}, {3, 7}}};

// The anchor of an axis's label: the midpoint of its edges nearest the eye,
// among those in front of the near plane. False when none is.
bool LabelAnchor(const MeshVertex (&c)[8], int axis, const ViewCamera& camera, float nearDepth, MeshVertex& best) {
    bool found = false;
    for (int e = 0; e < 4; ++e) {
        const MeshVertex& a = c[AxisEdges[axis][e][0]];
        const MeshVertex& b = c[AxisEdges[axis][e][1]];
        MeshVertex m = Projected((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f, camera);
        if (m.depth < nearDepth) continue;
        if (!found || m.depth < best.depth) best = m;
        found = true;
    }
    return found;
}

// A label's start along one axis: centred on the anchor, kept one pixel
// inside the buffer.
int32_t PlaceLabel(float anchor, int32_t extent, int32_t bufferSize) {
    int32_t v = TruncatePixel(anchor - float(extent / 2));
    if (v >= 1 && v + extent > bufferSize - 1) v = bufferSize - extent - 1;
    if (v < 1) v = 1;
    return v;
}

// The rectangle from (x0, y0) to (x1, y1), right and bottom excluded, in
// the tool colour, clipped to the canvas.
void FillLabelBackground(Canvas& canvas, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    for (int32_t y = std::max(y0, 0); y < std::min(y1, canvas.height); ++y) {
        for (int32_t x = std::max(x0, 0); x < std::min(x1, canvas.width); ++x) *canvas.Pixel(x, y) = ToolColour;
    }
}

// The twelve edges, each cut at the near plane so that an edge reaching
// behind the eye keeps to its own screen line.
void DrawBoxEdges(Canvas& canvas, const MeshVertex (&c)[8], bool plain, const ViewCamera& camera, float nearDepth) {
    auto line = [&](MeshVertex a, MeshVertex b) {
        if (!ClipSegmentToNear(a, b, nearDepth, camera)) return;
        canvas.penX = TruncatePixel(a.screenX);
        canvas.penY = TruncatePixel(a.screenY);
        canvas.penDepth = a.depth;
        if (plain) canvas.LineTo(TruncatePixel(b.screenX), TruncatePixel(b.screenY));
        else canvas.DepthLineTo(TruncatePixel(b.screenX), TruncatePixel(b.screenY), b.depth, camera.parallel);
    };
    for (int ring = 0; ring < 8; ring += 4) {
        for (int k = 0; k < 4; ++k) line(c[ring + k], c[ring + (k + 1) % 4]);
    }
    for (int k = 0; k < 4; ++k) line(c[k], c[k + 4]);
}

}  // namespace

void FormatBoxLabel(char (&text)[BoxLabelSize], char axis, float extent) {
    std::snprintf(text, sizeof text, "%c : %.3f", axis, double(extent));
}

void DrawBoundingBox(ViewDocument* document, const SoftwareFrame& frame, LabelPainter* labels) {
    const float* b = frame.visibleBounds;
    Canvas* canvas = frame.canvas;
    if (b[0] == FLT_MAX || !canvas) return;
    const ViewCamera& camera = document->camera;
    MeshVertex c[8] = {Projected(b[0], b[2], b[4], camera), Projected(b[0], b[3], b[4], camera),
                       Projected(b[1], b[3], b[4], camera), Projected(b[1], b[2], b[4], camera),
                       Projected(b[0], b[2], b[5], camera), Projected(b[0], b[3], b[5], camera),
                       Projected(b[1], b[3], b[5], camera), Projected(b[1], b[2], b[5], camera)};
    canvas->penColour = ToolColour;
    canvas->depthBuffer = frame.depthBuffer;
    canvas->depthRowWidth = document->bufferWidth;
    float nearDepth = NearPlaneDepth(document);
    DrawBoxEdges(*canvas, c, frame.renderMode == WireframeMode, camera, nearDepth);
    if (!labels) return;
    const char axes[3] = {'X', 'Y', 'Z'};
    for (int axis = 0; axis < 3; ++axis) {
        char text[BoxLabelSize];
        FormatBoxLabel(text, axes[axis], std::fabs(b[2 * axis] - b[2 * axis + 1]));
        MeshVertex anchor = {};
        if (!LabelAnchor(c, axis, camera, nearDepth, anchor)) continue;
        int32_t w = 0, h = 0;
        labels->Measure(canvas->dc, text, document->antiAliasing, &w, &h);
        int32_t x = PlaceLabel(anchor.screenX, w, document->bufferWidth);
        int32_t y = PlaceLabel(anchor.screenY, h, document->bufferHeight);
        FillLabelBackground(*canvas, x - 5, y - 1, x + w + 5, y + h + 1);
        labels->Write(canvas->dc, text, document->antiAliasing, x, y);
    }
}
