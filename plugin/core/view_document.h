// ViewDocument: one scene with what the viewer shows of it.
//
// So far only the fields that the layers and the camera read are here, in
// the order of the full record, with the defaults the document's
// constructor gives them. The other display options, the sun, the texts,
// the light, the buffers and canvas, slides, animations and the page setup,
// the constructor, the destructor (which will own `layers`) and the view
// operations arrive with the document itself.
#pragma once

#include <cfloat>
#include <cstdint>

#include "plugin/core/command_ids.h"
#include "plugin/core/view_camera.h"

class LayerList;

class ViewDocument {
public:
    uint8_t antiAliasing = 0;          // render at twice the view size
    uint8_t inverseFaces = 0;          // face normals negated
    uint8_t layersOffInWireframe = 0;  // hidden layers still drawn in wireframe
    uint32_t layerMode = CmdLayerModeActive;
    int32_t currentLayer = -1;         // -1 none
    uint8_t sectionCut = 0;
    // Section plane a, b, c, d: points with a*x + b*y + c*z + d at or below
    // 0 are cut away; all FLT_MAX until placed.
    float clipPlane[4] = {FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX};
    LayerList* layers = nullptr;
    ViewCamera camera = {};
    int32_t viewWidth = 0, viewHeight = 0;      // window size in pixels
    int32_t bufferWidth = 0, bufferHeight = 0;  // rendering size
};
