#include "reference_gl_window.h"

namespace {

const char* const ClassName = "HastrelReferenceGLWindowClass";

bool RegisterReferenceClass()
{
    WNDCLASSA wc = {};
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = ClassName;
    return RegisterClassA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

bool ReferenceGLWindow::Open(int width, int height)
{
    if (!RegisterReferenceClass()) return false;
    RECT r = {0, 0, width, height};
    AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
    window = CreateWindowA(ClassName, "reference", WS_OVERLAPPEDWINDOW, 0, 0, r.right - r.left, r.bottom - r.top,
                           nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!window) return false;
    dc = GetDC(window);
    if (!dc) return false;

    PIXELFORMATDESCRIPTOR pfd = {};
    pfd.nSize = sizeof(pfd);
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 32;
    pfd.cDepthBits = 24;
    pfd.iLayerType = PFD_MAIN_PLANE;
    int format = ChoosePixelFormat(dc, &pfd);
    if (!format || !SetPixelFormat(dc, format, &pfd)) return false;
    rc = wglCreateContext(dc);
    return rc && wglMakeCurrent(dc, rc);
}

ReferenceGLWindow::~ReferenceGLWindow()
{
    if (rc) {
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(rc);
    }
    if (dc) ReleaseDC(window, dc);
    if (window) DestroyWindow(window);
}
