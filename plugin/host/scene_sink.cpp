/*
 * Capture calls go straight into the document's layers: AddLayer hands out a layer, and the
 * vertex, line, triangle and text calls append to it. Finish measures what they left, so it runs
 * after them.
 */
#include "scene_sink.h"

#include <cmath>

#include "bounding_box.h"
#include "layer.h"
#include "layer_list.h"
#include "view_document.h"

namespace {
constexpr uint32_t FitToScene = 1126;
}  // namespace

// The list passed in is ignored; the layer comes from the scene document's own list. A layer
// switched off is kept, but hidden.
Layer* SceneSink::AddLayer(LayerList*, const char* name, uint8_t on) {
    Layer* layer = document->layers->AddLayer(name);
    if (!layer) return nullptr;
    layer->hasGeometry = 1;
    layer->visible = on;
    return layer;
}

void SceneSink::AddVertex(Layer* layer, float x, float y, float z) { layer->AddVertex(x, y, z, 1); }

void SceneSink::AddLine(Layer* layer, uint32_t a, uint32_t b, uint32_t colour) {
    layer->AddEdge(a, b, colour, 0, 0, 1.0f);
}

void SceneSink::AddTriangle(Layer* layer, uint32_t a, uint32_t b, uint32_t c, uint32_t colour) {
    layer->AddTriangle(a, b, c, colour, 1);
}

LayerText* SceneSink::AddText(Layer* layer, const char* text) { return layer->AddText(text); }

void SceneSink::Finish() {
    LayerList* list = document->layers;
    // Must come before bounds is read below, or the step would miss the new geometry.
    list->UpdateBounds();
    ViewCamera& camera = document->camera;
    camera.centreX = float(document->viewWidth) * 0.5f;
    camera.centreY = float(document->viewHeight) * 0.5f;
    camera.panX = camera.panY = 0.0f;
    // Minimum and maximum alternate, axis by axis: extents of 100, 40 and 10 give a step of 3.
    const float* b = list->bounds;
    // An empty drawing has no extents: the step stays finite.
    float step = (b[1] - b[0] + b[3] - b[2] + b[5] - b[4]) * 0.02f;
    camera.step = BoundingBox::IsEmpty(b) || !std::isfinite(step) ? 0.0f : step;
    camera.name[0] = '\0';
    camera.viewKind = ViewKindPerspective;
    camera.parallel = 0;
    camera.FitScene(document->Projection(), FitToScene);
    document->SetStandardView(ViewKindPerspective, true);
}
