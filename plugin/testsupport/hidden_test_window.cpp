/*
 * Opens the test window in steps: class, window, and on request device context, pixel format and
 * current OpenGL context. A failed step returns false and leaves the handles made so far in the
 * members, so the destructor also releases a partial opening.
 */
#include "hidden_test_window.h"

#include "gl_context_win32.h"

namespace {

const char* const ClassName = "HastrelTestWindowClass";

// Registered once per process; a class left registered by an earlier
// window of the same program counts.
bool RegisterTestWindowClass() {
    static const bool registered = [] {
        WNDCLASSA wc = {};
        // Each window keeps one device context for its life, so the pixel format and context stay
        // with it.
        wc.style = CS_OWNDC;
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = ClassName;
        return RegisterClassA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    return registered;
}

}  // namespace

bool HiddenTestWindow::Open(int width, int height) {
    if (!RegisterTestWindowClass()) return false;
    const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    RECT r = {0, 0, width, height};
    // Grows the client rectangle to the outer one; its left and top may turn negative, hence the
    // differences below.
    AdjustWindowRect(&r, style, FALSE);
    window = CreateWindowA(ClassName, "test", style, 0, 0, r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
    return window != nullptr;
}

bool HiddenTestWindow::OpenWithContext(int width, int height) {
    if (!Open(width, height)) return false;
    dc = GetDC(window);
    if (!dc) return false;
    // A context can be created only once the device context has a pixel format.
    if (!SetPixelFormatOnce(dc, WindowPixelFormat())) return false;
    rc = wglCreateContext(dc);
    return rc && wglMakeCurrent(dc, rc);
}

void HiddenTestWindow::Show() {
    ShowWindow(window, SW_SHOWNOACTIVATE);
    UpdateWindow(window);
}

HiddenTestWindow::~HiddenTestWindow() {
    if (rc) {
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(rc);
    }
    if (dc) ReleaseDC(window, dc);
    if (window) DestroyWindow(window);
}
