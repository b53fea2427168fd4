/*
 * Spreads the main window beyond the screen's edges and puts it back, keeping the earlier
 * rectangle and a flag in the window's own state. Entering twice, or leaving without having
 * entered, does nothing.
 */
#include "full_screen_win32.h"

#include <windows.h>

#include "main_window_win32.h"
#include "viewer_windows_win32.h"

// The rectangle the window returns to is the window's own: a new viewer
// window starts in its own place.

bool IsMainWindowFullScreen() {
    const MainWindowState* state = MainWindow();
    return state && state->fullScreen;
}

void EnterMainWindowFullScreen() {
    HWND main = ViewerWin().mainWindow;
    MainWindowState* state = MainWindowStateOf(main);
    if (!state || state->fullScreen || !GetWindowRect(main, &state->beforeFullScreen)) return;
    // Set before the move, because SetWindowPos sends its size messages before it returns.
    state->fullScreen = true;
    // On a 1920 by 1080 screen the window is 1947 by 1151 and reaches from (-13, -25) to (1934,
    // 1126), past all four edges.
    SetWindowPos(main, nullptr, -13, -25, GetSystemMetrics(SM_CXSCREEN) + 27, GetSystemMetrics(SM_CYSCREEN) + 71,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void LeaveMainWindowFullScreen() {
    HWND main = ViewerWin().mainWindow;
    MainWindowState* state = MainWindowStateOf(main);
    if (!state || !state->fullScreen) return;
    state->fullScreen = false;
    const RECT& r = state->beforeFullScreen;
    SetWindowPos(main, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}
