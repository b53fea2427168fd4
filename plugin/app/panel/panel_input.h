// Mouse input over the open page of the control panel: presses select a
// node, releases on the pressed part act on it (layers shown or hidden,
// commands switched, slides applied, animations played, groups opened and
// closed), right releases open the context menus of slides, animations and
// annotations, and the scroll bar scrolls with auto-repeat or by dragging
// its thumb. Every hit test lays the page out again, so it hits what the
// last paint drew.
#pragma once

#include <cstdint>

#include "panel_editors.h"
#include "panel_layout.h"

// Lays out the open page as the painting does (the platform's fonts and
// client height).
struct PanelLayoutSource {
    virtual ~PanelLayoutSource() = default;
    virtual void LayOut(PanelNode* root, PanelLayout& layout) = 0;
};

void OnPanelPress(PanelNode* root, PanelLayoutSource& source, int32_t x, int32_t y, bool right, bool doubleClick);
// While the left button is held: the thumb drag, or a page slider while
// the cursor stays on it.
void OnPanelDrag(PanelNode* root, PanelLayoutSource& source, int32_t x, int32_t y);
// The release acts on what was pressed; the page's value editors and the
// colour dialog are input's.
void OnPanelLeftRelease(PanelNode* root, PanelLayoutSource& source, int32_t x, int32_t y, PanelValueInput& input);
void OnPanelRightRelease(PanelNode* root, PanelLayoutSource& source, int32_t x, int32_t y);
