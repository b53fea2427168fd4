/*
 * Keeps the toolbar state in ToolbarLayout().current; a state of 0 becomes current but is not
 * stored.
 */
#include "window_chrome.h"

#include "toolbar_layout.h"

uint32_t WindowChrome::ToolbarState() { return ToolbarLayout().current; }

void WindowChrome::UpdateToolbarLayout(uint32_t request, bool save) {
    uint32_t state = ApplyLayoutRequest(ToolbarLayout().current, request);
    ToolbarLayout().current = state;
    if (save && state != 0) StoreToolbarState(state);
}
