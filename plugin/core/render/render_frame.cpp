#include "render_frame.h"

#include <algorithm>
#include <cfloat>

#include "base_grid.h"
#include "bounding_box_overlay.h"
#include "image_filters.h"
#include "layer.h"
#include "layer_list.h"
#include "software_canvas.h"
#include "software_frame.h"
#include "solid_renderer.h"
#include "stopwatch.h"
#include "view_document.h"
#include "wireframe_pass.h"

namespace {

// The canvas exists at the buffer's size: its bitmap was not refused and
// no resize is half done.
bool CanvasReady(const ViewDocument* document) {
    const Canvas& canvas = document->canvas;
    return canvas.bits && document->bufferWidth > 0 && document->bufferHeight > 0 &&
           canvas.width == document->bufferWidth && canvas.height == document->bufferHeight;
}

// The frame record of the passes, from the document's options. The light
// view of the last shadow map stays until a new map replaces it.
SoftwareFrame FrameOf(ViewDocument* document, SolidFrameEvents* events) {
    SoftwareFrame frame;
    frame.canvas = &document->canvas;
    frame.depthBuffer = document->depthBuffer;
    frame.renderMode = document->renderMode;
    frame.lightVisible = document->lightVisible;
    frame.shadows = document->shadows;
    frame.outlines = document->outlines;
    frame.backFaceCulling = document->backFaceCulling;
    frame.autoOrientedFaces = document->autoOrientedFaces;
    frame.frameFocusCheck = document->frameFocusCheck;
    frame.light = document->light;
    std::copy(document->visibleBounds, document->visibleBounds + 6, frame.visibleBounds);
    frame.workCamera = document->workCamera;
    frame.events = events;
    return frame;
}

// Without a software solid pass the depth buffer holds an older frame (or
// nothing yet): it is set to "nothing near", so that the box overlay, drawn
// depth-tested in these modes, is not hidden by a picture no longer shown.
void ClearDepth(ViewDocument* document) {
    if (!document->depthBuffer) return;
    float nothingNear = document->camera.parallel == 1 ? FLT_MAX : 0.0f;
    std::fill(document->depthBuffer,
              document->depthBuffer + size_t(document->bufferWidth) * size_t(document->bufferHeight), nothingNear);
}

void FinishDrawing(const FrameServices& services) {
    if (services.finishDrawing) services.finishDrawing();
}

BaseGridScope::Kind BaseFor(const ViewDocument* document, BaseGridScope::Kind kind) {
    return document->baseVisible == 1 ? kind : BaseGridScope::NoBase;
}

// The renderer of the render mode, with the base layer around it. The
// solid base is gone before the edge pass, so it is never outlined.
void RunRenderer(ViewDocument* document, SoftwareFrame& frame, const FrameServices& services) {
    switch (document->renderMode) {
    case RenderModeWireframe: {
        BaseGridScope base(document, BaseFor(document, BaseGridScope::WireframeBase));
        DrawEdges(document, frame, 0);
        return;
    }
    case RenderModeSolid: {
        {
            BaseGridScope base(document, BaseFor(document, BaseGridScope::SolidBase));
            RenderSolid(document, frame);
        }
        DrawEdges(document, frame, 1);
        return;
    }
    case RenderModeOpenGL: {
        ClearDepth(document);
        BaseGridScope base(document, BaseFor(document, BaseGridScope::SolidBase));
        if (services.openGL) services.openGL(document, document->canvas.dc);
        FinishDrawing(services);
        return;
    }
    default: ClearDepth(document); return;
    }
}

}  // namespace

FrameServices& ViewerFrameServices() {
    static FrameServices services;
    return services;
}

void RenderSoftware(ViewDocument* document, const FrameServices& services) {
    if (!document->layers || !CanvasReady(document)) return;
    int32_t stopwatch = int32_t(document->kind);
    StopwatchMs(stopwatch, 1);
    FinishDrawing(services);  // the background the caller painted
    SoftwareFrame frame = FrameOf(document, services.events);
    RunRenderer(document, frame, services);
    document->workCamera = frame.workCamera;
    // Layer texts belong to the standard views, never to the perspective one.
    if (document->camera.viewKind != ViewKindPerspective && services.texts) {
        DrawLayerTexts(document, document->canvas.dc, *services.texts);
        FinishDrawing(services);
    }
    if (document->boundingBoxVisible == 1) {
        DrawBoundingBox(document, frame, services.labels);
        FinishDrawing(services);
    }
    document->frameValue = uint32_t(StopwatchMs(stopwatch, 0));
    if (document->smoothingFilter == 1) SmoothImage(document->canvas, document->bufferWidth, document->bufferHeight);
    if (document->antiAliasing == 1) ReduceImage(document->canvas, document->bufferWidth, document->bufferHeight);
}

void DrawLayerTexts(ViewDocument* document, HDC__* dc, LayerTextPainter& painter) {
    const LayerList* list = document->layers;
    if (!list) return;
    painter.Begin(dc);
    for (int i = 0; i < list->layerCount; ++i) {
        const Layer* layer = list->layers[i];
        if (!layer->IsShown(document->layerMode, i == document->currentLayer)) continue;
        for (int k = 0; k < layer->textCount; ++k) painter.Draw(dc, *layer->texts[k], document->camera);
    }
    painter.End(dc);
}
