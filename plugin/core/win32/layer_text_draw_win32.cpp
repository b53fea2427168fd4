#include "layer_text_draw_win32.h"

#include <cmath>
#include <cstring>

#include "angles.h"
#include "layer_text.h"
#include "view_camera.h"

namespace {

constexpr double TenthsOfDegree = 1800.0 / PiDouble;

// Toward zero, held within what GDI coordinates can take: a text projected
// from near the eye plane may give any value, NaN included.
int Trunc(double value) {
    constexpr double Limit = 1.0e8;
    if (!(value > -Limit)) return value > 0.0 ? int(Limit) : -int(Limit);
    if (value > Limit) return int(Limit);
    return int(value);
}

// The direction the text runs in: its own rotation turned by the camera's
// azimuth.
double TextAngle(const LayerText& text, const ViewCamera& camera) {
    float a = camera.azimuth;
    float base = a >= 0.0f ? (Pi - a) + HalfPi : -a - HalfPi;
    return double(base) + double(text.rotation);
}

HFONT MakeFont(const LayerText& text, int height, int width, int escapement) {
    // The record's face field may hold no terminator within LOGFONT's size.
    char face[LF_FACESIZE] = {};
    std::memcpy(face, text.faceName, strnlen(text.faceName, LF_FACESIZE - 1));
    bool italic = text.italic == 1 || text.oblique != 0.0f;
    return CreateFontA(-height, width, escapement, 0, int(text.weight), italic, text.underline == 1,
                       text.strikeOut == 1, DEFAULT_CHARSET, 0, 0, 0, 0, face);
}

struct Line {
    const char* start;
    int length;
};

// The next line from *p: up to a line feed, whose carriage return before it
// is dropped; *p moves past the line feed.
Line NextLine(const char*& p) {
    const char* end = std::strchr(p, '\n');
    Line line = {p, end ? int(end - p) : int(std::strlen(p))};
    p = end ? end + 1 : nullptr;
    if (end && line.length > 0 && line.start[line.length - 1] == '\r') --line.length;
    return line;
}

SIZE Extent(HDC dc, const Line& line) {
    SIZE size = {0, 0};
    GetTextExtentPoint32A(dc, line.start, line.length, &size);
    return size;
}

// The block's height: the lines' sum for a multi-line text, else the
// extent of the whole text in one piece.
int BlockHeight(HDC dc, const LayerText& text) {
    if (text.textFlag != 1) return Extent(dc, Line{text.text, int(std::strlen(text.text))}).cy;
    int height = 0;
    for (const char* p = text.text; p;) height += Extent(dc, NextLine(p)).cy;
    return height;
}

struct Placement {
    float zoom;
    double s, c;  // sine and cosine of the text angle
    int ascent;
    int blockHeight;
};

// The offset of a line of width w by the justification codes.
POINT LineOffset(const LayerText& text, const Placement& k, int w) {
    const float* ins = text.insertionScreen;
    const float* align = text.alignScreen;
    POINT d = {0, 0};
    switch (text.horizontalJustify) {
    case 0: d.x = Trunc(k.zoom * ins[0]); break;
    case 1:
    case 4:
        d.x = Trunc(k.zoom * align[0]) - Trunc(w * k.c * 0.5);
        d.y = Trunc(w * k.s * 0.5);
        break;
    case 2:
        d.x = Trunc(k.zoom * align[0]) - Trunc(w * k.c);
        d.y = Trunc(w * k.s);
        break;
    case 3: d.x = Trunc(k.zoom * align[0]); break;
    case 5:
        d.x = Trunc(w * k.c * -0.5) - Trunc((double(align[0]) + ins[0]) * k.zoom * -0.5);
        d.y = Trunc(w * k.s * 0.5);
        break;
    default: break;
    }
    switch (text.verticalJustify) {
    case 0:
        d.y += Trunc(k.zoom * ins[1]) - Trunc(k.ascent * k.c);
        d.x -= Trunc(k.ascent * k.s);
        break;
    case 1:
        d.y += Trunc(k.zoom * align[1]) - Trunc(k.blockHeight * k.c);
        d.x -= Trunc(k.blockHeight * k.s);
        break;
    case 2:
        d.y += Trunc(k.zoom * align[1]) - Trunc(k.blockHeight * k.c * 0.5);
        d.x += Trunc(k.blockHeight * k.s * -0.5);
        break;
    case 3: d.y += Trunc(k.zoom * align[1]); break;
    default: break;
    }
    return d;
}

void DrawLines(HDC dc, const LayerText& text, const Placement& k, int originX, int originY) {
    int px = originX, py = originY;
    for (const char* p = text.text; p;) {
        Line line = NextLine(p);
        SIZE size = Extent(dc, line);
        POINT d = LineOffset(text, k, size.cx);
        // Lines are drawn whole, however long.
        TextOutA(dc, px + d.x, py + d.y, line.start, line.length);
        px += Trunc(size.cy * k.s);
        py += Trunc(size.cy * k.c);
    }
}

}  // namespace

void DrawLayerText(const LayerText& text, HDC dc, const ViewCamera& camera, int originX, int originY, float zoom) {
    int height = Trunc(double(zoom) * text.screenHeight * 1.4);
    if (height <= 0 || !text.text) return;
    double angle = TextAngle(text, camera);
    Placement k = {zoom, std::sin(angle), std::cos(angle), 0, 0};
    int escapement = Trunc(angle * TenthsOfDegree);
    COLORREF previousColour = SetTextColor(dc, text.colour);
    HFONT font = MakeFont(text, height, 0, escapement);
    HGDIOBJ previousFont = SelectObject(dc, font);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    if (text.scale != 1.0f || text.widthFactor != 1.0f) {
        int width = Trunc(double(metrics.tmAveCharWidth) * text.widthFactor * text.scale);
        HFONT narrow = MakeFont(text, height, width, escapement);
        SelectObject(dc, narrow);
        DeleteObject(font);
        font = narrow;
    }
    k.ascent = metrics.tmAscent;
    k.blockHeight = BlockHeight(dc, text);
    DrawLines(dc, text, k, originX, originY);
    SelectObject(dc, previousFont);
    DeleteObject(font);
    SetTextColor(dc, previousColour);
}
