#include "clipboard_win32.h"

#include <windows.h>
#include <cstdint>

#include "view_document.h"
#include "viewer_state.h"
#include "viewer_windows_win32.h"

namespace {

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

}  // namespace

bool CopyViewToClipboard() {
    HWND view = ViewerWin().drawWindow;
    const ViewDocument* d = Viewer().CurrentDocument;
    if (!view || !d || d->viewWidth <= 0 || d->viewHeight <= 0) return false;
    // A paint still pending (a scene just opened, a view just changed) is
    // made first, so that the frame copied is the one the view shows.
    UpdateWindow(view);
    if (!OpenClipboard(view)) return false;
    if (!EmptyClipboard()) {
        CloseClipboard();
        return false;
    }
    // Every paint composes the frame in memory, OpenGL's too: the frame
    // holds the window's picture.
    HBITMAP bitmap = CopyOfFrame(d);
    // Once placed, the bitmap is the clipboard's.
    bool placed = bitmap && SetClipboardData(CF_BITMAP, bitmap) != nullptr;
    if (bitmap && !placed) DeleteObject(bitmap);
    CloseClipboard();
    return placed;
}
