// Small pieces that the viewer's own controls (tool buttons, toolbars, the
// menu bar, tooltips) share: their window class, solid fills and outlines,
// and the keys they pass on to the view.
#pragma once

#include <windows.h>

// Registers the class once per process: redrawn on resize, double clicks,
// the viewer's icon and the arrow cursor, no background. registered is set
// before trying, so that a failure is not tried again for every control.
void RegisterControlClass(bool& registered, const char* name, WNDPROC procedure);
void FillSolid(HDC dc, const RECT& r, COLORREF colour);
// A 1-pixel solid line through the points.
void DrawPolyline(HDC dc, const POINT* points, int count, COLORREF colour);
// A key pressed or released over a control goes to the viewer's key
// handling, which serves every viewer window.
void ForwardViewerKey(UINT message, WPARAM wParam, LPARAM lParam);

// WM_PAINT and WM_PRINTCLIENT of a control whose Paint takes a device
// context; false for any other message.
template <typename Control>
bool PaintMessage(Control* control, HWND window, UINT message, WPARAM wParam) {
    if (message == WM_PRINTCLIENT) {
        control->Paint(reinterpret_cast<HDC>(wParam));
        return true;
    }
    if (message != WM_PAINT) return false;
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    control->Paint(dc);
    EndPaint(window, &paint);
    return true;
}
