// The driver's 3D actions. Each hands its primitive to the framework's
// routine of the same kind until the driver draws that kind itself.
#pragma once

class HT_Renderer_Data;

// Installs the eight 3D actions in the renderer's action table.
void Install3DActions(HT_Renderer_Data& renderer);
