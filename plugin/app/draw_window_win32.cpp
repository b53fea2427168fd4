/*
 * Places, repaints and serves the child window that shows the scene. RequestRedraw raises the flag
 * behind SceneDirty when the scene itself has to be rendered again, then invalidates the window;
 * the WM_PAINT that follows reaches OnViewPaint through DrawWindowProc. While there is no draw
 * window, placing it and asking for a redraw do nothing.
 */
#include "draw_window_win32.h"

#include "command_dispatcher.h"
#include "frame_paint_win32.h"
#include "main_window_win32.h"
#include "plugin_toolbar_win32.h"
#include "viewer_link_win32.h"
#include "viewer_shell.h"
#include "viewer_state.h"
#include "viewer_windows_win32.h"

// Starts at 1, so a render is due before anyone has asked for one.
uint8_t& SceneDirty() {
    static uint8_t dirty = 1;
    return dirty;
}

void PlaceDrawWindow() {
    HWND view = ViewerWin().drawWindow;
    if (!view) return;
    RECT r = GetDrawWindowRect();
    SetWindowPos(view, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void RequestRedraw(bool rerender, bool now, bool flushFirst) {
    HWND view = ViewerWin().drawWindow;
    if (!view) return;
    Shell().ClearStaleSlideSelection();
    // Without rerender the flag keeps its value, so a render that is still pending is not
    // cancelled.
    if (rerender) {
        // This paint must come before the flag is raised, or it would no longer be a paint of the
        // old frame.
        if (flushFirst) RedrawWindow(view, nullptr, nullptr, RDW_INVALIDATE | RDW_NOERASE | RDW_UPDATENOW);
        SceneDirty() = 1;
    }
    RedrawWindow(view, nullptr, nullptr, RDW_INVALIDATE | RDW_NOERASE | (now ? RDW_UPDATENOW : 0));
}

LRESULT CALLBACK DrawWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: return 0;
    case WM_DESTROY:
        FreePanelTabs();
        Viewer().PanelPage = PanelClosed;
        Dispatcher().rememberedPage = 0;
        return 0;
    case WM_SIZE: OnDrawWindowSize(LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_PAINT: OnViewPaint(window); return 0;
    case WM_PRINTCLIENT: {
        RECT all;
        GetClientRect(window, &all);
        PaintView(window, reinterpret_cast<HDC>(wParam), all, true);
        return 0;
    }
    case WM_SETCURSOR: SetCursor(LoadCursor(nullptr, IDC_ARROW)); return TRUE;
    case WM_ERASEBKGND: return 1;  // every paint covers the whole client area
    case WM_COMMAND: OnCommand(window, LOWORD(wParam), intptr_t(lParam), HIWORD(wParam)); return 0;
    case WM_INITMENUPOPUP: OnInitMenuPopup(window, reinterpret_cast<HMENU>(wParam)); return 0;
    case ReleaseSceneMessage: LetGoOfScene(reinterpret_cast<ViewDocument*>(lParam)); return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}
