/*
 * Paints the panel over the view with GDI and passes mouse events on the open page to the panel's
 * tree. Painting and mouse handling each lay the page out afresh through LayOutPanelPage, so a
 * press is tested against the geometry the painter uses and no layout is stored between calls. The
 * layout is a flat list of items, each with a rectangle, a kind and state bits; DrawItem picks the
 * drawing by kind. Fonts, the picture sheet and the draw window come from ViewerWin() and must
 * exist before a page is painted or measured.
 */
#include "panel_paint_win32.h"

#include <cstring>

#include "gdi_utils_win32.h"
#include "panel_editor_win32.h"
#include "panel_input.h"
#include "panel_trees.h"
#include "plugin_toolbar_win32.h"
#include "tooltip_win32.h"
#include "view_input.h"
#include "viewer_shell.h"
#include "viewer_state.h"
#include "viewer_windows_win32.h"

namespace {

constexpr COLORREF StripColour = RGB(218, 218, 218), StripEdge = RGB(54, 90, 0);
constexpr COLORREF LineColour = RGB(45, 45, 45), ShadowColour = RGB(164, 164, 164);
constexpr COLORREF SelectedBack = RGB(78, 110, 185), Unavailable = RGB(109, 109, 109);
// Rounded to whole bytes: 216.75 becomes 217 and 127.5 becomes 128.
constexpr BYTE StripOpacity = 217, TrackOpacity = 128;  // 0.85 and 0.5 of 255

// Measures in the panel's fonts on a memory device context.
struct GdiMeasure : PanelTextMeasure {
    HDC dc = CreateCompatibleDC(nullptr);
    // The font the context was created with. The destructor selects it again so that no panel font
    // is still held by the context when it is deleted.
    HGDIOBJ previous = nullptr;
    ~GdiMeasure() override {
        if (previous) SelectObject(dc, previous);
        DeleteDC(dc);
    }
    void Measure(const char* text, int32_t length, bool bold, int32_t* width, int32_t* height) override {
        HGDIOBJ old = SelectObject(dc, bold ? ViewerWin().boldSmallFont : ViewerWin().smallFont);
        // Only the first selection returns the original font; later ones return the panel font of
        // the call before, which must not replace it.
        if (!previous) previous = old;
        SIZE size = {0, 0};
        GetTextExtentPoint32A(dc, text, length, &size);
        *width = size.cx;
        *height = size.cy;
    }
};

// The right and bottom edges are left out, as FillRect does: 0, 0, 10, 10 colours pixels 0 to 9
// each way.
void FillColour(HDC dc, int32_t l, int32_t t, int32_t r, int32_t b, COLORREF colour) {
    RECT rect = {l, t, r, b};
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// Fills the rectangle with colour at the given opacity over what is there.
void Translucent(HDC dc, int32_t l, int32_t t, int32_t r, int32_t b, COLORREF colour, BYTE opacity) {
    int32_t w = r - l, h = b - t;
    // An empty or inverted rectangle ends here, before a bitmap of no size is asked for.
    if (w <= 0 || h <= 0) return;
    HDC source = CreateCompatibleDC(dc);
    // Made to match dc, not source: a new memory context holds a one-pixel monochrome bitmap, and
    // a bitmap made to match that would lose the colour.
    HBITMAP bitmap = CreateCompatibleBitmap(dc, w, h);
    if (source && bitmap) {
        HGDIOBJ old = SelectObject(source, bitmap);
        FillColour(source, 0, 0, w, h, colour);
        // The last field, 0, means the source has no alpha of its own, so opacity alone sets the
        // mix. With opacity 217, a grey of 218 over black gives about 186 (218 * 217 / 255).
        BLENDFUNCTION blend = {AC_SRC_OVER, 0, opacity, 0};
        AlphaBlend(dc, l, t, w, h, source, 0, 0, w, h, blend);
        // The bitmap must leave the context first, since GDI does not delete a bitmap that is
        // still selected.
        SelectObject(source, old);
    }
    if (bitmap) DeleteObject(bitmap);
    if (source) DeleteDC(source);
}

// A horizontal line whose last column is x1; callers count that column in.
void Solid(HDC dc, int32_t x0, int32_t y, int32_t x1) {
    DrawBevelLine(dc, x0, y, x1 + 1, y, LineColour, ShadowColour, 0);
}

void DrawText(HDC dc, const PanelItem& item) {
    const char* label = item.node->label;
    if (!label || !label[0]) return;
    HGDIOBJ old = SelectObject(dc, (item.state & ItemBold) ? ViewerWin().boldSmallFont : ViewerWin().smallFont);
    int32_t x = item.rect[0], y = item.rect[1];
    // The first matching state decides: cut, then selected, then unavailable. A name that is both
    // cut and selected is therefore drawn as cut, without the selected background.
    if (item.state & ItemCut) {
        RECT clip = {item.rect[0], item.rect[1], item.rect[2], item.rect[3]};
        SetTextColor(dc, ShadowColour);
        // The shadow goes down first, one pixel right and down, and the black text covers it. Both
        // are clipped to the item's rectangle, so a long name stops at its right edge.
        ExtTextOutA(dc, x + 1, y + 1, ETO_CLIPPED, &clip, label, UINT(std::strlen(label)), nullptr);
        SetTextColor(dc, RGB(0, 0, 0));
        ExtTextOutA(dc, x, y, ETO_CLIPPED, &clip, label, UINT(std::strlen(label)), nullptr);
    } else if (item.state & ItemSelected) {
        FillColour(dc, item.rect[0], item.rect[1], item.rect[2], item.rect[3], SelectedBack);
        DrawShadowedText(dc, x, y, label, RGB(255, 255, 255), ShadowColour);
    } else if (item.state & ItemUnavailable) {
        SetTextColor(dc, Unavailable);
        TextOutA(dc, x, y, label, int(std::strlen(label)));
    } else {
        DrawShadowedText(dc, x, y, label, RGB(0, 0, 0), ShadowColour);
    }
    SelectObject(dc, old);
}

// Draws the item's own text, where DrawText takes the label of the node. ItemPlain leaves out the
// shadow.
void DrawPageText(HDC dc, const PanelItem& item) {
    if (item.text.empty()) return;
    HGDIOBJ old = SelectObject(dc, (item.state & ItemBold) ? ViewerWin().boldSmallFont : ViewerWin().smallFont);
    if (item.state & ItemPlain) {
        SetTextColor(dc, RGB(0, 0, 0));
        TextOutA(dc, item.rect[0], item.rect[1], item.text.c_str(), int(item.text.size()));
    } else {
        DrawShadowedText(dc, item.rect[0], item.rect[1], item.text.c_str(), RGB(0, 0, 0), ShadowColour);
    }
    SelectObject(dc, old);
}

// Sliders and colour boxes: a bevel frame from one pixel left of the part.
void DrawPageBox(HDC dc, const PanelItem& item) {
    const int32_t* r = item.rect;
    DrawBevelFrame(dc, r[0] - 1, r[1], r[2], r[3], RGB(0, 0, 0), ShadowColour, 0);
    if (item.kind == ItemSlider) {
        // The amount is a width in pixels from the left edge: with r[0] at 20 and an amount of 50,
        // columns 20 to 69 are filled. The fill starts one row down to keep the frame's top line.
        if (item.amount > 0) FillColour(dc, r[0], r[1] + 1, r[0] + item.amount, r[3], Unavailable);
        return;
    }
    // A box without a colour stays an empty frame.
    if (!(item.state & ItemColour)) return;
    FillColour(dc, r[0], r[1] + 1, r[2], r[3], COLORREF(item.colour));
    if (item.state & ItemCrossed)
        DrawBevelLine(dc, r[0], r[1] + 3, r[2], r[1] + 3, COLORREF(item.lineColour), NoShadow, 0);
}

// The editing page's items.
void DrawPageItem(HDC dc, const PanelItem& item) {
    const int32_t* r = item.rect;
    switch (item.kind) {
    case ItemPageBand:
        DrawBevelLine(dc, r[0], r[1], r[2], r[1], RGB(136, 136, 136), NoShadow, 0);
        FillColour(dc, r[0], r[1] + 1, r[2], r[3], RGB(255, 255, 255));
        return;
    case ItemPageText: DrawPageText(dc, item); return;
    case ItemPageCheck:
        // The checked and unchecked pictures lie side by side in the sheet, at x 1 and x 15 of the
        // same row.
        BitBlt(dc, r[0], r[1], 13, 13, ViewerWin().imageDC, (item.state & ItemChecked) ? 1 : 15, 20, SRCCOPY);
        return;
    case ItemSlider:
    case ItemColourBox: DrawPageBox(dc, item); return;
    case ItemRadio: BlitTransparent(dc, (item.state & ItemChecked) ? 1 : 15, 34, r[0], r[1], 12, 12); return;
    case ItemValueBox: {
        RECT box = {r[0], r[1], r[2], r[3]};
        // DrawTooltipBox is passed no font, so the one for its text is selected in dc around the
        // call.
        HGDIOBJ old = SelectObject(dc, ViewerWin().smallFont);
        DrawTooltipBox(dc, box, item.text.c_str());
        SelectObject(dc, old);
        return;
    }
    case ItemSpinArrows: BlitTransparent(dc, 56, 31, r[0], r[1], 11, 17); return;
    case ItemDropMark: BlitTransparent(dc, 68, 31, r[0], r[1], 9, 5); return;
    default: return;
    }
}

void DrawItem(HDC dc, const PanelItem& item) {
    const int32_t* r = item.rect;
    // Items of the editing page have their own switch; the kinds below belong to the tree.
    if (IsPageItem(item.kind)) {
        DrawPageItem(dc, item);
        return;
    }
    switch (item.kind) {
    case ItemDottedLine: DrawBevelLine(dc, item.x0, item.y0, item.x1, item.y1, LineColour, ShadowColour, 1); return;
    case ItemOpenBox:
        DrawBevelFrame(dc, r[0], r[1], r[2], r[3], LineColour, ShadowColour, 0);
        // The horizontal bar is drawn for both states, a minus when open; a closed box gets the
        // vertical bar too, making a plus.
        Solid(dc, r[0] + 2, r[1] + 4, r[0] + 6);
        if (!(item.state & ItemOpen))
            DrawBevelLine(dc, r[0] + 4, r[1] + 2, r[0] + 4, r[1] + 7, LineColour, ShadowColour, 0);
        return;
    case ItemPicture: BlitTransparent(dc, item.iconX, item.iconY, r[0], r[1], 17, 17); return;
    case ItemCheckBox:
        BitBlt(dc, r[0], r[1], 13, 13, ViewerWin().imageDC, (item.state & ItemChecked) ? 1 : 15, 20, SRCCOPY);
        return;
    case ItemSwatch:
        // The shadow is painted first, one pixel right and down, so the colour leaves only its
        // right and bottom edges showing.
        FillColour(dc, r[0] + 1, r[1] + 1, r[2] + 1, r[3] + 1, ShadowColour);
        if (item.state & ItemColour) FillColour(dc, r[0], r[1], r[2], r[3], COLORREF(item.colour));
        return;
    case ItemText: DrawText(dc, item); return;
    case ItemScrollUp:
        // Five rows, each one pixel wider on both sides: columns 4 to 5 in the first row, 0 to 9
        // in the last.
        for (int32_t i = 0; i < 5; ++i) Solid(dc, r[0] + 4 - i, r[1] + i, r[0] + 5 + i);
        return;
    case ItemScrollDown:
        for (int32_t i = 0; i < 5; ++i) Solid(dc, r[0] + i, r[1] + i, r[2] - 1 - i);
        return;
    case ItemScrollTrack: Translucent(dc, r[0], r[1], r[2], r[3], Unavailable, TrackOpacity); return;
    case ItemScrollThumb: FillColour(dc, r[0] + 2, r[1], r[2] - 2, r[3] - 1, LineColour); return;
    default: return;
    }
}

}  // namespace

void LayOutPanelPage(PanelNode* root, int32_t clientHeight, PanelLayout& layout) {
    // One measuring context serves all passes. LayOutPanel answers false when it has moved the
    // scroll position and the page must be laid out again; the pass limit keeps the loop finite.
    // The height passed on excludes the space above the page, so a client of 600 leaves 570.
    GdiMeasure measure;
    // Each correction moves the scroll position up by at least a row.
    for (int32_t pass = 0; pass < 10000; ++pass)
        if (LayOutPanel(root, PanelLeft, PanelTop, PanelRight, clientHeight - PanelTop, measure, layout)) return;
}

namespace {

// Lets the tree's mouse handlers ask for a layout when they need one, at the draw window's height
// at that moment.
struct DrawWindowLayout : PanelLayoutSource {
    void LayOut(PanelNode* root, PanelLayout& layout) override {
        RECT client = {0, 0, 0, 0};
        GetClientRect(ViewerWin().drawWindow, &client);
        LayOutPanelPage(root, client.bottom, layout);
    }
};

}  // namespace

namespace {

// A press on a layer's cut name shows the whole name in a tooltip.
void TooltipOfCutName(PanelNode* root, DrawWindowLayout& source, int32_t x, int32_t y) {
    PanelLayout layout;
    source.LayOut(root, layout);
    const PanelItem* item = HitPanelItem(layout, x, y);
    if (item && item->kind == ItemText && (item->state & ItemCut) && item->node->label)
        StartTooltip(item->node->label, 500, 2000);
}

}  // namespace

void PanelPageMouse(int32_t event, int32_t x, int32_t y, uint32_t keys) {
    PanelNode* root = OpenPanelRoot();
    if (!root) return;
    DrawWindowLayout source;
    switch (event) {
    case PanelPress:
        // Looked up before the press is handled, so the tooltip belongs to the page as it stood
        // when the button went down.
        TooltipOfCutName(root, source, x, y);
        OnPanelPress(root, source, x, y, false, (keys & PanelDoubleClickKey) != 0);
        return;
    case PanelRightPress:
        TooltipOfCutName(root, source, x, y);
        OnPanelPress(root, source, x, y, true, false);
        return;
    case PanelMove:
        // A timer tick carries no position, so it goes straight to the scroll repeat without a hit
        // test.
        if (x == -1 && y == -1) root->RepeatScroll();
        else OnPanelDrag(root, source, x, y);
        return;
    // Only the left release is handed the value editors. They run a nested message loop, so this
    // call can last until the user has finished editing.
    case PanelRelease: OnPanelLeftRelease(root, source, x, y, DrawWindowValueInput()); return;
    case PanelRightRelease: OnPanelRightRelease(root, source, x, y); return;
    default: return;
    }
}

void PaintPanel(HDC dc, int32_t, int32_t height) {
    // Comes first because it blends with the view already in dc. The strip covers columns 0 to 189
    // and the edge line stands at 190; the width parameter is not used.
    Translucent(dc, 0, 0, PanelRight, height, StripColour, StripOpacity);
    DrawBevelLine(dc, PanelRight, 0, PanelRight, height, StripEdge, NoShadow, 0);
    // The tabs are drawn even when no page is open.
    PaintOverlayButtons(dc);
    PanelNode* root = OpenPanelRoot();
    if (!root) return;
    PanelLayout layout;
    LayOutPanelPage(root, height, layout);
    // Keeps the strip visible behind the letters; the caller's mode is put back at the end.
    int oldMode = SetBkMode(dc, TRANSPARENT);
    // The track lies under the thumb and arrows.
    for (const PanelItem& item : layout.items)
        if (item.kind == ItemScrollTrack) DrawItem(dc, item);
    // The rest keep the layout's order, so a later item covers an earlier one.
    for (const PanelItem& item : layout.items)
        if (item.kind != ItemScrollTrack) DrawItem(dc, item);
    SetBkMode(dc, oldMode);
}
