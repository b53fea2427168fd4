// WindowChrome: what the application asks of the windows around the view:
// the toolbars and their buttons, the palettes, the menu bar, the main
// window's placement and full screen.
#pragma once

#include <cstdint>

#include "window_handle.h"

class WindowChrome {
public:
    virtual ~WindowChrome() = default;

    virtual void RepaintToolbarButtons() {}
    // Toolbars, palettes, menu bar and main window. CreateViewChrome makes
    // the panel-page buttons and the menu bar at start-up.
    virtual void CreateViewChrome() {}
    // The toolbar state bits shown now, which the group toggles change and
    // the group buttons' checked states answer from.
    virtual uint32_t ToolbarState();
    // Applies a layout request to the state; save: the new state is stored
    // in the settings. The Windows shell then places the buttons.
    virtual void UpdateToolbarLayout(uint32_t request, bool save);
    virtual void OpenPalette(int32_t command, WindowHandle window, intptr_t button) {
        (void)command, (void)window, (void)button;
    }
    virtual void OpenContextPalette(WindowHandle window) { (void)window; }
    // A 30 x 30 palette of one button near the draw window's top right.
    virtual void CreateCornerPalette(int32_t command, int32_t imageColumn) { (void)command, (void)imageColumn; }
    virtual bool HasCornerPalette() { return false; }
    // Keeps the corner palette near the top right of a draw window this wide.
    virtual void PlaceCornerPalette(int32_t drawWidth) { (void)drawWidth; }
    virtual void DestroyCornerPalette() {}
    virtual void CloseMainWindow() {}
    virtual void MaximiseMainWindow() {}
    virtual void IconizeMainWindow() {}
    virtual void RestoreMainWindow() {}
    virtual void InvalidateMainWindow() {}
    virtual int32_t MenuBarMode() { return 1; }  // 1 fixed, 2 auto-hide
    virtual void ToggleMenuPosition() {}
    virtual void ShowMenuBar() {}
    virtual bool IsFullScreen() { return false; }
    virtual void EnterFullScreen() {}
    virtual void LeaveFullScreen() {}
    virtual void UnitChanged() {}
};
