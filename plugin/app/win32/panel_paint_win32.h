// The control panel drawn over the view: the translucent strip, its tabs
// and the open page laid out by LayOutPanel; and the mouse over the page,
// hit against the same layout.
#pragma once

#include <windows.h>
#include <cstdint>

#include "panel_layout.h"

// The panel page's left, top and right edges in the draw window.
constexpr int32_t PanelLeft = 2, PanelTop = 30, PanelRight = 190;

// Lays out root's page for a client of the given height until its scroll
// position holds.
void LayOutPanelPage(PanelNode* root, int32_t clientHeight, PanelLayout& layout);
// Mouse events over the open page (PanelMouseEvent), after the tabs had
// theirs; a move at (-1, -1) is a tick of the scroll repeat timer.
void PanelPageMouse(int32_t event, int32_t x, int32_t y, uint32_t keys);
// Draws the strip, the tabs and the open page.
void PaintPanel(HDC dc, int32_t width, int32_t height);
