/*
 * Places the items in one left-to-right pass and answers hits from the stored rectangles, so a
 * layout must precede any hit test.
 */
#include "menu_bar_layout.h"

namespace {
bool Contains(const MenuBarRect& r, int32_t x, int32_t y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}
}  // namespace

MenuBarGeometry LayOutMenuBar(const int32_t* textWidths, int32_t count, int32_t clientHeight) {
    MenuBarGeometry g;
    g.itemCount = count < 0 ? 0 : (count > MaxMenuBarItems ? MaxMenuBarItems : count);
    int32_t x = 10;
    for (int32_t i = 0; i < g.itemCount; ++i) {
        int32_t cx = textWidths[i];
        g.textX[i] = x;
        // For widths 40 and 30 the highlights are 0 to 57 and 58 to 102, right edges excluded, so
        // column 57 belongs to no item.
        g.highlight[i] = {i == 0 ? x - 10 : x - 7, 0, x + cx + 7, clientHeight};
        x += cx + 15;
    }
    g.padlock = {x, 5, x + PadlockWidth, 5 + PadlockHeight};
    return g;
}

int32_t MenuBarHitTest(const MenuBarGeometry& g, int32_t x, int32_t y) {
    for (int32_t i = 0; i < g.itemCount; ++i)
        if (Contains(g.highlight[i], x, y)) return i;
    return Contains(g.padlock, x, y) ? MenuBarPadlock : MenuBarNothing;
}

int32_t PadlockCellX(uint32_t flags, bool available, bool hot) {
    int32_t base;
    // The open flag wins when both are set.
    if (flags & MenuBarOpenPadlock) base = 37;
    else if (flags & MenuBarClosedPadlock) base = 55;
    else return -1;
    if (!available) return base + 12;
    return hot ? base + 6 : base;
}
