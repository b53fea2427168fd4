// The geometry of the viewer's own menu bar: its top-level items laid out
// as text from x = 10, 15 pixels apart, each with a highlight rectangle
// that spans the bar's height, then the padlock glyph that switches the
// bar between its fixed and auto-hide positions. Painting and hit testing
// share it; the texts' widths come from the menu font.
#pragma once

#include <cstdint>

constexpr int MaxMenuBarItems = 16;
constexpr int32_t MenuBarPadlock = -2, MenuBarNothing = -1;
constexpr int MenuBarTextSize = 256;  // an item's text, terminator included

// Menu bar flags.
enum MenuBarFlag : uint32_t { MenuBarBottomLine = 1, MenuBarOpenPadlock = 2, MenuBarClosedPadlock = 4 };

struct MenuBarRect {
    int32_t left, top, right, bottom;
};

struct MenuBarGeometry {
    int32_t itemCount = 0;
    int32_t textX[MaxMenuBarItems] = {};  // each text is drawn at (textX, 3)
    MenuBarRect highlight[MaxMenuBarItems] = {};
    MenuBarRect padlock = {};  // 6 x 9 at (x, 5)
};

// The layout for items of the given text widths in a bar of that client
// height; items past MaxMenuBarItems are left out.
MenuBarGeometry LayOutMenuBar(const int32_t* textWidths, int32_t count, int32_t clientHeight);
// The item under the point, MenuBarPadlock or MenuBarNothing.
int32_t MenuBarHitTest(const MenuBarGeometry& g, int32_t x, int32_t y);
// The padlock's cell x in the strip (its cells lie at y = 14): open or
// closed by the flags, normal, hot or grey; -1 when neither glyph is asked.
int32_t PadlockCellX(uint32_t flags, bool available, bool hot);
constexpr int32_t PadlockCellY = 14, PadlockWidth = 6, PadlockHeight = 9;
