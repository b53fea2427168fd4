// The draw window's paint: the scene rendered again only when it is dirty
// and the damaged area reaches beyond the orientation widget's corner, the
// widget composed into the bottom-right corner (black is its transparent
// background), the overlays of tools, panel and annotations drawn over a
// copy of the frame, and one copy to the window. In OpenGL mode with
// nothing to draw over the scene, OpenGL draws straight into the window.
#pragma once

#include <windows.h>
#include <cstdint>

void OnViewPaint(HWND window);
// The same picture on dc for the damaged rectangle; toBitmap for a dc that
// is not the window's own (a print of the window), always rendered afresh.
void PaintView(HWND window, HDC dc, const RECT& invalid, bool toBitmap);
// The scheme's background over r, with the two-colour pattern when asked
// (lines every 8 and 40 pixels, or doubled every 16 and 80).
void PaintViewBackground(HDC dc, const RECT& r, uint8_t doubleResolution, uint8_t pattern);
