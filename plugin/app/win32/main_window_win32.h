// The viewer's main window "JOV|Link": a borderless pop-up that paints its
// own title band and frame, is moved and resized by dragging, and holds the
// draw window; and the viewer's window classes and shared drawing
// resources (fonts, cursors, the toolbar image strip).
#pragma once

#include <windows.h>
#include <cstdint>

constexpr int MainWindowWidth = 573, MainWindowHeight = 523;
constexpr char MainWindowClass[] = "HastrelViewerMainWindowClass";
constexpr char DrawWindowClass[] = "HastrelViewerDrawWindowClass";
constexpr char ToolTipWindowClass[] = "HastrelViewerToolTipWindowClass";
constexpr char VersionText[] = "2.5";

// The state of one main window on the viewer thread. The window owns it:
// made at WM_NCCREATE, kept in the window's user data and freed at
// WM_NCDESTROY, so a new viewer window starts with a fresh one.
struct MainWindowState {
    int32_t menuBarMode = 1;  // 1 fixed, 2 auto-hide and shown, 3 auto-hide and hidden
    int32_t resizeZone = 0;   // 0 .. 8 under the cursor
    int32_t dragMode = 0;     // 0 none, 1 moving, 2 resizing
    RECT dragRect = {};
    POINT dragLast = {};
    int32_t lastWidth = 0, lastHeight = 0;
    bool maximised = false;  // placed over the work area by the viewer
    RECT normal = {};        // where a maximised window returns to
    bool fullScreen = false;
    RECT beforeFullScreen = {};  // where a full-screen window returns to
};

// The record of a main window; nullptr before WM_NCCREATE and after
// WM_NCDESTROY.
MainWindowState* MainWindowStateOf(HWND window);
// The record of the viewer's main window; nullptr while none is open.
MainWindowState* MainWindow();
// The menu bar mode of the viewer's main window; fixed (1) while none is
// open.
int32_t MenuBarMode();

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
bool RegisterViewerWindowClasses(HINSTANCE module);
void UnregisterViewerWindowClasses(HINSTANCE module);
// The draw window's place in the main window's client area.
RECT GetDrawWindowRect();
// The resize zone of a client point: 0 inside, 1 .. 8 clockwise from the
// top-left corner.
int32_t ResizeZoneAt(int x, int y, int width, int height);
// Moves one edge set of r by (dx, dy) as the zone says, keeping the
// window's minimum size.
void ResizeByZone(RECT& r, int32_t zone, int dx, int dy);
void SaveWindowPlacement();
void RestoreWindowPlacement();
void OnInitMenuPopup(HWND window, HMENU menu);
void OnDrawWindowSize(int width, int height);

bool CreateViewerFonts();
void FreeViewerFonts();
bool LoadViewerCursors();
void FreeViewerCursors();
bool LoadToolbarBitmap();
void FreeToolbarBitmap();
