// The window the Windows tests and benchmarks draw in: one window class,
// hidden unless shown, its client area of the size asked for. On request
// it holds an OpenGL context made the way any Windows program makes one
// (WGL, double-buffered RGBA with a 24-bit depth buffer), drawing with
// Mesa here: the reference pictures that the viewer's renderers are
// compared with are drawn there. Everything it made is released with it.
#pragma once

#include <windows.h>

struct HiddenTestWindow {
    HWND window = nullptr;
    HDC dc = nullptr;  // held while the window has a context of its own
    HGLRC rc = nullptr;

    HiddenTestWindow() = default;
    HiddenTestWindow(const HiddenTestWindow&) = delete;
    HiddenTestWindow& operator=(const HiddenTestWindow&) = delete;
    ~HiddenTestWindow();

    // A hidden window whose client area is width x height; false when it
    // cannot be made.
    bool Open(int width, int height);
    // The same, with a context of its own made current; false when any
    // step fails.
    bool OpenWithContext(int width, int height);
    // Shows the window without activating it, so that what is drawn in it
    // reaches the screen.
    void Show();
};
