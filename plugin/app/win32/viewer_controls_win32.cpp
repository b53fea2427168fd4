/*
 * Gives the viewer's windows a common class registration, solid fills, thin outlines and key
 * forwarding; the drawing helpers create their GDI object for one call and delete it before
 * returning.
 */
#include "viewer_controls_win32.h"

#include "view_input.h"
#include "viewer_windows_win32.h"

void RegisterControlClass(bool& registered, const char* name, WNDPROC procedure) {
    // The flag belongs to the caller, one for each class, and makes later calls do nothing.
    if (registered) return;
    registered = true;
    WNDCLASSA c = {};
    c.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    c.lpfnWndProc = procedure;
    c.hInstance = ViewerWin().module;
    c.hIcon = LoadIconA(ViewerWin().module, MAKEINTRESOURCEA(100));
    c.hCursor = LoadCursor(nullptr, IDC_ARROW);
    c.lpszClassName = name;
    RegisterClassA(&c);
}

void FillSolid(HDC dc, const RECT& r, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

void DrawPolyline(HDC dc, const POINT* points, int count, COLORREF colour) {
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    Polyline(dc, points, count);
    // The old pen goes back first, since a selected pen cannot be deleted.
    SelectObject(dc, old);
    DeleteObject(pen);
}

void ForwardViewerKey(UINT message, WPARAM wParam, LPARAM) { HandleViewerKey(uint32_t(wParam), message == WM_KEYDOWN); }
