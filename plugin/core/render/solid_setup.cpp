/*
 * Decides which triangles a solid frame draws and leaves the answer in each triangle's flags and
 * screen box. SetUpSolidTriangles takes the layers IsSolidLayer accepts and puts their triangles
 * through the facing, near-plane, buffer and section tests in turn; the first failed test leaves a
 * triangle unmarked. Vertex depths, screen positions and hidden marks are only read here, so they
 * must already be those of this frame.
 */
#include "solid_setup.h"

#include <algorithm>

#include "layer.h"
#include "layer_list.h"
#include "near_clip.h"
#include "software_canvas.h"
#include "software_frame.h"
#include "vector_math.h"
#include "view_document.h"

namespace {

// Clamped before narrowing, since a plain cast would wrap: 40000 becomes 32767, not -25536, and
// the box stays on the correct side of the buffer.
int16_t ToBoxCoordinate(float v) { return int16_t(std::clamp<int32_t>(TruncatePixel(v), INT16_MIN, INT16_MAX)); }

// Bits TriangleDrawn and TriangleCut of a triangle in front of the eye and
// on the buffer, from the section plane's hidden marks on its corners.
uint8_t SectionBits(const ViewDocument* document, const Layer* layer, const MeshTriangle& t) {
    if (document->sectionCut != 1 || IsBaseLayer(layer)) return TriangleDrawn;
    int kept = 0;
    for (int i = 0; i < 3; ++i) kept += (layer->vertices[t.VertexOf(i)].flags & VertexHidden) ? 0 : 1;
    if (kept == 0) return 0;
    // With one or two corners kept, the plane passes through the triangle, so it is drawn with
    // both bits set: 0x01 | 0x02 = 0x03.
    return kept == 3 ? TriangleDrawn : TriangleDrawn | TriangleCut;
}

int CornersBehindNear(const Layer* layer, const MeshTriangle& t, float nearDepth) {
    int behind = 0;
    for (int i = 0; i < 3; ++i) behind += layer->vertices[t.VertexOf(i)].depth < nearDepth ? 1 : 0;
    return behind;
}

// The box is xmin, xmax, ymin, ymax. The first corner overwrites all four, so values left from an
// earlier frame do not matter.
void WidenBox(int16_t box[4], bool first, float screenX, float screenY) {
    int16_t x = ToBoxCoordinate(screenX), y = ToBoxCoordinate(screenY);
    if (first || x < box[0]) box[0] = x;
    if (first || x > box[1]) box[1] = x;
    if (first || y < box[2]) box[2] = y;
    if (first || y > box[3]) box[3] = y;
}

// The screen box of the part of the triangle in front of the near plane.
void ComputeNearCutScreenBox(const Layer* layer, MeshTriangle& t, float nearDepth, const ViewCamera& camera) {
    // One plane cuts a triangle into at most four corners: one corner behind leaves a
    // quadrilateral, two leave a triangle.
    ClipCorner in[3], out[4];
    for (int i = 0; i < 3; ++i) in[i] = {layer->vertices[t.VertexOf(i)], {0.0f, 0.0f, 0.0f}};
    int count = ClipTriangleToNear(in, nearDepth, camera, out);
    for (int i = 0; i < count; ++i) WidenBox(t.screenBox, i == 0, out[i].v.screenX, out[i].v.screenY);
}

}  // namespace

bool IsSolidLayer(const ViewDocument* document, int index) {
    const Layer* layer = document->layers->layers[index];
    bool drawn = IsBaseLayer(layer) ||
                 (layer->alwaysWireframe == 0 && layer->IsShown(document->layerMode, index == document->currentLayer));
    return drawn && layer->triangleCount > 0 && ReachesBuffer(layer, document->bufferWidth, document->bufferHeight);
}

void ComputeScreenBox(const Layer* layer, MeshTriangle& triangle) {
    for (int i = 0; i < 3; ++i) {
        const MeshVertex& v = layer->vertices[triangle.VertexOf(i)];
        WidenBox(triangle.screenBox, i == 0, v.screenX, v.screenY);
    }
}

bool BoxOverlapsBuffer(const int16_t box[4], int32_t width, int32_t height) {
    // Both ends are inclusive: at width 200, a box starting at x = 199 overlaps and one starting
    // at 200 does not.
    return box[0] <= width - 1 && box[1] >= 0 && box[2] <= height - 1 && box[3] >= 0;
}

void SetUpSolidTriangles(ViewDocument* document, uint8_t backFaceCulling, const float view[3], float nearDepth) {
    LayerList* list = document->layers;
    for (int i = 0; i < list->layerCount; ++i) {
        if (!IsSolidLayer(document, i)) continue;
        Layer* layer = list->layers[i];
        bool cullBack = backFaceCulling == 1 && !IsBaseLayer(layer);
        for (int k = 0; k < layer->triangleCount; ++k) {
            MeshTriangle& t = layer->triangles[k];
            // Cleared before any test, so every continue below leaves the triangle undrawn; other
            // flag bits are kept.
            t.flags &= uint8_t(~(TriangleDrawn | TriangleCut | TriangleNearCut));
            const float normal[3] = {t.nx, t.ny, t.nz};
            if (cullBack && Dot3(normal, view) < 0.0f) continue;
            int behind = CornersBehindNear(layer, t, nearDepth);
            if (behind == 3) continue;
            // The corners' own screen positions serve only when all three are in front of the near
            // plane; otherwise the box comes from the clipped outline.
            if (behind == 0) ComputeScreenBox(layer, t);
            else ComputeNearCutScreenBox(layer, t, nearDepth, document->camera);
            if (!BoxOverlapsBuffer(t.screenBox, document->bufferWidth, document->bufferHeight)) continue;
            uint8_t section = SectionBits(document, layer, t);
            // A triangle the section plane removes gets no near-cut bit either, so its three bits
            // stay zero.
            if (section != 0 && behind != 0) section |= TriangleNearCut;
            t.flags |= section;
        }
    }
}
