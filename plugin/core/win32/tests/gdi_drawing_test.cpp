// The GDI routines read back from a DIB: shadows one pixel to the right
// and below, dotted lines, the transparent copy, the hint box, and the
// device context left with its own pen and brush.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gdi_test_bitmap.h"
#include "gdi_utils_win32.h"
#include "viewer_windows_win32.h"

namespace {

constexpr COLORREF Red = 0x0000FF, Grey = 0x808080, White = 0xFFFFFF;

struct ShadowCase {
    const char* name;
    std::function<void(HDC, COLORREF shadow)> draw;
    bool filled;  // the main drawing covers the shadow but for its lower right rim
};

// With a shadow the shadow's pixels form the main drawing's box moved by
// (1, 1) (only its right and bottom sides show under a filled shape);
// without one only the main colour is drawn.
TEST(GdiUtils, ShadowLiesOnePixelRightAndBelow) {
    const ShadowCase cases[] = {
        {"line", [](HDC dc, COLORREF s) { DrawBevelLine(dc, 3, 5, 20, 12, Red, s, 0); }, false},
        {"frame", [](HDC dc, COLORREF s) { DrawBevelFrame(dc, 3, 4, 20, 15, Red, s, 0); }, false},
        {"plus", [](HDC dc, COLORREF s) { DrawShadowedMark(dc, 6, 6, Red, s, 0); }, false},
        {"cross", [](HDC dc, COLORREF s) { DrawShadowedMark(dc, 6, 6, Red, s, 1); }, false},
        {"ellipse", [](HDC dc, COLORREF s) { DrawBevelEllipse(dc, 3, 4, 25, 18, Red, s, 0); }, false},
        {"filled ellipse", [](HDC dc, COLORREF s) { DrawBevelEllipse(dc, 3, 4, 25, 18, Red, s, 1); }, true},
    };
    for (const ShadowCase& c : cases) {
        // Two bitmaps, because the main colour may cover part of the shadow: the plain one gives
        // the main drawing's full box to measure the shadow against.
        TestBitmap plain(32, 24), shadowed(32, 24);
        c.draw(plain.dc, NoShadow);
        c.draw(shadowed.dc, Grey);
        RECT main = {}, shadow = {}, unused = {};
        ASSERT_TRUE(plain.Box(Red, &main)) << c.name;
        EXPECT_FALSE(plain.Box(Grey, &unused)) << c.name;
        ASSERT_TRUE(shadowed.Box(Grey, &shadow)) << c.name;
        // A filled shape hides the shadow's left and top edges, so there only the right and bottom
        // ones can be compared.
        if (!c.filled) {
            EXPECT_EQ(shadow.left, main.left + 1) << c.name;
            EXPECT_EQ(shadow.top, main.top + 1) << c.name;
        }
        EXPECT_EQ(shadow.right, main.right + 1) << c.name;
        EXPECT_EQ(shadow.bottom, main.bottom + 1) << c.name;
    }
}

TEST(GdiUtils, LinesLeaveOutTheirEndPoint) {
    TestBitmap b(32, 8);
    DrawBevelLine(b.dc, 2, 3, 12, 3, Red, NoShadow, 0);
    RECT box;
    ASSERT_TRUE(b.Box(Red, &box));
    EXPECT_EQ(box.left, 2);
    // The box's edges are inclusive: a line from 2 to 12 sets the pixels 2 to 11.
    EXPECT_EQ(box.right, 11);
}

// Dotted: every second pixel from the smaller coordinate, the shadow's
// dots in between one row (or column) further; reversed ends draw nothing.
TEST(GdiUtils, DottedLinesSetEverySecondPixel) {
    // The end point is left out here too: from x = 2 to 10 the colour falls on 2, 4, 6 and 8, and
    // the shadow on 3, 5, 7 and 9 one row below.
    const struct {
        int x0, y0, x1, y1;
        std::vector<POINT> colour, shadow;
    } cases[] = {
        {2, 5, 10, 5, {{2, 5}, {4, 5}, {6, 5}, {8, 5}}, {{3, 6}, {5, 6}, {7, 6}, {9, 6}}},
        {4, 1, 4, 7, {{4, 1}, {4, 3}, {4, 5}}, {{5, 2}, {5, 4}, {5, 6}}},
        {10, 5, 2, 5, {}, {}},
    };
    for (const auto& c : cases) {
        TestBitmap b(16, 12);
        DrawBevelLine(b.dc, c.x0, c.y0, c.x1, c.y1, Red, Grey, 1);
        // Counting every pixel that is not white catches stray dots, which checking the listed
        // points alone would miss. For the reversed line the count has to be 0.
        int drawn = 0;
        for (int y = 0; y < b.height; ++y) {
            for (int x = 0; x < b.width; ++x) drawn += b.At(x, y) != White ? 1 : 0;
        }
        EXPECT_EQ(drawn, int(c.colour.size() + c.shadow.size()));
        for (POINT p : c.colour) EXPECT_EQ(b.At(p.x, p.y), Red) << p.x << "," << p.y;
        for (POINT p : c.shadow) EXPECT_EQ(b.At(p.x, p.y), Grey) << p.x << "," << p.y;
    }
    TestBitmap frame(16, 12);
    DrawBevelFrame(frame.dc, 2, 2, 12, 8, Red, NoShadow, 1);
    // Pixels an even number of steps along a side are set, those at odd steps stay white: (12, 6)
    // is 4 below its corner, (2, 7) is 5 below.
    EXPECT_EQ(frame.At(2, 2), Red);
    EXPECT_EQ(frame.At(3, 2), White);
    EXPECT_EQ(frame.At(12, 2), Red);
    EXPECT_EQ(frame.At(2, 8), Red);
    EXPECT_EQ(frame.At(2, 7), White);
    EXPECT_EQ(frame.At(12, 6), Red);
}

TEST(GdiUtils, ShadowedTextLeavesTheTextColour) {
    TestBitmap b(80, 24);
    // In the default opaque mode, whichever text is drawn second would paint its background over
    // the first.
    SetBkMode(b.dc, TRANSPARENT);
    DrawShadowedText(b.dc, 4, 4, "Hint", Red, Grey);
    RECT box;
    EXPECT_TRUE(b.Box(Red, &box));
    EXPECT_TRUE(b.Box(Grey, &box));
    // The text colour is not restored, unlike the pen and brush, so a caller that needs its old
    // colour must save it.
    EXPECT_EQ(GetTextColor(b.dc), Red);
}

TEST(GdiUtils, TransparentCopySkipsTheKeyColour) {
    TestBitmap image(8, 8, 0x00FF00);
    // A 2 x 2 corner in the key colour on a green image, so that one copy holds both skipped and
    // copied pixels.
    RECT key = {0, 0, 2, 2};
    HBRUSH blue = CreateSolidBrush(ImageKeyColour);
    FillRect(image.dc, &key, blue);
    DeleteObject(blue);
    // The copy takes its source from the viewer's image context. It is cleared at the end because
    // the bitmap lives only as long as this test.
    ViewerWin().imageDC = image.dc;
    TestBitmap b(8, 8, Red);
    // The 4 x 4 cell at (0, 0) lands on (3, 3) to (6, 6): (4, 4) comes from the key pixel (1, 1),
    // (5, 3) from the green pixel (2, 0).
    BlitTransparent(b.dc, 0, 0, 3, 3, 4, 4);
    EXPECT_EQ(b.At(3, 3), Red);  // key colour: not copied
    EXPECT_EQ(b.At(4, 4), Red);
    EXPECT_EQ(b.At(5, 3), 0x00FF00u);
    EXPECT_EQ(b.At(6, 6), 0x00FF00u);
    EXPECT_EQ(b.At(7, 7), Red);  // outside the cell
    TestBitmap untouched(8, 8, Red);
    // A width of 0 must copy nothing, so the whole bitmap stays red.
    BlitTransparent(untouched.dc, 0, 0, 0, 0, 0, 4);
    RECT box;
    EXPECT_FALSE(untouched.Box(Red, &box, true));
    ViewerWin().imageDC = nullptr;
}

TEST(GdiUtils, TooltipBoxIsFilledFramedAndWritten) {
    TestBitmap b(80, 30);
    const RECT r = {2, 2, 70, 24};
    DrawTooltipBox(b.dc, r, "Zoom");
    // Far enough right and down to miss the short text, so this pixel shows the fill.
    EXPECT_EQ(b.At(60, 20), 0xEEEAE8u);
    EXPECT_EQ(b.At(2, 2), 0x919191u);
    // The frame lies on r.right itself, where a rectangle filled by GDI would stop one pixel
    // earlier.
    EXPECT_EQ(b.At(70, 10), 0x919191u);
    RECT text;
    ASSERT_TRUE(b.Box(0, &text));
    // The text keeps at least 2 pixels from the box's corner at (2, 2).
    EXPECT_GE(text.left, 4);
    EXPECT_GE(text.top, 4);
}

TEST(GdiUtils, DeviceContextKeepsItsObjects) {
    TestBitmap image(4, 4);
    ViewerWin().imageDC = image.dc;
    const std::function<void(HDC)> calls[] = {
        [](HDC dc) { DrawBevelLine(dc, 1, 1, 9, 9, Red, Grey, 0); },
        [](HDC dc) { DrawBevelFrame(dc, 1, 1, 9, 9, Red, Grey, 1); },
        [](HDC dc) { DrawShadowedMark(dc, 1, 1, Red, Grey, 1); },
        [](HDC dc) { DrawShadowedText(dc, 1, 1, "a", Red, Grey); },
        [](HDC dc) { DrawBevelEllipse(dc, 1, 1, 9, 9, Red, Grey, 1); },
        [](HDC dc) { DrawBevelEllipse(dc, 1, 1, 9, 9, Red, Grey, 0); },
        [](HDC dc) { BlitTransparent(dc, 0, 0, 1, 1, 4, 4); },
        [](HDC dc) {
            DrawTooltipBox(dc, RECT{1, 1, 30, 12}, "a");
        },
    };
    TestBitmap b(32, 16);
    for (const auto& call : calls) {
        HGDIOBJ pen = GetCurrentObject(b.dc, OBJ_PEN), brush = GetCurrentObject(b.dc, OBJ_BRUSH);
        // The process's count of GDI objects shows a pen, brush or font that a call created and
        // did not delete. Comparing the selected handles alone would miss it.
        DWORD objects = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
        call(b.dc);
        EXPECT_EQ(GetCurrentObject(b.dc, OBJ_PEN), pen);
        EXPECT_EQ(GetCurrentObject(b.dc, OBJ_BRUSH), brush);
        EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), objects);
    }
    ViewerWin().imageDC = nullptr;
}

}  // namespace
