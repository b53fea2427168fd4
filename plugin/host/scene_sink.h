// SceneSink: the capture sink that fills the layers of one scene document
// (not owned) and, after a fresh capture, places the camera on it.
#pragma once

#include "capture_sink.h"

class SceneSink : public CaptureSink {
public:
    explicit SceneSink(ViewDocument* scene) { document = scene; }

    Layer* AddLayer(LayerList* list, const char* name, uint8_t on) override;
    void AddVertex(Layer* layer, float x, float y, float z) override;
    void AddLine(Layer* layer, uint32_t a, uint32_t b, uint32_t colour) override;
    void AddTriangle(Layer* layer, uint32_t a, uint32_t b, uint32_t c, uint32_t colour) override;
    LayerText* AddText(Layer* layer, const char* text) override;
    // The camera on the scene: bounds, a perspective view fitted to them,
    // the keyboard step a fiftieth of the sum of the extents (0 for a scene
    // without geometry, which is fitted as a unit box).
    void Finish() override;
};
