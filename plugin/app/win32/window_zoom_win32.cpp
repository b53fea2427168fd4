#include "window_zoom_win32.h"

#include "main_window_win32.h"
#include "viewer_windows_win32.h"

namespace {

// The viewer places the window itself rather than through ShowWindow's
// maximised state: that state leaves the placing to the window manager,
// and where none runs (a bare X display under Wine) the window stays
// where it was on the screen while the system counts it maximised, so its
// picture and where its clicks land no longer agree. What it keeps is the
// window's own: a new window starts unmaximised.

void Place(HWND window, const RECT& r) {
    SetWindowPos(window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

void MaximiseMainWindow() {
    HWND window = ViewerWin().mainWindow;
    if (!window) return;
    if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
    MainWindowState* zoom = MainWindowStateOf(window);
    if (!zoom) return;
    if (!zoom->maximised) GetWindowRect(window, &zoom->normal);
    zoom->maximised = true;
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    Place(window, work);
}

void RestoreMainWindow() {
    HWND window = ViewerWin().mainWindow;
    if (!window) return;
    if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
    MainWindowState* zoom = MainWindowStateOf(window);
    if (!zoom || !zoom->maximised) return;
    zoom->maximised = false;
    Place(window, zoom->normal);
}

bool IsMainWindowMaximised() {
    const MainWindowState* zoom = MainWindow();
    return zoom && zoom->maximised;
}

RECT NormalMainWindowRect() {
    const MainWindowState* zoom = MainWindow();
    return zoom ? zoom->normal : RECT{};
}
