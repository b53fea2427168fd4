// The toolbars of the Windows viewer: the plug-in toolbar along the bottom
// of the main window (its buttons are children of the main window), its
// layout from the toolbar state, the pop-up palettes and the context
// palette, the view-corner palette of full screen and slideshow, and the
// control-panel tabs drawn on the view. Viewer thread only.
#pragma once

#include <windows.h>
#include <cstdint>

#include "toolbar_layout.h"

class ToolButton;
class Toolbar;

template <int Size>
struct ToolButtonList {
    ToolButton* buttons[Size] = {};
    int32_t count = 0;
};
// The plug-in toolbar's buttons, in the order of PluginToolbarButtons();
// an entry is null when its button could not be made.
using PluginToolbarButtonsList = ToolButtonList<PluginToolbarButtonCount>;
PluginToolbarButtonsList& PluginToolbar();

// Builds the toolbar of the run mode: always the plug-in toolbar here,
// whose previous buttons are deleted first.
void BuildToolbarForMode();
void BuildPluginToolbar();
// Deletes the plug-in toolbar's buttons.
void FreePluginToolbar();
// Applies the request, places the title-bar buttons and the row in the
// main window; save keeps the new state in the settings.
bool UpdateToolbarLayout(uint32_t request, bool save);
// Redraws every button of the plug-in toolbar at once (hidden ones do not
// paint).
void RepaintToolbarButtons();

// The palette of the opener's command beside the opener (lParam of its
// command), owned by the window that received the command.
Toolbar* OpenPalette(int32_t opener, HWND owner, const ToolButton* openerButton);
// The context palette under the cursor.
Toolbar* OpenContextPalette(HWND owner);

// The view-corner palette, one at a time.
void CreateCornerPalette(int32_t command, int32_t cellX);
Toolbar* CornerPalette();
void PlaceCornerPalette(int32_t drawWidth);
void DestroyCornerPalette();

// The control-panel tabs: windowless buttons on the draw window that the
// view paints and feeds with its mouse messages.
using OverlayButtonList = ToolButtonList<PanelTabCount>;
OverlayButtonList& OverlayButtons();
void CreatePanelTabs();
void FreePanelTabs();
// Paints the tabs into the view's device context.
void PaintOverlayButtons(HDC dc);
// The view's mouse for the tabs (a PanelMouseEvent): a press is offered to
// them in order; moves update the hover of the pressed one, or of all while
// none is pressed; a release goes to the pressed one. True when a tab took
// the press or the release, or its hover changed.
bool OverlayButtonsMouse(int32_t event);
