#include "clipboard_win32.h"

#include <windows.h>
#include <GL/gl.h>
#include <cstdint>
#include <new>
#include <vector>

#include "frame_paint_win32.h"
#include "gl_context_win32.h"
#include "view_document.h"
#include "viewer_state.h"
#include "viewer_windows_win32.h"

namespace {

constexpr LONG PixelsPerMetre = 3000;

// A screen-compatible bitmap with a copy of the last frame's picture: the
// scene and the widget as rendered, without what the paint drew over them.
HBITMAP CopyOfFrame(const ViewDocument* d) {
    if (!d->canvas.dc) return nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, d->viewWidth, d->viewHeight);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    if (!bitmap || !dc) {
        if (bitmap) DeleteObject(bitmap);
        if (dc) DeleteDC(dc);
        return nullptr;
    }
    HGDIOBJ old = SelectObject(dc, bitmap);
    BitBlt(dc, 0, 0, d->viewWidth, d->viewHeight, d->canvas.dc, 0, 0, SRCCOPY);
    SelectObject(dc, old);
    DeleteDC(dc);
    return bitmap;
}

bool AllBlack(const std::vector<uint8_t>& bgra) {
    for (size_t i = 0; i + 3 < bgra.size(); i += 4)
        if (bgra[i] | bgra[i + 1] | bgra[i + 2]) return false;
    return true;
}

}  // namespace

HBITMAP ReadGLFrontBuffer(int32_t width, int32_t height) {
    // The window's context again when a frame for a bitmap took its place.
    const GLContextState& context = GLContext();
    if (width <= 0 || height <= 0) return nullptr;
    if (context.kind != GLContextWindow && !CreateGLContext(ViewerWin().drawWindow, false)) return nullptr;
    if (!context.context || wglGetCurrentContext() != context.context) return nullptr;
    std::vector<uint8_t> pixels;
    try {
        pixels.resize(size_t(width) * size_t(height) * 4);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadBuffer(GL_FRONT);
    glReadPixels(0, 0, width, height, GL_BGRA_EXT, GL_UNSIGNED_BYTE, pixels.data());
    // A frame always covers the view with its background: a front buffer
    // that reads all black is one the platform keeps elsewhere (Wine draws
    // a child window's OpenGL off the screen), whose back buffer still
    // holds the frame after the swap.
    if (AllBlack(pixels))
        glReadBuffer(GL_BACK), glReadPixels(0, 0, width, height, GL_BGRA_EXT, GL_UNSIGNED_BYTE, pixels.data());
    glReadBuffer(GL_BACK);
    BITMAPINFO info = {};
    BITMAPINFOHEADER& h = info.bmiHeader;
    h.biSize = sizeof h;
    h.biWidth = width;
    h.biHeight = height;  // rows from the bottom, as OpenGL reads them
    h.biPlanes = 1;
    h.biBitCount = 32;
    h.biCompression = BI_RGB;
    h.biXPelsPerMeter = h.biYPelsPerMeter = PixelsPerMetre;
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateDIBitmap(screen, &h, CBM_INIT, pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

bool CopyViewToClipboard() {
    HWND view = ViewerWin().drawWindow;
    const ViewDocument* d = Viewer().CurrentDocument;
    if (!view || !d || d->viewWidth <= 0 || d->viewHeight <= 0) return false;
    if (!OpenClipboard(view)) return false;
    if (!EmptyClipboard()) {
        CloseClipboard();
        return false;
    }
    // In OpenGL the window's picture is in the front buffer when OpenGL
    // drew it there; otherwise the frame holds it.
    HBITMAP bitmap =
        d->renderMode == 1108 && LastPaintWasDirect() ? ReadGLFrontBuffer(d->viewWidth, d->viewHeight) : CopyOfFrame(d);
    // Once placed, the bitmap is the clipboard's.
    bool placed = bitmap && SetClipboardData(CF_BITMAP, bitmap) != nullptr;
    if (bitmap && !placed) DeleteObject(bitmap);
    CloseClipboard();
    return placed;
}
