// Canvas pixels as a DIB section in a memory device context, so that GDI
// draws on the same pixels as the software renderers.
#include <windows.h>

#include "canvas_surface.h"
#include "software_canvas.h"

int CreateCanvasSurface(Canvas& canvas) {
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return 0;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = canvas.width;
    info.bmiHeader.biHeight = canvas.height;  // positive: bottom-up rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    info.bmiHeader.biSizeImage = DWORD(canvas.stride) * DWORD(canvas.rows);
    void* pixels = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    if (!bitmap || !pixels) {
        if (bitmap) DeleteObject(bitmap);
        DeleteDC(dc);
        return 0;
    }
    canvas.oldBitmap = SelectObject(dc, bitmap);
    canvas.dc = dc;
    canvas.bits = static_cast<uint8_t*>(pixels);
    return 1;
}

void FreeCanvasSurface(Canvas& canvas) {
    // Selecting the old bitmap back hands out the canvas bitmap to delete.
    HGDIOBJ bitmap = SelectObject(canvas.dc, static_cast<HGDIOBJ>(canvas.oldBitmap));
    DeleteObject(bitmap);
    DeleteDC(canvas.dc);
}
