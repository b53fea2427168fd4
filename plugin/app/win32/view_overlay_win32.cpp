/*
 * Draws the marks of the active tool over a copy of the rendered frame. HasToolOverlay tells
 * whether there may be something to draw; PaintToolOverlay picks one routine by the active tool
 * and then adds the annotations of the selected slide. The click tools' routines combine the
 * points already clicked, kept in the document, with the floating point that follows the cursor,
 * and the count of clicked points tells them how far the tool has got. SlideshowTextShown and
 * WalkMarkerShown serve both public functions, which keeps their answers in step.
 */
#include "view_overlay_win32.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "angles.h"
#include "annotation.h"
#include "camera_animation.h"
#include "click_tools.h"
#include "command_dispatcher.h"
#include "gdi_utils_win32.h"
#include "layer_list.h"
#include "panel_paint_win32.h"
#include "scheme_colours.h"
#include "slide.h"
#include "view_document.h"
#include "view_input.h"
#include "view_projection.h"
#include "viewer_app_state.h"
#include "viewer_shell.h"
#include "viewer_state.h"
#include "viewer_windows_win32.h"

namespace {

constexpr COLORREF ToolColour = RGB(255, 208, 14), PathColour = RGB(255, 0, 0);
constexpr BYTE ConeOpacity = 77;      // 0.3 of 255
constexpr float ArrowAngle = Pi / 8;  // 22.5 degrees

// Selects a new pen for the length of a scope. The members must stay in this order, because old is
// initialised by selecting pen. The destructor puts the old pen back before deleting its own,
// since a pen still selected cannot be deleted. Copying a Pen would delete the same handle twice.
struct Pen {
    HDC dc;
    HPEN pen;
    HGDIOBJ old;
    Pen(HDC d, int width, COLORREF colour)
        : dc(d), pen(CreatePen(PS_SOLID, width, colour)), old(SelectObject(d, pen)) {}
    ~Pen() {
        SelectObject(dc, old);
        DeleteObject(pen);
    }
};

// Coordinates are cut towards zero, so 10.9 becomes 10, and LineTo leaves out the end pixel
// itself.
void Line(HDC dc, float x0, float y0, float x1, float y1) {
    MoveToEx(dc, int(x0), int(y0), nullptr);
    LineTo(dc, int(x1), int(y1));
}

// A triangle filled in the tool colour at 0.3 opacity: the triangle is
// filled on a copy of the picture, which is blended back over it.
void TranslucentTriangle(HDC dc, int width, int height, const float corners[3][2]) {
    HDC copy = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
    // On failure only the fill is missing; Cone still draws its lines.
    if (!copy || !bitmap) {
        if (copy) DeleteDC(copy);
        if (bitmap) DeleteObject(bitmap);
        return;
    }
    HGDIOBJ oldBitmap = SelectObject(copy, bitmap);
    // The copy starts out equal to the picture, so blending it back changes nothing outside the
    // triangle. Inside, a black pixel gets a red of 255 * 77 / 255 = 77.
    BitBlt(copy, 0, 0, width, height, dc, 0, 0, SRCCOPY);
    HBRUSH brush = CreateSolidBrush(ToolColour);
    HGDIOBJ oldBrush = SelectObject(copy, brush);
    // No outline here: Cone draws the edges afterwards at full strength.
    HGDIOBJ oldPen = SelectObject(copy, GetStockObject(NULL_PEN));
    POINT p[3];
    for (int i = 0; i < 3; ++i) p[i] = {LONG(corners[i][0]), LONG(corners[i][1])};
    Polygon(copy, p, 3);
    SelectObject(copy, oldPen);
    SelectObject(copy, oldBrush);
    DeleteObject(brush);
    // The one opacity holds for the whole copy; the last 0 says that the pixels carry no alpha of
    // their own.
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, ConeOpacity, 0};
    AlphaBlend(dc, 0, 0, width, height, copy, 0, 0, width, height, blend);
    SelectObject(copy, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(copy);
}

// The cone from the eye (corner 0): filled, its axis ending a little
// short of the eye, its two edges.
void Cone(HDC dc, int width, int height, const float corners[3][2], float tx, float ty) {
    TranslucentTriangle(dc, width, height, corners);
    Pen pen(dc, 2, ToolColour);
    float ex = corners[0][0], ey = corners[0][1];
    Line(dc, tx, ty, tx + (ex - tx) * 0.04f, ty + (ey - ty) * 0.04f);
    Line(dc, ex, ey, corners[1][0], corners[1][1]);
    Line(dc, ex, ey, corners[2][0], corners[2][1]);
}

// Three clicked points give the finished cone from the document. One gives a line to the cursor,
// and two give a preview of the cone that follows the cursor.
void LorvaneOverlay(HDC dc, ViewDocument* d, int width, int height) {
    const ClickToolState& tools = ClickTools();
    const MeshVertex* p = d->pathPoints;
    int32_t n = d->pathPointCount;
    if (n == 3) {
        float corners[3][2];
        if (!GetViewConeTriangle(d, corners)) return;
        Cone(dc, width, height, corners, p[1].screenX, p[1].screenY);
        return;
    }
    if (!tools.hasFloating) return;
    const MeshVertex& f = tools.floating;
    if (n == 1) {
        Pen pen(dc, 2, ToolColour);
        Line(dc, p[0].screenX, p[0].screenY, f.screenX, f.screenY);
        return;
    }
    // The cone the third click would give: its opening limited as the
    // click limits it, so that an edge at a right angle never reaches
    // infinity.
    float h = LorvaneHalfAngle(p[0].screenX, p[0].screenY, p[1].screenX, p[1].screenY, f.screenX, f.screenY);
    float corners[3][2];
    // Fills the corners in the order Cone expects, with the eye at 0.
    ConeCorners(p[0].screenX, p[0].screenY, p[1].screenX, p[1].screenY, h, corners);
    Cone(dc, width, height, corners, p[1].screenX, p[1].screenY);
}

// Two strokes of the given length at +-22.5 degrees from the direction a
// at (x, y).
void ArrowHead(HDC dc, float x, float y, float a, float length) {
    // The angle a points from the tip back along the shaft. With a = 0 and a length of 15 the
    // strokes end about 13.9 to the right of the tip and 5.7 above and below it.
    Line(dc, x, y, x + length * std::cos(a + ArrowAngle), y + length * std::sin(a + ArrowAngle));
    Line(dc, x, y, x + length * std::cos(a - ArrowAngle), y + length * std::sin(a - ArrowAngle));
}

void DistanceOverlay(HDC dc, ViewDocument* d) {
    const ClickToolState& tools = ClickTools();
    if (d->pathPointCount != 1 || !tools.hasFloating) return;
    const MeshVertex &a = d->pathPoints[0], &b = tools.floating;
    // With antiAliasing at 1 the stored screen positions count two units to each pixel of dc, so
    // 400 is drawn at 200.
    float k = d->antiAliasing == 1 ? 0.5f : 1.0f;
    float x0 = a.screenX * k, y0 = a.screenY * k, x1 = b.screenX * k, y1 = b.screenY * k;
    {
        Pen pen(dc, 2, ToolColour);
        Line(dc, x0, y0, x1, y1);
        // Each head opens towards the other end: the first along the line, the second turned by
        // half a circle.
        float along = SegmentAngle(x0, y0, x1, y1);
        ArrowHead(dc, x0, y0, along, 15.0f);
        ArrowHead(dc, x1, y1, along + Pi, 15.0f);
    }
    char label[96];
    // The label is made from the vertices themselves, not from the halved positions; without
    // layers the unit is 0.
    FormatDistanceLabel(a, b, d->layers ? d->layers->modelUnit : 0, label, sizeof label);
    // Without a small font the text uses whatever font dc holds, and there is nothing to put back.
    // The font must be selected before the label is measured.
    HGDIOBJ oldFont = ViewerWin().smallFont ? SelectObject(dc, ViewerWin().smallFont) : nullptr;
    SIZE size = {};
    int length = int(std::strlen(label));
    GetTextExtentPoint32A(dc, label, length, &size);
    int mx = int((x0 + x1) / 2), my = int((y0 + y1) / 2);
    // The label is centred on the line with a margin of 5 at the sides and 1 above and below.
    // Adding 1 before halving keeps the odd pixel: a text 41 wide at mx = 100 gives 75 to 126,
    // which is 41 + 10.
    RECT box = {mx - size.cx / 2 - 5, my - size.cy / 2 - 1, mx + (size.cx + 1) / 2 + 5, my + (size.cy + 1) / 2 + 1};
    HBRUSH brush = CreateSolidBrush(ToolColour);
    FillRect(dc, &box, brush);
    DeleteObject(brush);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    TextOutA(dc, mx - size.cx / 2, my - size.cy / 2, label, length);
    if (oldFont) SelectObject(dc, oldFont);
}

// A small filled triangle beside the line. (dx, dy) is the unit vector along the line and theta
// the direction away from it. At (0, 0) with (dx, dy) = (0, 1) and theta = 0 the corners are (5,
// 0), (5, 9) and (12, 5), so the base keeps 5 pixels off the line and the tip reaches 12.
void SideFlag(HDC dc, float x, float y, float dx, float dy, float theta) {
    float c = std::cos(theta), s = std::sin(theta);
    POINT p[3] = {{LONG(x + 5 * c), LONG(y + 5 * s)},
                  {LONG(x + 5 * c + 9 * dx), LONG(y + 5 * s + 9 * dy)},
                  {LONG(x + 5 * dx + 12 * c), LONG(y + 5 * dy + 12 * s)}};
    Polygon(dc, p, 3);
}

void MekticOverlay(HDC dc, ViewDocument* d) {
    const ClickToolState& tools = ClickTools();
    int32_t n = d->pathPointCount;
    const MeshVertex* p = d->pathPoints;
    // The line runs to the second clicked point once there is one, and until then to the cursor.
    const MeshVertex* end = n >= 2 ? &p[1] : tools.hasFloating ? &tools.floating : nullptr;
    if (n < 1 || !end) return;
    {
        Pen pen(dc, 2, ToolColour);
        Line(dc, p[0].screenX, p[0].screenY, end->screenX, end->screenY);
    }
    // The flags need both ends fixed and a cursor position to take their side from.
    if (n != 2 || !tools.hasFloating) return;
    float x0 = p[0].screenX, y0 = p[0].screenY, x1 = p[1].screenX, y1 = p[1].screenY;
    float length = std::hypot(x1 - x0, y1 - y0);
    // Two ends at the same place have no direction, and the divisions below would divide by zero.
    if (length == 0.0f) return;
    float theta = MekticArrowAngle(x0, y0, x1, y1, tools.floating.screenX, tools.floating.screenY);
    float dx = (x1 - x0) / length, dy = (y1 - y0) / length;
    Pen pen(dc, 1, ToolColour);
    HBRUSH brush = CreateSolidBrush(ToolColour);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    SideFlag(dc, x0, y0, dx, dy, theta);
    // The direction is reversed at the far end, so both flags extend inwards along the line.
    SideFlag(dc, x1, y1, -dx, -dy, theta);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
}

void PathOverlay(HDC dc, ViewDocument* d, int width) {
    const ClickToolState& tools = ClickTools();
    Pen pen(dc, 2, PathColour);
    // In this stage a horizontal line follows the cursor's height across the whole view, whether
    // or not points were recorded.
    if (d->toolStage == 2) {
        int32_t x = 0, y = 0;
        Shell().CursorInView(&x, &y);
        Line(dc, 0, float(y), float(width), float(y));
        return;
    }
    uint32_t look = Dispatcher().lookMode;
    int32_t c = d->pathPointCount;
    // Bit 1 needs one recorded point, and bit 2 needs two because it leaves out the first. Passing
    // this test also guarantees the last point that points.back() reads.
    if (!((look & 1) && c > 0) && !((look & 2) && c > 1)) return;
    std::vector<MeshVertex> points(d->pathPoints, d->pathPoints + c);
    // The whole vertex is compared, so a floating point identical to the last recorded one is not
    // added twice.
    if (tools.hasFloating && std::memcmp(&tools.floating, &points.back(), sizeof(MeshVertex)) != 0)
        points.push_back(tools.floating);
    // Bit 2 wins when both bits are set. With two recorded points and a floating one it leaves n =
    // 2.
    size_t first = (look & 2) ? 1 : 0;
    int32_t n = int32_t(points.size() - first);
    if (n < 2) return;
    // Ten samples for each stretch between points: four points give 30.
    std::vector<MeshVertex> samples = CameraPathSamples(n, points.data() + first, 10 * (n - 1));
    for (size_t i = 0; i < samples.size(); ++i) {
        // The samples are placed on the screen with the current camera, so the curve follows the
        // view.
        ProjectVertex(samples[i], d->camera, true);
        if (i == 0) MoveToEx(dc, int(samples[i].screenX), int(samples[i].screenY), nullptr);
        else LineTo(dc, int(samples[i].screenX), int(samples[i].screenY));
    }
}

void AnnotationOverlay(HDC dc, ViewDocument* d) {
    const ClickToolState& tools = ClickTools();
    if (d->pathPointCount != 1 || !tools.hasFloating) return;
    float k = d->antiAliasing == 1 ? 0.5f : 1.0f;
    float x0 = d->pathPoints[0].screenX * k, y0 = d->pathPoints[0].screenY * k;
    float x1 = tools.floating.screenX * k, y1 = tools.floating.screenY * k;
    // Sorted so that the cursor may be on any side of the first point: from (200, 50) to (120, 90)
    // gives 120, 50, 200, 90.
    RECT r = {LONG(std::fmin(x0, x1)), LONG(std::fmin(y0, y1)), LONG(std::fmax(x0, x1)), LONG(std::fmax(y0, y1))};
    // DrawFocusRect inverts pixels, so a second call with the same rectangle would erase the
    // first.
    DrawFocusRect(dc, &r);
    COLORREF colour = COLORREF(ViewerApp().annotationColour);
    Pen pen(dc, 4, colour);
    switch (d->toolStage) {
    case AnnotationText: {
        HGDIOBJ oldFont = ViewerWin().annotationFont ? SelectObject(dc, ViewerWin().annotationFont) : nullptr;
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, colour);
        char text[] = "Text";
        DrawTextA(dc, text, -1, &r, DT_WORDBREAK);
        if (oldFont) SelectObject(dc, oldFont);
        break;
    }
    case AnnotationArrow:
        Line(dc, x0, y0, x1, y1);
        // The angle is taken from the cursor's end back to the start, so the head opens along the
        // shaft.
        ArrowHead(dc, x1, y1, SegmentAngle(x1, y1, x0, y0), 30.0f);
        break;
    default: {
        // An empty brush leaves the picture visible inside the ellipse.
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
        Ellipse(dc, r.left, r.top, r.right, r.bottom);
        SelectObject(dc, oldBrush);
        break;
    }
    }
}

// The slideshow's texts: the slide's name with its place at the top, the
// page foot at the bottom, in black on a light background and in white on
// a dark one.
bool SlideshowTextShown(const ViewDocument* d) {
    return d->showHeader == 1 || (d->headerText && d->headerText[0] != '\0');
}

// y is the text's lower edge when bottom is set and its upper edge otherwise. A text 200 wide in a
// view of 800 starts at 300.
void CentredText(HDC dc, const char* text, int32_t width, int32_t y, bool bottom) {
    SIZE size = {};
    int length = int(std::strlen(text));
    GetTextExtentPoint32A(dc, text, length, &size);
    TextOutA(dc, (width - size.cx) / 2, bottom ? y - size.cy : y, text, length);
}

void SlideshowOverlay(HDC dc, const ViewDocument* d, int32_t width, int32_t height) {
    uint32_t background = 0;
    GetSchemeColours(&background, nullptr, nullptr);
    // The sum of the three colour bytes runs from 0 to 765. A grey of 128 gives exactly 384 and
    // still gets white text; 129 gives 387 and black.
    uint32_t lightness = (background & 0xFF) + (background >> 8 & 0xFF) + (background >> 16 & 0xFF);
    HGDIOBJ oldFont = ViewerWin().smallFont ? SelectObject(dc, ViewerWin().smallFont) : nullptr;
    int oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF oldColour = SetTextColor(dc, lightness > 384 ? RGB(0, 0, 0) : RGB(255, 255, 255));
    int32_t current = d->currentSlide;
    // An index outside the slides drops only the caption; the page foot is still drawn.
    if (d->showHeader == 1 && current >= 0 && current < d->slideCount) {
        // The precision caps the name at SlideNameSize - 1 characters, and the extra 32 bytes hold
        // the place: index 4 of 12 slides adds " (5/12)".
        char caption[SlideNameSize + 32];
        std::snprintf(caption, sizeof caption, "%.*s (%i/%i)", SlideNameSize - 1, d->slides[current].name,
                      int(current + 1), int(d->slideCount));
        CentredText(dc, caption, width, 5, false);
    }
    if (d->headerText && d->headerText[0] != '\0') CentredText(dc, d->headerText, width, height - 5, true);
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
    if (oldFont) SelectObject(dc, oldFont);
}

bool WalkMarkerShown() {
    // The last test matters when both handles are null: with no capture and no draw window, the
    // comparison alone would succeed.
    return Viewer().ActiveTool == ToolWalkthrough && GetCapture() == ViewerWin().drawWindow && ViewerWin().drawWindow;
}

// The annotations of the slide selected in the Presentation page, the
// selected one marked.
void SlideAnnotations(HDC dc, const ViewDocument* d) {
    int32_t slide = -1, selected = -1;
    if (!GetAnnotationSelection(&slide, &selected)) return;
    const Slide& s = d->slides[slide];
    for (int32_t i = 0; i < s.annotationCount; ++i) s.annotations[i].Draw(dc, d, i == selected ? 1 : 0, 0, 0, 1.0f, 0);
}

void ToolOverlay(HDC dc, ViewDocument* d, int32_t width, int32_t height) {
    switch (Viewer().ActiveTool) {
    case ToolLorvane: LorvaneOverlay(dc, d, width, height); return;
    case ToolDistance: DistanceOverlay(dc, d); return;
    case ToolMektic: MekticOverlay(dc, d); return;
    case ToolAnnotation: AnnotationOverlay(dc, d); return;
    case ToolAnimationPath: PathOverlay(dc, d, width); return;
    case ToolSlideshow:
        if (SlideshowTextShown(d)) SlideshowOverlay(dc, d, width, height);
        return;
    case ToolWalkthrough:
        // Subtracting 9 centres the 18 by 18 marker on the anchor.
        if (WalkMarkerShown()) BlitTransparent(dc, 35, 31, ViewInput().anchorX - 9, ViewInput().anchorY - 9, 18, 18);
        return;
    default:
        // The panel is painted only when none of the tools above is active.
        if (Viewer().PanelPage != PanelClosed) PaintPanel(dc, width, height);
        return;
    }
}

}  // namespace

bool HasToolOverlay() {
    const ViewDocument* d = Viewer().CurrentDocument;
    if (!d) return false;
    int32_t slide = -1, annotation = -1;
    // Asked before the tool, because the annotations are drawn whichever tool is active.
    if (GetAnnotationSelection(&slide, &annotation)) return true;
    switch (Viewer().ActiveTool) {
    case ToolLorvane:
    case ToolDistance:
    case ToolMektic:
    // One clicked point is enough for true, although the routines may draw nothing while there is
    // no floating point.
    case ToolAnnotation: return d->pathPointCount > 0;
    case ToolAnimationPath: return d->pathPointCount > 0 || d->toolStage == 2;
    case ToolWalkthrough: return WalkMarkerShown();
    case ToolSlideshow: return SlideshowTextShown(d);
    default: return Viewer().PanelPage != PanelClosed;
    }
}

void PaintToolOverlay(HDC dc, int32_t width, int32_t height) {
    ViewDocument* d = Viewer().CurrentDocument;
    if (!d) return;
    ToolOverlay(dc, d, width, height);
    // Drawn last, so the annotations lie over the tool's marks.
    SlideAnnotations(dc, d);
}
