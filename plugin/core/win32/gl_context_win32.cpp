#include "gl_context_win32.h"

#include <GL/gl.h>

#include "gl_extensions_win32.h"
#include "gl_render_cache_win32.h"
#include "render_cache.h"
#include "view_document.h"
#include "viewer_state.h"

namespace {

GLContextState state;

// The colour depth of the bitmap selected into dc; 24 when none is.
BYTE BitmapDepth(HDC dc) {
    BITMAP bitmap = {};
    HGDIOBJ selected = GetCurrentObject(dc, OBJ_BITMAP);
    if (!selected || GetObjectA(selected, sizeof(bitmap), &bitmap) == 0 || bitmap.bmBitsPixel < 24) return 24;
    return BYTE(bitmap.bmBitsPixel);
}

// The colour bits are the target bitmap's: a format of another depth would
// write pixels of another size into it.
PIXELFORMATDESCRIPTOR BitmapPixelFormat(HDC dc) {
    PIXELFORMATDESCRIPTOR pfd = {};
    pfd.nSize = sizeof(pfd);
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_BITMAP | PFD_SUPPORT_GDI | PFD_SUPPORT_OPENGL;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = BitmapDepth(dc);
    pfd.cDepthBits = 32;
    pfd.iLayerType = PFD_MAIN_PLANE;
    return pfd;
}

RenderCache* CurrentCache() {
    ViewDocument* document = Viewer().CurrentDocument;
    return document ? document->renderCache : nullptr;
}

bool MakeCurrent(HDC dc) {
    state.context = wglCreateContext(dc);
    if (state.context && wglMakeCurrent(dc, state.context)) return true;
    if (state.context) wglDeleteContext(state.context);
    state.context = nullptr;
    return false;
}

// The memory bitmap of a bitmap context, and its release.
bool MakeMemoryBitmap() {
    state.memoryDC = CreateCompatibleDC(state.screenDC);
    state.bitmap = CreateCompatibleBitmap(state.screenDC, state.frameWidth, state.frameHeight);
    if (!state.memoryDC || !state.bitmap) return false;
    state.previousBitmap = SelectObject(state.memoryDC, state.bitmap);
    return true;
}

void FreeBitmapTarget() {
    if (state.memoryDC && state.previousBitmap) SelectObject(state.memoryDC, state.previousBitmap);
    if (state.bitmap) DeleteObject(state.bitmap);
    if (state.memoryDC) DeleteDC(state.memoryDC);
    if (state.screenDC) ReleaseDC(nullptr, state.screenDC);
    state.memoryDC = state.screenDC = nullptr;
    state.bitmap = nullptr;
    state.previousBitmap = nullptr;
}

// What a failed attempt made is released; no context is left.
bool Fail() {
    if (state.kind == GLContextNone) {
        FreeBitmapTarget();
        if (state.window && state.dc) ReleaseDC(state.window, state.dc);
        state.dc = nullptr;
        state.window = nullptr;
    }
    return false;
}

bool MakeBitmapContext() {
    state.screenDC = GetDC(nullptr);
    state.screenDepth = state.screenDC ? GetDeviceCaps(state.screenDC, BITSPIXEL) : 0;
    if (state.screenDepth < 24) {
        if (!MakeMemoryBitmap()) return Fail();
        state.dc = state.memoryDC;
    } else {
        ReleaseDC(nullptr, state.screenDC);
        state.screenDC = nullptr;
        state.dc = state.frameDC;
    }
    if (!state.dc || !SetPixelFormatOnce(state.dc, BitmapPixelFormat(state.dc))) {
        GetLastError();  // read and dropped: the frame runs and shows nothing
        return Fail();
    }
    if (!MakeCurrent(state.dc)) return Fail();
    state.kind = GLContextBitmap;
    return true;
}

bool MakeWindowContext(HWND window) {
    state.window = window;
    state.dc = GetDC(window);
    if (!state.dc || !SetPixelFormatOnce(state.dc, WindowPixelFormat()) || !MakeCurrent(state.dc)) {
        OutputDebugStringA("OpenGL: no rendering context could be made for the view window\n");
        return Fail();
    }
    state.kind = GLContextWindow;
    CreateRenderBuffers(CurrentCache());
    return true;
}

// The state every new context starts with.
void InitialiseContext() {
    glEnable(GL_DEPTH_TEST);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 0);
    const GLfloat specular[4] = {1, 1, 1, 1}, emission[4] = {0, 0, 0, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 80.0f);
    // The new context has OpenGL's default material and colour, whatever
    // the batches sent to the previous one.
    ForgetBatchState();
}

}  // namespace

PIXELFORMATDESCRIPTOR WindowPixelFormat() {
    PIXELFORMATDESCRIPTOR pfd = {};
    pfd.nSize = sizeof(pfd);
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 32;
    pfd.cRedBits = 8;
    pfd.cRedShift = 16;
    pfd.cGreenBits = 8;
    pfd.cGreenShift = 8;
    pfd.cBlueBits = 8;
    pfd.cAlphaBits = 8;
    pfd.cAlphaShift = 24;
    pfd.cDepthBits = 24;
    pfd.cStencilBits = 8;
    pfd.iLayerType = PFD_MAIN_PLANE;
    return pfd;
}

// Chooses and sets the format. A window keeps the format it was first
// given, so a format already in place counts as set.
bool SetPixelFormatOnce(HDC dc, const PIXELFORMATDESCRIPTOR& pfd) {
    int format = ChoosePixelFormat(dc, &pfd);
    if (format == 0) return false;
    return GetPixelFormat(dc) == format || SetPixelFormat(dc, format, &pfd);
}

GLContextState& GLContext() { return state; }

bool CreateGLContext(HWND window, bool bitmap) {
    bool exists = (state.kind == GLContextWindow && !bitmap) || (state.kind == GLContextBitmap && bitmap);
    if (!exists) {
        DestroyGLContext();
        if (!(bitmap ? MakeBitmapContext() : MakeWindowContext(window))) return false;
        InitialiseContext();
    }
    if (!GLExtensionsProbed()) ProbeGLExtensions();
    return true;
}

void DestroyGLContext() {
    if (state.kind == GLContextNone) return;
    ReleaseRenderBuffers(CurrentCache());
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(state.context);
    state.context = nullptr;
    if (state.kind == GLContextBitmap) FreeBitmapTarget();
    if (state.kind == GLContextWindow) ReleaseDC(state.window, state.dc);
    state.dc = nullptr;
    state.window = nullptr;
    state.kind = GLContextNone;
}
