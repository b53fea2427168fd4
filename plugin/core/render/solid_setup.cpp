#include "solid_setup.h"

#include <algorithm>

#include "layer.h"
#include "layer_list.h"
#include "software_canvas.h"
#include "software_frame.h"
#include "vector_math.h"
#include "view_document.h"

namespace {

int16_t ToBoxCoordinate(float v) { return int16_t(std::clamp<int32_t>(TruncatePixel(v), INT16_MIN, INT16_MAX)); }

// Bits TriangleDrawn and TriangleCut of a triangle in front of the eye and
// on the buffer, from the section plane's hidden marks on its corners.
uint8_t SectionBits(const ViewDocument* document, const Layer* layer, const MeshTriangle& t) {
    if (document->sectionCut != 1 || IsBaseLayer(layer)) return TriangleDrawn;
    int kept = 0;
    for (int i = 0; i < 3; ++i) kept += (layer->vertices[t.VertexOf(i)].flags & VertexHidden) ? 0 : 1;
    if (kept == 0) return 0;
    return kept == 3 ? TriangleDrawn : TriangleDrawn | TriangleCut;
}

bool AnyCornerBehindEye(const Layer* layer, const MeshTriangle& t) {
    for (int i = 0; i < 3; ++i) {
        if (layer->vertices[t.VertexOf(i)].depth < 0.0f) return true;
    }
    return false;
}

}  // namespace

bool IsSolidLayer(const ViewDocument* document, int index) {
    const Layer* layer = document->layers->layers[index];
    bool drawn = IsBaseLayer(layer) ||
                 (layer->alwaysWireframe == 0 && layer->IsShown(document->layerMode, index == document->currentLayer));
    return drawn && layer->triangleCount > 0 && ReachesBuffer(layer, document->bufferWidth, document->bufferHeight);
}

void ComputeScreenBox(const Layer* layer, MeshTriangle& triangle) {
    int16_t* box = triangle.screenBox;
    for (int i = 0; i < 3; ++i) {
        const MeshVertex& v = layer->vertices[triangle.VertexOf(i)];
        int16_t x = ToBoxCoordinate(v.screenX), y = ToBoxCoordinate(v.screenY);
        if (i == 0 || x < box[0]) box[0] = x;
        if (i == 0 || x > box[1]) box[1] = x;
        if (i == 0 || y < box[2]) box[2] = y;
        if (i == 0 || y > box[3]) box[3] = y;
    }
}

bool BoxOverlapsBuffer(const int16_t box[4], int32_t width, int32_t height) {
    return box[0] <= width - 1 && box[1] >= 0 && box[2] <= height - 1 && box[3] >= 0;
}

void SetUpSolidTriangles(ViewDocument* document, uint8_t backFaceCulling, const float view[3]) {
    LayerList* list = document->layers;
    for (int i = 0; i < list->layerCount; ++i) {
        if (!IsSolidLayer(document, i)) continue;
        Layer* layer = list->layers[i];
        bool cullBack = backFaceCulling == 1 && !IsBaseLayer(layer);
        for (int k = 0; k < layer->triangleCount; ++k) {
            MeshTriangle& t = layer->triangles[k];
            t.flags &= uint8_t(~(TriangleDrawn | TriangleCut));
            const float normal[3] = {t.nx, t.ny, t.nz};
            if (cullBack && Dot3(normal, view) < 0.0f) continue;
            if (AnyCornerBehindEye(layer, t)) continue;
            ComputeScreenBox(layer, t);
            if (!BoxOverlapsBuffer(t.screenBox, document->bufferWidth, document->bufferHeight)) continue;
            t.flags |= SectionBits(document, layer, t);
        }
    }
}
