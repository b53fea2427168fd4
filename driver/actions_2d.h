// The 2D and device-coordinate actions: dots, polygons, polylines and
// polytriangles (plain, colorized and Gouraud) in window coordinates
// clipped to the rendition's clip rectangle (2D, 2DI) or in device
// coordinates unclipped (DC, DCI), with float or integer points.
#pragma once

class HT_Renderer_Data;

// Installs the 32 actions in the renderer's action table.
void Install2DActions(HT_Renderer_Data& renderer);
