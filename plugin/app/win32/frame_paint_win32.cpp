#include "frame_paint_win32.h"

#include <cstdio>
#include <cstring>

#include "draw_window_win32.h"
#include "render_frame_win32.h"
#include "scheme_colours.h"
#include "software_canvas.h"
#include "view_document.h"
#include "viewer_shell.h"
#include "viewer_state.h"

namespace {

constexpr uint32_t Black = 0;

COLORREF Colour(uint32_t bgr) { return COLORREF(bgr); }

void PatternLines(HDC dc, const RECT& r, COLORREF colour, int step, bool twice) {
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    for (int k = 0; k < (twice ? 2 : 1); ++k) {
        for (int x = r.left + k; x < r.right; x += step) {
            MoveToEx(dc, x, r.top, nullptr);
            LineTo(dc, x, r.bottom);
        }
        for (int y = r.top + k; y < r.bottom; y += step) {
            MoveToEx(dc, r.left, y, nullptr);
            LineTo(dc, r.right, y);
        }
    }
    SelectObject(dc, old);
    DeleteObject(pen);
}

// The house widget rendered into its own canvas on black, which stands for
// its transparent background.
bool RenderHouse(ViewDocument* house) {
    Canvas& c = house->canvas;
    if (!house->layers || !c.bits) return false;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) *c.Pixel(x, y) = Black;
    RenderSoftware(house, HDC(nullptr));
    GdiFlush();
    return true;
}

// The widget's own background, which the drawing shows through: the black
// its canvas is cleared to, or the scheme's background that an OpenGL
// frame clears it to.
bool IsWidgetBackground(uint32_t pixel, uint32_t schemeBackground) {
    return pixel == Black || pixel == schemeBackground;
}

// Composes the widget into the document's frame at (dx, dy): first puts
// back what the previous composition covered (when the frame was not
// rendered again), saves what lies under the corner, then copies the
// widget's house and marker over the drawing, leaving out its background.
void ComposeHouse(ViewDocument* d, ViewDocument* house, int dx, int dy, bool rendered) {
    Canvas& frame = d->canvas;
    Canvas& widget = house->canvas;
    uint32_t* saved = widget.saveBuffer;
    int w = widget.width, h = widget.height;
    uint32_t background = 0;
    GetSchemeColours(&background, nullptr, nullptr);
    background = SwapRedBlue(background);  // the canvas's 0x00RRGGBB
    auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < frame.width && y < frame.height; };
    if (!rendered && saved && saved[0] != 0xFFFFFFFF) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (inside(dx + x, dy + y)) *frame.Pixel(dx + x, dy + y) = saved[y * w + x];
    }
    if (!RenderHouse(house)) return;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!inside(dx + x, dy + y)) continue;
            uint32_t* under = frame.Pixel(dx + x, dy + y);
            if (saved) saved[y * w + x] = *under;
            uint32_t pixel = *widget.Pixel(x, y) & 0xFFFFFF;
            if (!IsWidgetBackground(pixel, background)) *under = pixel;
        }
    }
}

// render: the scene is rendered into the frame whatever the redraw state
// (a print of the window, whose last frame may have gone straight to the
// window through OpenGL).
void ComposedFrame(HWND window, ViewDocument* d, HDC dc, const RECT& invalid, int width, int height, bool render) {
    ViewDocument* house = Viewer().HouseDocument;
    int dx = width - (house ? house->viewWidth : 0), dy = height - (house ? house->viewHeight : 0);
    bool rendered = false;
    DrawWindowState* view = DrawWindowStateOf(window);
    bool dirty = !view || view->sceneDirty == 1;
    if ((render || (dirty && invalid.left < dx && invalid.top < dy)) && d->canvas.dc) {
        RECT buffer = {0, 0, d->bufferWidth, d->bufferHeight};
        PaintViewBackground(d->canvas.dc, buffer, d->antiAliasing, Viewer().ShowPattern);
        RenderSoftware(d, dc);
        if (view) view->sceneDirty = 0;
        rendered = true;
    }
    if (Viewer().ShowHouse == 1 && house) ComposeHouse(d, house, dx, dy, rendered);
    GdiFlush();
    // The tools' overlays, the panel and the annotations are drawn over a
    // copy of the frame, so the frame itself is kept for the next paint.
    if (Shell().HasOverlay()) {
        Canvas overlay;
        if (overlay.Create(width, height) && d->canvas.dc) {
            BitBlt(overlay.dc, 0, 0, width, height, d->canvas.dc, 0, 0, SRCCOPY);
            Shell().PaintOverlay(overlay.dc, width, height);
            GdiFlush();
            BitBlt(dc, 0, 0, width, height, overlay.dc, 0, 0, SRCCOPY);
            return;
        }
    }
    if (d->canvas.dc) BitBlt(dc, 0, 0, width, height, d->canvas.dc, 0, 0, SRCCOPY);
}

void DiagnosticsLine(HDC dc, const ViewDocument* d) {
    char text[128];
    std::snprintf(text, sizeof text, "%i %s %s %.3f                 ", int(d->frameValue),
                  d->camera.parallel == 1 ? "axono" : "", d->renderMode == 1108 ? "OpenGL" : "",
                  double(d->camera.elevation));
    TextOutA(dc, 0, 0, text, int(std::strlen(text)));
}

}  // namespace

void PaintViewBackground(HDC dc, const RECT& r, uint8_t doubleResolution, uint8_t pattern) {
    uint32_t background = 0, minor = 0, major = 0;
    GetSchemeColours(&background, &minor, &major);
    HBRUSH brush = CreateSolidBrush(Colour(background));
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    if (pattern != 1) return;
    bool twice = doubleResolution == 1;
    PatternLines(dc, r, Colour(minor), twice ? 16 : 8, twice);
    PatternLines(dc, r, Colour(major), twice ? 80 : 40, twice);
}

void OnViewPaint(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    PaintView(window, dc, paint.rcPaint, false);
    EndPaint(window, &paint);
}

void PaintView(HWND window, HDC dc, const RECT& invalid, bool toBitmap) {
    RECT client;
    GetClientRect(window, &client);
    int width = client.right, height = client.bottom;
    ViewDocument* d = Viewer().CurrentDocument;
    const ViewerState& v = Viewer();
    if (!d) {
        Canvas canvas;
        if (canvas.Create(width, height)) {
            PaintViewBackground(canvas.dc, client, 0, 0);
            BitBlt(dc, 0, 0, width, height, canvas.dc, 0, 0, SRCCOPY);
        }
        return;
    }
    // Every frame, OpenGL's included, is composed in memory and reaches the
    // window by one copy: the window is painted with GDI only and never
    // given an OpenGL pixel format. A window that has one is presented by
    // OpenGL alone (Wine leaves its area out of what GDI shows on the
    // screen), so the GDI frames, the widget and the overlays drawn into it
    // would never be seen, nor would it be repainted after a window that
    // covered it closed.
    ComposedFrame(window, d, dc, invalid, width, height, toBitmap);
    if (v.DiagnosticsLine == 1) DiagnosticsLine(dc, d);
}
