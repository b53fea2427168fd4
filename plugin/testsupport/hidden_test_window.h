// A window with an OpenGL context made the way any Windows program makes
// one (WGL, double-buffered RGBA with a 24-bit depth buffer), drawing with
// Mesa here. The tests and benchmarks that compare the viewer's renderers
// with plain OpenGL draw their reference pictures in it.
#pragma once

#include <windows.h>

struct ReferenceGLWindow {
    HWND window = nullptr;
    HDC dc = nullptr;
    HGLRC rc = nullptr;

    ReferenceGLWindow() = default;
    ReferenceGLWindow(const ReferenceGLWindow&) = delete;
    ReferenceGLWindow& operator=(const ReferenceGLWindow&) = delete;
    ~ReferenceGLWindow();

    // A hidden window whose client area is width x height, with its context
    // current. False when any step fails; what was made is released by the
    // destructor.
    bool Open(int width, int height);
};
