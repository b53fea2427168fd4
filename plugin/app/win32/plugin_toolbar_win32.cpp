/*
 * Creates, places and frees the viewer's buttons: the main window's toolbar, the pop-up palettes,
 * the one-button corner palette and the panel's tabs. Button tables and positions come from plan
 * functions; the code here turns them into windows and buttons. The toolbar and the tabs live in
 * static lists, and each build frees the old set first. BuildPluginToolbar only creates the
 * buttons, so UpdateToolbarLayout has to follow to place them.
 */
#include "plugin_toolbar_win32.h"

#include "tool_button_win32.h"
#include "toolbar_window_win32.h"
#include "view_document.h"
#include "viewer_shell.h"
#include "viewer_state.h"
#include "viewer_windows_win32.h"
#include "window_zoom_win32.h"

namespace {

// Owned here and null while there is no corner palette; the functions below rely on that null.
Toolbar* cornerPalette = nullptr;

void PlaceButton(ToolButton* b, const ButtonPlace& place) {
    if (!b || !b->window) return;
    if (!place.shown) {
        ShowWindow(b->window, SW_HIDE);
        return;
    }
    // The zero size is ignored because of SWP_NOSIZE. SWP_SHOWWINDOW brings back a button that an
    // earlier layout had hidden.
    SetWindowPos(b->window, nullptr, place.x, place.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

// Builds a palette from its plan at x, y and shows it. The pointer goes to the caller and is not
// kept here, unlike that of the corner palette.
Toolbar* MakePalette(const PalettePlan& plan, HWND owner, int32_t x, int32_t y) {
    auto* palette = new Toolbar(owner, x, y, plan.width, plan.height, true, true);
    for (int32_t i = 0; i < plan.buttonCount; ++i) {
        const ToolButtonPlan& b = plan.buttons[i];
        palette->AddButton(b.commandId, b.x, b.y, ViewerWin().imageDC, b.cellX, b.cellY, b.width, b.height,
                           b.checkedCellX, b.checkedCellY, b.flags);
    }
    // Shown without taking activation from the main window: its keys reach
    // the viewer as before, and closing it never waits on a window manager
    // to give the activation back (under Wine with none, that wait held the
    // viewer for two seconds at every close).
    ShowWindow(palette->window, SW_SHOWNOACTIVATE);
    return palette;
}

}  // namespace

PluginToolbarButtonsList& PluginToolbar() {
    static PluginToolbarButtonsList list;
    return list;
}

void BuildToolbarForMode() { BuildPluginToolbar(); }

void FreePluginToolbar() {
    PluginToolbarButtonsList& list = PluginToolbar();
    // Goes by reference so that each slot can be cleared, and visits every slot whatever the
    // count. Layout and repainting test the slots for null, so no slot may keep a deleted button.
    for (ToolButton*& b : list.buttons) {
        if (!b) continue;
        b->Destroy();
        delete b;
        b = nullptr;
    }
    list.count = 0;
}

void BuildPluginToolbar() {
    FreePluginToolbar();
    PluginToolbarButtonsList& list = PluginToolbar();
    const ToolButtonPlan* plans = PluginToolbarButtons();
    for (int i = 0; i < PluginToolbarButtonCount; ++i) {
        list.buttons[i] = NewToolButton(plans[i], ViewerWin().mainWindow, 0);
        ++list.count;
    }
}

// Applies a layout request and moves the buttons to match. The answer is true on every path, so it
// does not tell whether anything was placed.
bool UpdateToolbarLayout(uint32_t request, bool save) {
    ToolbarLayoutState& layout = ToolbarLayout();
    // Done before the early return, so a request made before the buttons exist is still remembered
    // for the next call. That early return also skips the saving.
    layout.current = ApplyLayoutRequest(layout.current, request);
    PluginToolbarButtonsList& list = PluginToolbar();
    HWND main = ViewerWin().mainWindow;
    if (list.count == 0 || layout.current == 0 || !main) return true;
    RECT client;
    GetClientRect(main, &client);
    bool present[PluginToolbarButtonCount];
    // Empty slots are reported to the placing function, which works on all positions at once.
    for (int i = 0; i < PluginToolbarButtonCount; ++i) present[i] = list.buttons[i] != nullptr;
    ButtonPlace places[PluginToolbarButtonCount];
    PlacePluginToolbar(layout.current, client.right, client.bottom, IsMainWindowMaximised(), present, places);
    for (int i = 0; i < PluginToolbarButtonCount; ++i) PlaceButton(list.buttons[i], places[i]);
    if (save) StoreToolbarState(layout.current);
    return true;
}

void RepaintToolbarButtons() {
    // RDW_UPDATENOW paints each button before the call returns, and RDW_NOERASE leaves out the
    // background erase.
    for (ToolButton* b : PluginToolbar().buttons)
        if (b && b->window) RedrawWindow(b->window, nullptr, nullptr, RDW_INVALIDATE | RDW_NOERASE | RDW_UPDATENOW);
}

Toolbar* OpenPalette(int32_t opener, HWND owner, const ToolButton* openerButton) {
    const PalettePlan* plan = FindPalette(opener);
    // Null when the opener has no palette or its button has no window, so callers must test the
    // result.
    if (!plan || !openerButton || !openerButton->window) return nullptr;
    RECT r;
    GetWindowRect(openerButton->window, &r);
    // Screen coordinates: the palette is placed from the left and bottom edges of the button that
    // opens it.
    PalettePoint o = PaletteOrigin(r.left, r.bottom, plan->height);
    return MakePalette(*plan, owner, o.x, o.y);
}

Toolbar* OpenContextPalette(HWND owner) {
    POINT p = {0, 0};
    GetCursorPos(&p);
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    const ViewerState& v = Viewer();
    // Without a document the view kind counts as 0.
    uint32_t view = v.CurrentDocument ? v.CurrentDocument->camera.viewKind : 0;
    PalettePoint o = ContextPaletteOrigin(p.x, p.y, view, v.NavigationMode, v.NavigationSubMode);
    return MakePalette(ContextPalette(), owner, o.x, o.y);
}

void CreateCornerPalette(int32_t command, int32_t cellX) {
    HWND view = ViewerWin().drawWindow;
    if (!view) return;
    // An earlier corner palette is replaced, never doubled. The test above comes first, so without
    // a draw window the existing one stays.
    DestroyCornerPalette();
    RECT r;
    GetWindowRect(view, &r);
    cornerPalette = new Toolbar(view, r.right - r.left - CornerPaletteInset, CornerPaletteTop, CornerPaletteSize,
                                CornerPaletteSize, false, true);
    // The normal and the checked picture share the column cellX, at rows 2 and 31 of the sheet.
    cornerPalette->AddButton(command, 1, 1, ViewerWin().imageDC, cellX, 2, 28, 28, cellX, 31, 0);
    ShowWindow(cornerPalette->window, SW_SHOW);
}

Toolbar* CornerPalette() { return cornerPalette; }

// Keeps the palette at the same distance from the right edge for a new width of the view; its top
// and size stay the same.
void PlaceCornerPalette(int32_t drawWidth) {
    if (!cornerPalette || !cornerPalette->window) return;
    SetWindowPos(cornerPalette->window, nullptr, drawWidth - CornerPaletteInset, CornerPaletteTop, CornerPaletteSize,
                 CornerPaletteSize, SWP_NOZORDER | SWP_NOACTIVATE);
}

void DestroyCornerPalette() {
    if (!cornerPalette) return;
    cornerPalette->Destroy();
    delete cornerPalette;
    // Cleared so that a second call, or the next CreateCornerPalette, does not touch the deleted
    // palette.
    cornerPalette = nullptr;
}

OverlayButtonList& OverlayButtons() {
    static OverlayButtonList list;
    return list;
}

void CreatePanelTabs() {
    // Also sets the count back to 0, which the appending below needs in order to start at the
    // first slot.
    FreePanelTabs();
    OverlayButtonList& list = OverlayButtons();
    const ToolButtonPlan* tabs = PanelTabButtons();
    for (int i = 0; i < PanelTabCount; ++i) {
        list.buttons[list.count++] = NewToolButton(tabs[i], ViewerWin().drawWindow, PanelTabKeyColour);
    }
}

void FreePanelTabs() {
    OverlayButtonList& list = OverlayButtons();
    for (int32_t i = 0; i < list.count; ++i) {
        delete list.buttons[i];
        list.buttons[i] = nullptr;
    }
    list.count = 0;
}

// Offers the event to the tabs in order and stops at the first that takes it; true means it was
// used up. Events other than press, hover and release answer false.
bool OverlayButtonsMouse(int32_t event) {
    OverlayButtonList& list = OverlayButtons();
    bool anyPressed = false;
    // Worked out before the loop so that a held tab keeps the mouse: while the first is pressed,
    // moving over the second does not light it.
    for (int32_t i = 0; i < list.count; ++i) anyPressed = anyPressed || (list.buttons[i] && list.buttons[i]->pressed);
    for (int32_t i = 0; i < list.count; ++i) {
        ToolButton* b = list.buttons[i];
        if (!b) continue;
        switch (event) {
        case PanelPress:
            if (b->OnLButtonDown()) return true;
            break;
        case PanelHover:
            if ((!anyPressed || b->pressed) && b->UpdateHover()) return true;
            break;
        case PanelRelease:
            if (b->pressed && b->OnLButtonUp()) return true;
            break;
        default: return false;
        }
    }
    return false;
}

// The tabs are painted into the view's own picture, as part of PaintPanel.
void PaintOverlayButtons(HDC dc) {
    OverlayButtonList& list = OverlayButtons();
    for (int32_t i = 0; i < list.count; ++i)
        if (list.buttons[i]) list.buttons[i]->Paint(dc);
}
