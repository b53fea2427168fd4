#include "wireframe_pass.h"

#include "layer.h"
#include "layer_list.h"
#include "near_clip.h"
#include "scheme_colours.h"
#include "software_canvas.h"
#include "software_frame.h"
#include "view_document.h"
#include "view_projection.h"

namespace {

// The state of one edge pass: the canvas, how lines are drawn, and the
// density accumulator that thins the edges while the view is dragged.
struct EdgePass {
    const ViewDocument* document;
    Canvas& canvas;
    uint8_t withDepth;
    float nearDepth;  // camera depth where lines are cut
    float density;
    float accumulated;
};

// Inside a solid frame: the shown layers kept in wireframe and, on request,
// the layers switched off. Otherwise the shown layers, and the base layer
// when baseAlways. Either only near the buffer.
bool IsEdgeLayer(const ViewDocument* document, int index, uint8_t withDepth, bool baseAlways) {
    const Layer* layer = document->layers->layers[index];
    bool shown = layer->IsShown(document->layerMode, index == document->currentLayer);
    bool drawn = withDepth == 1 ? (shown ? layer->alwaysWireframe == 1 : document->layersOffInWireframe == 1)
                                : ((baseAlways && IsBaseLayer(layer)) || shown);
    return drawn && ReachesBuffer(layer, document->bufferWidth, document->bufferHeight);
}

void Segment(EdgePass& p, const MeshVertex& a, const MeshVertex& b) {
    p.canvas.penX = TruncatePixel(a.screenX);
    p.canvas.penY = TruncatePixel(a.screenY);
    if (p.withDepth == 1) {
        p.canvas.penDepth = a.depth;
        p.canvas.DepthLineTo(TruncatePixel(b.screenX), TruncatePixel(b.screenY), b.depth, p.document->camera.parallel);
    } else {
        p.canvas.LineTo(TruncatePixel(b.screenX), TruncatePixel(b.screenY));
    }
}

// One edge from a to b: left out when wholly beyond the near plane, when
// cut away, or thinned out; ended on the section plane when one end is cut
// away, and on the near plane when it reaches behind the eye.
void DrawEdge(EdgePass& p, MeshVertex a, MeshVertex b) {
    const ViewCamera& camera = p.document->camera;
    if (a.depth < p.nearDepth && b.depth < p.nearDepth) return;
    bool hiddenA = (a.flags & VertexHidden) != 0, hiddenB = (b.flags & VertexHidden) != 0;
    if (hiddenA && hiddenB) return;
    if (p.density != 1.0f) {
        p.accumulated += p.density;
        if (p.accumulated < 1.0f) return;
        p.accumulated -= 1.0f;
    }
    if (hiddenA || hiddenB) {  // from the kept end to the plane
        MeshVertex crossing = SectionCrossing(a, b, p.document->clipPlane, camera);
        if (hiddenA) a = b;
        b = crossing;
    }
    if (ClipSegmentToNear(a, b, p.nearDepth, camera)) Segment(p, a, b);
}

int CountSceneEdges(const LayerList* list) {
    int count = 0;
    for (int i = 0; i < list->layerCount; ++i) {
        if (!IsBaseLayer(list->layers[i])) count += list->layers[i]->edgeCount;
    }
    return count;
}

}  // namespace

void DrawEdges(ViewDocument* document, const SoftwareFrame& frame, uint8_t withDepth) {
    Canvas* canvas = frame.canvas;
    LayerList* list = document->layers;
    if (!canvas || !list || (withDepth == 1 && !frame.depthBuffer)) return;
    if (withDepth == 1) {
        canvas->depthBuffer = frame.depthBuffer;
        canvas->depthRowWidth = document->bufferWidth;
    }
    EdgePass p = {document, *canvas, withDepth, NearPlaneDepth(document), canvas->edgeDensity, 0.0f};
    // Lines keep their colour where it stands out from the background.
    uint32_t background = 0;
    GetSchemeColours(&background, nullptr, nullptr);
    bool colourSet = false;
    uint32_t lastColour = 0;
    for (int i = 0; i < list->layerCount; ++i) {
        if (!IsEdgeLayer(document, i, withDepth, true)) continue;
        const Layer* layer = list->layers[i];
        p.accumulated = 0.0f;
        // The base's grid keeps its pattern colours.
        bool base = IsBaseLayer(layer);
        for (int k = 0; k < layer->edgeCount; ++k) {
            const MeshEdge& e = layer->edges[k];
            uint32_t colour = base ? e.colour : LineColourOn(e.colour, background);
            if (!colourSet || colour != lastColour) {
                canvas->penColour = SwapRedBlue(colour);
                lastColour = colour;
                colourSet = true;
            }
            DrawEdge(p, layer->vertices[e.vertexA], layer->vertices[e.vertexB]);
        }
    }
    if (CountSceneEdges(list) != 0) return;
    // No edges anywhere: the triangles' sides in black, or in white over a
    // dark background.
    for (int i = 0; i < list->layerCount; ++i) {
        const Layer* layer = list->layers[i];
        if (layer->triangleCount == 0 || !IsEdgeLayer(document, i, withDepth, false)) continue;
        canvas->penColour = LineColourOn(0x000000, background);
        p.accumulated = 0.0f;
        for (int k = 0; k < layer->triangleCount; ++k) {
            const MeshTriangle& t = layer->triangles[k];
            for (int side = 0; side < 3; ++side) {
                DrawEdge(p, layer->vertices[t.VertexOf(side)], layer->vertices[t.VertexOf((side + 1) % 3)]);
            }
        }
    }
}
