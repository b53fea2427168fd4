/*
 * Connects the software frame to Windows drawing by filling a FrameServices record with an OpenGL
 * function and two GDI painters. The layer-text painter holds the old background mode between
 * calls, so Begin, the Draw calls and End must run in that order on one device context. The label
 * painter picks its font the same way for measuring and writing, and puts back each setting it
 * changes before it returns.
 */
#include "frame_services_win32.h"

#include "gl_frame_win32.h"
#include "layer_text_draw_win32.h"
#include "viewer_windows_win32.h"

namespace {

constexpr COLORREF LabelBackground = RGB(255, 208, 14);  // the tool colour

// The viewer's label font, or one of the same kind made for the process.
HFONT LabelFont(uint8_t large) {
    const ViewerWindows& viewer = ViewerWin();
    HFONT font = large == 1 ? viewer.largeFont : viewer.smallFont;
    if (font) return font;
    static HFONT own[2] = {nullptr, nullptr};
    // One slot per size, filled on first need and reused, so callers must not delete the font. A
    // failed creation leaves null and is tried again at the next call.
    HFONT& made = own[large == 1 ? 1 : 0];
    if (!made) {
        int height = 8;
        if (large == 1) {
            HDC screen = GetDC(nullptr);
            // Negative means character height: 18 points at 96 dots per inch give -24, whereas the
            // small font's 8 is a cell height.
            height = -MulDiv(18, GetDeviceCaps(screen, LOGPIXELSY), 72);
            ReleaseDC(nullptr, screen);
        }
        made = CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "MS Sans Serif");
    }
    return made;
}

}  // namespace

void PaintOpenGLFrame(ViewDocument* document, HDC__* canvasDC) { RenderOpenGLFrame(document, canvasDC, true); }

void GdiLayerTextPainter::Begin(HDC__* dc) { previousMode = SetBkMode(dc, TRANSPARENT); }

void GdiLayerTextPainter::Draw(HDC__* dc, const LayerText& text, const ViewCamera& camera) {
    DrawLayerText(text, dc, camera, 0, 0, 1.0f);
}

void GdiLayerTextPainter::End(HDC__* dc) { SetBkMode(dc, previousMode); }

void GdiLabelPainter::Measure(HDC__* dc, const char* text, uint8_t large, int32_t* width, int32_t* height) {
    *width = 0;
    *height = 0;
    if (!dc) return;
    HGDIOBJ previous = SelectObject(dc, LabelFont(large));
    SIZE size = {};
    if (GetTextExtentPoint32A(dc, text, int(lstrlenA(text)), &size)) {
        *width = size.cx;
        *height = size.cy;
    }
    SelectObject(dc, previous);
}

void GdiLabelPainter::Write(HDC__* dc, const char* text, uint8_t large, int32_t x, int32_t y) {
    if (!dc) return;
    HGDIOBJ previous = SelectObject(dc, LabelFont(large));
    COLORREF textColour = SetTextColor(dc, RGB(0, 0, 0));
    COLORREF background = SetBkColor(dc, LabelBackground);
    int mode = SetBkMode(dc, OPAQUE);
    TextOutA(dc, x, y, text, int(lstrlenA(text)));
    SetBkMode(dc, mode);
    SetBkColor(dc, background);
    SetTextColor(dc, textColour);
    SelectObject(dc, previous);
    GdiFlush();  // the frame goes on writing the pixels directly
}

void InstallFrameServices(FrameServices& services) {
    // Static, because the services keep bare pointers to both painters after this returns.
    static GdiLayerTextPainter texts;
    static GdiLabelPainter labels;
    services.openGL = PaintOpenGLFrame;
    services.texts = &texts;
    services.labels = &labels;
}
