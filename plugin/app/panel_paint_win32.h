// The control panel drawn over the view: the translucent strip, its tabs
// and the open page laid out by LayOutPanel; and the hit test of a point
// against the same layout.
#pragma once

#include <windows.h>
#include <cstdint>

#include "panel_layout.h"

// The panel page's left, top and right edges in the draw window.
constexpr int32_t PanelLeft = 2, PanelTop = 30, PanelRight = 190;

// Lays out the open page for a client of the given height until its scroll
// position holds; false without an open page.
bool LayOutOpenPanel(int32_t clientHeight, PanelLayout& layout);
// Draws the strip, the tabs and the open page.
void PaintPanel(HDC dc, int32_t width, int32_t height);
