#include "clipboard_win32.h"

#include <windows.h>

#include "frame_paint_win32.h"
#include "view_document.h"
#include "viewer_state.h"
#include "viewer_windows_win32.h"

namespace {

// A screen-compatible bitmap of the view's picture, or null.
HBITMAP PictureOfView(HWND view, int width, int height) {
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    if (!bitmap || !dc) {
        if (bitmap) DeleteObject(bitmap);
        if (dc) DeleteDC(dc);
        return nullptr;
    }
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all = {0, 0, width, height};
    PaintView(view, dc, all, true);
    SelectObject(dc, old);
    DeleteDC(dc);
    return bitmap;
}

}  // namespace

bool CopyViewToClipboard() {
    HWND view = ViewerWin().drawWindow;
    const ViewDocument* d = Viewer().CurrentDocument;
    if (!view || !d || d->viewWidth <= 0 || d->viewHeight <= 0) return false;
    if (!OpenClipboard(view)) return false;
    if (!EmptyClipboard()) {
        CloseClipboard();
        return false;
    }
    HBITMAP bitmap = PictureOfView(view, d->viewWidth, d->viewHeight);
    // Once placed, the bitmap is the clipboard's.
    bool placed = bitmap && SetClipboardData(CF_BITMAP, bitmap) != nullptr;
    if (bitmap && !placed) DeleteObject(bitmap);
    CloseClipboard();
    return placed;
}
