// SceneProjection: what the scene's records read of the document that
// holds them when they are projected onto the screen or a camera is fitted
// to them: the camera, the section cut, the render buffer's size and which
// layers are shown. A document hands out its own (ViewDocument::Projection);
// tests may build one in code. The records thus do not depend on their
// container.
#pragma once

#include <cstdint>

class LayerList;
struct ViewCamera;

struct SceneProjection {
    const ViewCamera* camera = nullptr;
    const LayerList* layers = nullptr;
    const float* clipPlane = nullptr;  // the section plane's four coefficients
    uint8_t sectionCut = 0;            // 1: the plane hides what lies behind it
    uint8_t layersOffInWireframe = 0;  // hidden layers still drawn in wireframe
    uint32_t layerMode = 0;
    int32_t currentLayer = -1;
    int32_t bufferWidth = 0, bufferHeight = 0;
};
