// DrawingScene: what the viewer takes over when the host hands it a
// drawing: the drawing's scene (owned by the host's record of the drawing)
// and the viewer settings that come with it.
#pragma once

#include <cstdint>

class ViewDocument;

struct DrawingScene {
    ViewDocument* scene = nullptr;
    int32_t navigationMode = 1;
    int32_t activeTool = 0;
    int32_t widgetHover = -1;
    int32_t navigationSubMode = 1024;
    int32_t panelPage = -1;
    int32_t colourScheme = 1085;
};
