// What an import may change in a document, taken before it starts so that
// a failed import can be undone: the layer count and, per layer already
// there, its record counts and the fields a filter writes; the cameras,
// the light and the layer list's host objects.
#pragma once

#include <cstdint>
#include <vector>

#include "scene_light.h"
#include "view_camera.h"

class Layer;
class ViewDocument;

class DocumentSnapshot {
public:
    explicit DocumentSnapshot(ViewDocument& document);
    // Removes what came after the snapshot and puts the fields back.
    void Restore();

private:
    struct LayerState {
        Layer* layer;
        int32_t vertexCount, edgeCount, triangleCount, textCount, entityCount;
        float opacity;
        uint8_t visible;
    };
    ViewDocument& document;
    bool listCreated = false;
    int32_t layerCount = 0;
    int32_t hostObjectCount = 0;
    std::vector<LayerState> layers;
    ViewCamera camera, savedCamera;
    SceneLight light;
};
