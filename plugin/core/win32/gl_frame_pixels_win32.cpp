// A document's OpenGL frame read back as pixels, for comparisons with the
// software renderers.
#include "gl_context_win32.h"
#include "gl_frame_win32.h"
#include "view_document.h"

int RenderDocumentPixels(ViewDocument* document, uint32_t* pixels) {
    int width = document->bufferWidth, height = document->bufferHeight;
    if (width <= 0 || height <= 0) return 0;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;  // bottom-up, as the canvas
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    int drawn = 0;
    if (dc && bitmap && bits) {
        HGDIOBJ previous = SelectObject(dc, bitmap);
        drawn = RenderOpenGLFrame(document, dc, true);
        GdiFlush();
        const uint32_t* source = static_cast<const uint32_t*>(bits);
        for (int y = 0; y < height; ++y) {
            const uint32_t* row = source + size_t(height - 1 - y) * size_t(width);
            for (int x = 0; x < width; ++x) pixels[size_t(y) * size_t(width) + size_t(x)] = row[x] & 0xFFFFFF;
        }
        // The context renders into this private bitmap: it goes with it.
        if (GLContext().dc == dc) DestroyGLContext();
        SelectObject(dc, previous);
    }
    if (bitmap) DeleteObject(bitmap);
    if (dc) DeleteDC(dc);
    return drawn;
}
