// Textured device-coordinate triangle strips: faces the framework has
// projected and lit itself, drawn with their texture through a GL texture
// object of the device's own, so no texture kept for 3D primitives is
// written over.
#pragma once

class HT_Renderer_Data;

void InstallTexturedTriangleActions(HT_Renderer_Data& renderer);
