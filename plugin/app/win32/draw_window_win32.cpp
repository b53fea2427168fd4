/*
 * Turns the draw window's messages into calls to the input, paint, command and scene code, and
 * keeps a DrawWindowState for as long as the window lives. RequestRedraw marks the scene dirty in
 * that state and invalidates the window; the painting itself happens in WM_PAINT, at once or when
 * the message loop gets to it. The state also remembers the cursor last set, for the times when
 * the choice is to leave it unchanged.
 */
#include "draw_window_win32.h"

#include "animation.h"
#include "camera_animation.h"
#include "command_dispatcher.h"
#include "frame_paint_win32.h"
#include "main_window_win32.h"
#include "panel_trees.h"
#include "plugin_toolbar_win32.h"
#include "scene_drop_win32.h"
#include "view_document.h"
#include "view_input.h"
#include "viewer_link_win32.h"
#include "viewer_shell.h"
#include "viewer_state.h"
#include "viewer_windows_win32.h"

// Null for no window, and also before WM_NCCREATE and after WM_NCDESTROY, so callers test the
// result.
DrawWindowState* DrawWindowStateOf(HWND view) {
    return view ? reinterpret_cast<DrawWindowState*>(GetWindowLongPtrA(view, GWLP_USERDATA)) : nullptr;
}

void PlaceDrawWindow() {
    HWND view = ViewerWin().drawWindow;
    if (!view) return;
    RECT r = GetDrawWindowRect();
    SetWindowPos(view, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// now paints before the call returns; otherwise the paint waits for the message loop. flushFirst
// counts only together with rerender.
void RequestRedraw(bool rerender, bool now, bool flushFirst) {
    HWND view = ViewerWin().drawWindow;
    if (!view) return;
    Shell().ClearStaleSlideSelection();
    if (rerender) {
        // This paint comes before the dirty mark below, so it shows the pending picture without
        // the rendering asked for here.
        if (flushFirst) RedrawWindow(view, nullptr, nullptr, RDW_INVALIDATE | RDW_NOERASE | RDW_UPDATENOW);
        if (DrawWindowState* state = DrawWindowStateOf(view)) state->sceneDirty = 1;
    }
    RedrawWindow(view, nullptr, nullptr, RDW_INVALIDATE | RDW_NOERASE | (now ? RDW_UPDATENOW : 0));
}

int32_t ViewCursorShown() {
    const DrawWindowState* state = DrawWindowStateOf(ViewerWin().drawWindow);
    return state ? state->cursorShown : 0;
}

// Takes the two resize codes or a positive cursor resource id; other values give the arrow.
void SetViewCursorById(int32_t id) {
    HCURSOR cursor;
    if (id == ViewCursorResizeMain) cursor = LoadCursor(nullptr, IDC_SIZENWSE);
    else if (id == ViewCursorResizeOther) cursor = LoadCursor(nullptr, IDC_SIZENESW);
    else if (id > 0) cursor = LoadCursorA(ViewerWin().module, MAKEINTRESOURCEA(id));
    else cursor = nullptr;
    // A resource that fails to load also ends here. The id becomes 0 so that the state records the
    // arrow actually shown.
    if (!cursor) {
        cursor = LoadCursor(nullptr, IDC_ARROW);
        id = 0;
    }
    if (DrawWindowState* state = DrawWindowStateOf(ViewerWin().drawWindow)) state->cursorShown = id;
    SetCursor(cursor);
}

void OnViewSetCursor(HWND window) {
    POINT p;
    GetCursorPos(&p);
    ScreenToClient(window, &p);
    int32_t id = ChooseViewCursor(p.x, p.y);
    // On -1 the remembered cursor is set again, not just left alone, because the pointer may be
    // coming back from another window with a different cursor.
    SetViewCursorById(id == -1 ? ViewCursorShown() : id);
}

LRESULT CALLBACK DrawWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new DrawWindowState));
    } else if (message == WM_NCDESTROY) {
        delete DrawWindowStateOf(window);
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    }
    // Some messages arrive before WM_NCCREATE, and WM_NCDESTROY has just deleted the state: both
    // get default handling, so the cases below can count on a state.
    if (!DrawWindowStateOf(window)) return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_CREATE: return 0;
    case WM_DESTROY:
        FreePanelTabs();
        FreePanelTrees();
        // With the trees freed, the page variables are reset too, so that no page still counts as
        // open.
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
    case WM_SETCURSOR:
        // Borders and other non-client parts keep the system's cursors.
        if (LOWORD(lParam) != HTCLIENT) return DefWindowProcA(window, message, wParam, lParam);
        OnViewSetCursor(window);
        return TRUE;
    case WM_MOUSEMOVE: {
        // Moves queued behind this one are taken together: the latest
        // position is handled once, so a slow frame builds no backlog.
        MSG queued;
        while (PeekMessageA(&queued, window, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE)) {
            wParam = queued.wParam;
            lParam = queued.lParam;
        }
        OnViewMouseMove(window, short(LOWORD(lParam)), short(HIWORD(lParam)), uint32_t(wParam));
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // The casts to short keep the sign: during a captured drag the pointer can be left of or
        // above the client area, and 0xFFF6 must give -10, not 65526.
        OnViewLButtonDown(window, message == WM_LBUTTONDBLCLK, short(LOWORD(lParam)), short(HIWORD(lParam)),
                          uint32_t(wParam));
        return 0;
    case WM_LBUTTONUP:
        OnViewLButtonUp(window, short(LOWORD(lParam)), short(HIWORD(lParam)), uint32_t(wParam));
        return 0;
    case WM_RBUTTONDOWN: OnViewRButtonDown(window, short(LOWORD(lParam)), short(HIWORD(lParam))); return 0;
    case WM_RBUTTONUP: OnViewRButtonUp(window, short(LOWORD(lParam)), short(HIWORD(lParam))); return 0;
    case WM_CAPTURECHANGED:
        // lParam is the window that gains the capture. Capturing again for this same window is no
        // loss; a plain ReleaseCapture gives null here and does count as one.
        if (reinterpret_cast<HWND>(lParam) != window) OnViewCaptureLost(window);
        return 0;
    case WM_TIMER: OnViewTimer(window, uint32_t(wParam)); return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    // Key combinations with Alt come as the WM_SYSKEY messages; they are handled like the others
    // and do not reach DefWindowProcA.
    case WM_SYSKEYUP: HandleViewerKey(uint32_t(wParam), message == WM_KEYDOWN || message == WM_SYSKEYDOWN); return 0;
    case PlayAnimationMessage: {
        ViewDocument* d = Viewer().CurrentDocument;
        int32_t i = int32_t(lParam);
        // The message carries only an index, so it is checked against the document that is current
        // when the message is handled.
        if (d && i >= 0 && i < d->animationCount) StartAnimationPlayback(d->animations[i]);
        return 0;
    }
    case WM_ERASEBKGND: return 1;  // every paint covers the whole client area
    case WM_COMMAND: OnCommand(window, LOWORD(wParam), intptr_t(lParam), HIWORD(wParam)); return 0;
    case WM_INITMENUPOPUP: OnInitMenuPopup(window, reinterpret_cast<HMENU>(wParam)); return 0;
    case WM_DROPFILES: OnDropFiles(reinterpret_cast<HDROP>(wParam)); return 0;
    case ReleaseSceneMessage: LetGoOfScene(reinterpret_cast<ViewDocument*>(lParam)); return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}
