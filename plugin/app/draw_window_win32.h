// The draw window: the child of the main window in which the current scene
// is shown. It routes the view's messages (paint, size, commands, timers,
// mouse, dropped files) and holds the view's redraw state.
#pragma once

#include <windows.h>
#include <cstdint>

LRESULT CALLBACK DrawWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Moves the draw window to its rectangle in the main window.
void PlaceDrawWindow();
// The rendered frame must be rendered again at the next paint.
uint8_t& SceneDirty();
// rerender: render the scene again at the next paint; now: paint before
// returning; flushFirst: show the old frame with the current overlays
// first.
void RequestRedraw(bool rerender, bool now, bool flushFirst);
