// Drawing a layer's 3-D text as flat platform text over the picture: a
// font made for the text at its projected height, turned by its rotation
// and the camera's azimuth, and placed by its justification on the
// projected insertion and alignment points (which the projection has
// filled). The software frame draws with origin (0, 0) and zoom 1,
// printing with its own origin and scale.
#pragma once

#include <windows.h>

class LayerText;
struct ViewCamera;

// Changes nothing in the record; the device context's text colour is
// restored, its background mode is the caller's.
void DrawLayerText(const LayerText& text, HDC dc, const ViewCamera& camera, int originX, int originY, float zoom);
