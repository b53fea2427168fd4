/*
 * Draws small GDI shapes from strokes, dots and ellipses, laying each down first in the shadow
 * colour one pixel right and down, then in the main colour on top. A frame is four calls of the
 * line routine, which chooses between pen strokes and single pixels. The tooltip box has no
 * shadow, and the transparent copy reads its pixels from the image context that ViewerWin holds.
 */
#include "gdi_utils_win32.h"

#include <cstring>
#include <initializer_list>

#include "viewer_windows_win32.h"

namespace {

struct Segment {
    int x0, y0, x1, y1;
};

// Solid one-pixel pen of the colour selected for the life of the record.
class ScopedPen {
public:
    ScopedPen(HDC dc, COLORREF colour) : dc_(dc), pen_(CreatePen(PS_SOLID, 1, colour)) {
        previous_ = SelectObject(dc, pen_);
    }
    ~ScopedPen() {
        // The old pen must go back first: GDI does not delete a pen that is still selected, so the
        // reverse order would leak it.
        SelectObject(dc_, previous_);
        DeleteObject(pen_);
    }
    ScopedPen(const ScopedPen&) = delete;
    ScopedPen& operator=(const ScopedPen&) = delete;

private:
    HDC dc_;
    HPEN pen_;
    HGDIOBJ previous_;
};

// The segments moved by (dx, dy), in one pen of the colour.
void Stroke(HDC dc, COLORREF colour, std::initializer_list<Segment> segments, int dx, int dy) {
    ScopedPen pen(dc, colour);
    for (const Segment& s : segments) {
        MoveToEx(dc, s.x0 + dx, s.y0 + dy, nullptr);
        LineTo(dc, s.x1 + dx, s.y1 + dy);
    }
}

void StrokeShadowed(HDC dc, COLORREF colour, COLORREF shadow, std::initializer_list<Segment> segments) {
    if (shadow != NoShadow) Stroke(dc, shadow, segments, 1, 1);
    Stroke(dc, colour, segments, 0, 0);
}

// Every second pixel from `from` while below `to`, along x or y.
void Dots(HDC dc, bool horizontal, int from, int to, int across, COLORREF colour) {
    for (int p = from; p < to; p += 2) {
        if (horizontal) SetPixel(dc, p, across, colour);
        else SetPixel(dc, across, p, colour);
    }
}

void DottedLine(HDC dc, int x0, int y0, int x1, int y1, COLORREF colour, COLORREF shadow) {
    bool horizontal = x0 != x1;
    // A line whose x values differ counts as horizontal and stays at y0. From 10 to 15 it sets 10,
    // 12 and 14, and its shadow sets 11, 13 and 15 one row below.
    int from = horizontal ? x0 : y0, to = horizontal ? x1 : y1, across = horizontal ? y0 : x0;
    if (shadow != NoShadow) Dots(dc, horizontal, from + 1, to + 1, across + 1, shadow);
    Dots(dc, horizontal, from, to, across, colour);
}

// The ellipse in the rectangle moved by (d, d): a closed arc with the pen,
// or filled with a brush of the same colour.
void Ellipse1(HDC dc, int left, int top, int right, int bottom, int d, COLORREF colour, bool filled) {
    ScopedPen pen(dc, colour);
    if (!filled) {
        Arc(dc, left + d, top + d, right + d, bottom + d, left + d, top + d, left + d, top + d);
        return;
    }
    HBRUSH brush = CreateSolidBrush(colour);
    HGDIOBJ previous = SelectObject(dc, brush);
    Ellipse(dc, left + d, top + d, right + d, bottom + d);
    SelectObject(dc, previous);
    DeleteObject(brush);
}

}  // namespace

void DrawBevelLine(HDC dc, int x0, int y0, int x1, int y1, COLORREF colour, COLORREF shadow, int dotted) {
    if (dotted == 1) DottedLine(dc, x0, y0, x1, y1, colour, shadow);
    else StrokeShadowed(dc, colour, shadow, {{x0, y0, x1, y1}});
}

void DrawBevelFrame(HDC dc, int left, int top, int right, int bottom, COLORREF colour, COLORREF shadow, int dotted) {
    // The + 1 makes up for the excluded end point: with right = 20 the line ends at 21 and its
    // last pixel is 20. The order matters for solid frames: the shadows of the top and left edges
    // reach the bottom and right edges, which are drawn later and cover them.
    DrawBevelLine(dc, left, top, right + 1, top, colour, shadow, dotted);
    DrawBevelLine(dc, left, top, left, bottom + 1, colour, shadow, dotted);
    DrawBevelLine(dc, left, bottom, right + 1, bottom, colour, shadow, dotted);
    DrawBevelLine(dc, right, top, right, bottom + 1, colour, shadow, dotted);
}

void DrawShadowedMark(HDC dc, int x, int y, COLORREF colour, COLORREF shadow, int kind) {
    if (kind != 1) {
        // The shadow strokes are the colour's moved by (1, 1).
        StrokeShadowed(dc, colour, shadow, {{x + 2, y + 4, x + 7, y + 4}, {x + 4, y + 2, x + 4, y + 7}});
        return;
    }
    // Each diagonal is drawn twice, one row apart, to make it two pixels thick. With end points
    // excluded, the cross spans columns x + 3 to x + 8 and rows y + 2 to y + 8.
    StrokeShadowed(dc, colour, shadow,
                   {{x + 3, y + 2, x + 9, y + 8},
                    {x + 3, y + 3, x + 9, y + 9},
                    {x + 8, y + 2, x + 2, y + 8},
                    {x + 8, y + 3, x + 2, y + 9}});
}

void DrawShadowedText(HDC dc, int x, int y, const char* text, COLORREF colour, COLORREF shadow) {
    int length = text ? int(std::strlen(text)) : 0;
    if (shadow != NoShadow) {
        SetTextColor(dc, shadow);
        // This needs a transparent background mode set by the caller; in opaque mode the second
        // text's background would paint over the shadow.
        TextOutA(dc, x + 1, y + 1, text, length);
    }
    SetTextColor(dc, colour);
    TextOutA(dc, x, y, text, length);
}

void DrawBevelEllipse(HDC dc, int left, int top, int right, int bottom, COLORREF colour, COLORREF shadow, int filled) {
    if (shadow != NoShadow) Ellipse1(dc, left, top, right, bottom, 1, shadow, filled == 1);
    Ellipse1(dc, left, top, right, bottom, 0, colour, filled == 1);
}

void BlitTransparent(HDC dc, int sourceX, int sourceY, int destX, int destY, int width, int height) {
    HDC image = ViewerWin().imageDC;
    if (!image) return;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            COLORREF pixel = GetPixel(image, sourceX + x, sourceY + y);
            // The match is exact, so a pixel one shade off the key colour is copied; under key
            // pixels the destination stays as it was.
            if (pixel != ImageKeyColour) SetPixel(dc, destX + x, destY + y, pixel);
        }
    }
}

void DrawTooltipBox(HDC dc, const RECT& rect, const char* text) {
    constexpr COLORREF Fill = 0xEEEAE8, Frame = 0x919191;
    HBRUSH brush = CreateSolidBrush(Fill);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
    {
        ScopedPen pen(dc, Frame);
        // Polyline does not close a figure, so the first corner is repeated. The frame lies on
        // rect.right and rect.bottom, which FillRect leaves out, so the box reaches one pixel
        // beyond the fill there.
        const POINT corners[5] = {{rect.left, rect.top},
                                  {rect.right, rect.top},
                                  {rect.right, rect.bottom},
                                  {rect.left, rect.bottom},
                                  {rect.left, rect.top}};
        Polyline(dc, corners, 5);
    }
    COLORREF textColour = SetTextColor(dc, 0);
    // Matching the fill keeps the text's ground invisible when the caller's background mode is
    // opaque.
    COLORREF background = SetBkColor(dc, Fill);
    if (text) TextOutA(dc, rect.left + 2, rect.top + 2, text, int(std::strlen(text)));
    SetTextColor(dc, textColour);
    SetBkColor(dc, background);
}
