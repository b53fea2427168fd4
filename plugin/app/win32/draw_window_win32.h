// The draw window: the child of the main window in which the current scene
// is shown. It routes the view's messages (paint, size, commands, timers,
// mouse, dropped files) and holds the view's redraw state.
#pragma once

#include <windows.h>
#include <cstdint>

LRESULT CALLBACK DrawWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Moves the draw window to its rectangle in the main window.
void PlaceDrawWindow();
// The state of one draw window on the viewer thread. The window owns it:
// made at WM_NCCREATE, kept in the window's user data and freed at
// WM_NCDESTROY.
struct DrawWindowState {
    uint8_t sceneDirty = 1;   // the rendered frame must be rendered again at the next paint
    int32_t cursorShown = 0;  // the view cursor shown now
};
// The record of a draw window; nullptr before WM_NCCREATE and after
// WM_NCDESTROY.
DrawWindowState* DrawWindowStateOf(HWND view);
// rerender: render the scene again at the next paint; now: paint before
// returning; flushFirst: show the old frame with the current overlays
// first.
void RequestRedraw(bool rerender, bool now, bool flushFirst);
// The view's cursor request: the cursor of the tool, modifier and mode.
void OnViewSetCursor(HWND window);
// Shows a view cursor (a resource id, 0 the arrow, or an annotation's
// sizing cursor) and remembers it.
void SetViewCursorById(int32_t id);
// The cursor the viewer's draw window shows now; 0 while none is open.
int32_t ViewCursorShown();
// Plays the current scene's animation of index lParam.
constexpr UINT PlayAnimationMessage = WM_APP + 18;
