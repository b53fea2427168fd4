// Drawing an annotation on a device context, and its sizing cursor.
#include <windows.h>
#include <cmath>
#include <initializer_list>

#include "angles.h"
#include "annotation.h"
#include "gdi_utils_win32.h"
#include "scheme_colours.h"

namespace {

constexpr double HeadAngle = PiDouble / 8.0;  // 22.5 degrees
// Negative because DrawArrow subtracts it: p.right - int(cos * zoom * -30) moves 30 x zoom along
// the backward direction. A positive value would throw the head strokes past the tip.
constexpr double HeadLength = -30.0;

// The annotation font: bold "Helvetica" of 11 points, or 11 x zoom.
HFONT MakeAnnotationFont(HDC dc, float zoom, uint8_t scaleFont) {
    int size = scaleFont == 1 ? int(11.0f * zoom) : 11;
    // A negative height asks for character height, without internal leading: 11 points at 96 dots
    // per inch give MulDiv(11, 96, 72) = 15, so -15.
    int height = -MulDiv(size, GetDeviceCaps(dc, LOGPIXELSY), 72);
    return CreateFontA(height, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Helvetica");
}

// Marks of a selection: white on a dark background, else black.
COLORREF MarkColour() {
    uint32_t background = 0;
    GetSchemeColours(&background, nullptr, nullptr);
    uint32_t sum = (background & 0xFF) + (background >> 8 & 0xFF) + (background >> 16 & 0xFF);
    // The channel sum runs from 0 to 765. 128 in each channel gives 384, which still counts as
    // dark and gets white marks; 385 gets black.
    return sum <= 384 ? 0xFFFFFF : 0x000000;
}

void Fill(HDC dc, const ScreenRect& r, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    const RECT rect = {r.left, r.top, r.right, r.bottom};
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void DrawSelection(HDC dc, const ScreenRect& bounds, const ScreenRect& handle1, const ScreenRect& handle2) {
    COLORREF mark = MarkColour();
    // Dotted edges run from the smaller to the larger coordinate, so bounds must be ordered or
    // edges go missing.
    DrawBevelFrame(dc, bounds.left, bounds.top, bounds.right, bounds.bottom, mark, NoShadow, 1);
    Fill(dc, handle1, mark);
    Fill(dc, handle2, mark);
}

void DrawNoteText(HDC dc, const char* text, const ScreenRect& bounds, COLORREF colour) {
    if (!text) return;
    SetTextColor(dc, colour);
    int mode = SetBkMode(dc, TRANSPARENT);
    RECT rect = {bounds.left, bounds.top, bounds.right, bounds.bottom};
    // These flags wrap the text as a multi-line edit control does, like the window in which
    // EditText edits the note.
    DrawTextA(dc, text, -1, &rect, DT_WORDBREAK | DT_EDITCONTROL);
    SetBkMode(dc, mode);
}

// The shaft and two head strokes 30 x zoom long, 22.5 degrees off the
// shaft back toward the tail.
void DrawArrow(HDC dc, const ScreenRect& p, float zoom) {
    MoveToEx(dc, p.left, p.top, nullptr);
    LineTo(dc, p.right, p.bottom);
    float back = SegmentAngle(float(p.left), float(p.top), float(p.right), float(p.bottom)) + Pi;
    for (double side : {HeadAngle, -HeadAngle}) {
        MoveToEx(dc, p.right, p.bottom, nullptr);
        LineTo(dc, p.right - int(std::cos(back + side) * zoom * HeadLength),
               p.bottom - int(std::sin(back + side) * zoom * HeadLength));
    }
}

}  // namespace

void Annotation::Draw(HDC__* dc, const ViewDocument* document, uint8_t selected, int originX, int originY, float zoom,
                      uint8_t scaleFont) const {
    ScreenRect bounds, handle1, handle2, points;
    GetScreenRects(&bounds, document, &handle1, &handle2, &points, originX, originY, zoom);
    HFONT font = MakeAnnotationFont(dc, zoom, scaleFont);
    HGDIOBJ previousFont = SelectObject(dc, font);
    // The white ground goes down first, then the selection, then the text or shape; filling any
    // later would cover the frame and handles.
    if (type == AnnotationText && (flags & AnnotationOpaque)) Fill(dc, bounds, 0xFFFFFF);
    if (selected == 1) DrawSelection(dc, bounds, handle1, handle2);
    // Truncation gives 0 below a zoom of 0.25, where the pen is held at 1 pixel; a zoom of 2 gives
    // 8.
    int width = int(4.0f * zoom);
    HPEN pen = CreatePen(PS_SOLID, width > 1 ? width : 1, colour);
    HGDIOBJ previousPen = SelectObject(dc, pen);
    if (type == AnnotationText) {
        DrawNoteText(dc, text, bounds, colour);
    } else if (type == AnnotationArrow) {
        DrawArrow(dc, points, zoom);
    } else if (type == AnnotationEllipse) {
        // Equal start and end points make Arc draw the whole ellipse, leaving its inside
        // unpainted.
        Arc(dc, points.left, points.top, points.right, points.bottom, points.right, points.bottom, points.right,
            points.bottom);
    }
    // The previous objects go back first, because a pen or font must not be deleted while selected
    // into a device context.
    SelectObject(dc, previousPen);
    SelectObject(dc, previousFont);
    DeleteObject(pen);
    DeleteObject(font);
}

HICON__* Annotation::GetResizeCursor() const {
    return LoadCursor(nullptr, ResizesAlongMainDiagonal() ? IDC_SIZENWSE : IDC_SIZENESW);
}
