// The two clear actions: the window's colour to its background, and the
// depth buffer, both within the window's clip rectangle.
#pragma once

class HT_Renderer_Data;

void InstallClearActions(HT_Renderer_Data& renderer);
