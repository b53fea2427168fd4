#include "hidden_test_window.h"

namespace {

const char* const ClassName = "HastrelTestWindowClass";

// Registered once per process; a class left registered by an earlier
// window of the same program counts.
bool RegisterTestWindowClass() {
    static const bool registered = [] {
        WNDCLASSA wc = {};
        wc.style = CS_OWNDC;
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = ClassName;
        return RegisterClassA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    return registered;
}

PIXELFORMATDESCRIPTOR ReferencePixelFormat() {
    PIXELFORMATDESCRIPTOR pfd = {};
    pfd.nSize = sizeof(pfd);
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 32;
    pfd.cDepthBits = 24;
    pfd.iLayerType = PFD_MAIN_PLANE;
    return pfd;
}

}  // namespace

bool HiddenTestWindow::Open(int width, int height) {
    if (!RegisterTestWindowClass()) return false;
    const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    RECT r = {0, 0, width, height};
    AdjustWindowRect(&r, style, FALSE);
    window = CreateWindowA(ClassName, "test", style, 0, 0, r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
    return window != nullptr;
}

bool HiddenTestWindow::OpenWithContext(int width, int height) {
    if (!Open(width, height)) return false;
    dc = GetDC(window);
    if (!dc) return false;
    const PIXELFORMATDESCRIPTOR pfd = ReferencePixelFormat();
    int format = ChoosePixelFormat(dc, &pfd);
    if (!format || !SetPixelFormat(dc, format, &pfd)) return false;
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
