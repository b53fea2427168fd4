// The device-coordinate pixel actions: an image drawn back from a buffer
// region, rectangles of colour pixels and of 16- and 32-bit depth values
// written at their places, and colour or depth rectangles read back into
// an image the framework keeps.
#pragma once

class HT_Renderer_Data;

void InstallPixelActions(HT_Renderer_Data& renderer);
