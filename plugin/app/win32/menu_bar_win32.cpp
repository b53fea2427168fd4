/*
 * Draws and runs the viewer's menu bar and moves it between its fixed place and an auto-hiding
 * place over the view. One bar exists at a time, held in `current`; a switch frees it and builds
 * another under a different parent window. Mouse messages go through the window procedure to
 * HitTest, which measures the items afresh, then set the highlight, open a pop-up or post the
 * padlock's command. Two polls support this: the bar's own timer clears the highlight once the
 * cursor leaves, and the main window's timer drives MenuBarAutoHideTick. The main window's
 * menuBarMode ties the placing, showing and hiding together.
 */
#include "menu_bar_win32.h"

#include <cstring>

#include "command_dispatcher.h"
#include "command_table.h"
#include "draw_window_win32.h"
#include "main_window_win32.h"
#include "viewer_controls_win32.h"
#include "viewer_windows_win32.h"

namespace {

// Both ids can be 0 because the timers belong to different windows: LeaveTimer to the bar,
// AutoHideTimer to the main window.
constexpr UINT_PTR LeaveTimer = 0, AutoHideTimer = 0;
constexpr COLORREF BarFill = RGB(128, 165, 239), TextColour = RGB(30, 59, 131), HotFill = RGB(46, 80, 187);
constexpr int MenuBarId = 222;

bool classRegistered = false;
// Owned here and released by FreeMenuBar. Code that makes a new bar must free the old one first.
MenuBar* current = nullptr;

MenuBar* FromWindow(HWND window) { return reinterpret_cast<MenuBar*>(GetWindowLongPtrA(window, GWLP_USERDATA)); }

// An item's text, cut to the bar's buffer.
int ItemText(HMENU menu, int i, char (&text)[MenuBarTextSize]) {
    // Ending the text first leaves an empty string if GetMenuStringA fails. The length returned is
    // at most MenuBarTextSize - 1, so it can go straight to the text calls.
    text[0] = '\0';
    int n = GetMenuStringA(menu, UINT(i), text, MenuBarTextSize, MF_BYPOSITION);
    text[MenuBarTextSize - 1] = '\0';
    return n < 0 ? 0 : (n >= MenuBarTextSize ? MenuBarTextSize - 1 : n);
}

// The constructor makes the window hidden and 100 by 100, so this call is what first shows it at
// its real size.
void Place(MenuBar* bar, int x, int y, int width, int height) {
    SetWindowPos(bar->window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

int ClientWidth(HWND window) {
    RECT r = {0, 0, 0, 0};
    if (window) GetClientRect(window, &r);
    return r.right;
}

// Overwrites `current`, so callers free the old bar first. In a client area 573 wide the bar is
// 573 - 15 = 558 wide and covers x 14 to 571. Setting mode 1 also makes the next auto-hide tick
// ask for its timer to stop.
void MakeFixedBar(uint32_t flags) {
    HWND main = ViewerWin().mainWindow;
    current = new MenuBar(main, MenuBarId, flags);
    Place(current, 14, 26, ClientWidth(main) - 15, 19);
    if (MainWindowState* state = MainWindowStateOf(main)) state->menuBarMode = 1;
}

}  // namespace

MenuBar::MenuBar(HWND owner_, int menuId, uint32_t flags_) : owner(owner_), flags(flags_) {
    RegisterControlClass(classRegistered, MenuBarWindowClass, MenuBarWindowProc);
    menu = LoadMenuA(ViewerWin().module, MAKEINTRESOURCEA(menuId));
    window = CreateWindowExA(0, MenuBarWindowClass, "", WS_CHILD, 0, 0, 100, 100, owner, nullptr, ViewerWin().module,
                             nullptr);
    // Messages sent during CreateWindowExA find no record yet and get default handling. A failed
    // creation leaves `window` null.
    if (window) SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

void MenuBar::Destroy() {
    if (window) {
        // Cutting the link first keeps the messages that DestroyWindow sends away from this
        // record.
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        DestroyWindow(window);
    }
    window = nullptr;
    // The menu was loaded but not attached to the window, so destroying the window does not free
    // it.
    if (menu) DestroyMenu(menu);
    menu = nullptr;
}

// The caller must have selected the caption font into dc, since the item widths are measured with
// it. Paint and HitTest both do so, which keeps the hit areas in line with the drawn text.
MenuBarGeometry MenuBar::Geometry(HDC dc) {
    int32_t widths[MaxMenuBarItems] = {};
    int count = menu ? GetMenuItemCount(menu) : 0;
    if (count > MaxMenuBarItems) count = MaxMenuBarItems;
    for (int i = 0; i < count; ++i) {
        char text[MenuBarTextSize];
        int n = ItemText(menu, i, text);
        SIZE size = {};
        GetTextExtentPoint32A(dc, text, n, &size);
        widths[i] = size.cx;
    }
    RECT client;
    GetClientRect(window, &client);
    // GetMenuItemCount gives -1 on failure, which is laid out as no items.
    return LayOutMenuBar(widths, count < 0 ? 0 : count, client.bottom);
}

// With no context given it draws directly on the window, and releases only the context it got
// itself.
void MenuBar::Paint(HDC given) {
    HDC dc = given ? given : GetDC(window);
    HGDIOBJ oldFont = ViewerWin().plainCaptionFont ? SelectObject(dc, ViewerWin().plainCaptionFont) : nullptr;
    RECT client;
    GetClientRect(window, &client);
    FillSolid(dc, client, BarFill);
    MenuBarGeometry g = Geometry(dc);
    for (int32_t i = 0; i < g.itemCount; ++i) {
        char text[MenuBarTextSize];
        int n = ItemText(menu, i, text);
        if (i == hotItem) {
            const MenuBarRect& h = g.highlight[i];
            RECT r = {h.left, h.top, h.right, h.bottom - ((flags & MenuBarBottomLine) ? 1 : 0)};
            FillSolid(dc, r, HotFill);
            SetTextColor(dc, RGB(255, 255, 255));
            // TextOutA fills the cell behind the letters in the background colour, so that colour
            // has to match the fill under the item.
            SetBkColor(dc, HotFill);
        } else {
            SetTextColor(dc, TextColour);
            SetBkColor(dc, BarFill);
        }
        TextOutA(dc, g.textX[i], 3, text, n);
    }
    int32_t cell = PadlockCellX(flags, IsCommandAvailable(CmdMenuPosition, false), hotItem == MenuBarPadlock);
    // A negative cell means that no padlock is drawn.
    if (cell >= 0 && ViewerWin().imageDC)
        BitBlt(dc, g.padlock.left, g.padlock.top, PadlockWidth, PadlockHeight, ViewerWin().imageDC, cell, PadlockCellY,
               SRCCOPY);
    if (flags & MenuBarBottomLine) {
        const POINT line[2] = {{0, client.bottom - 1}, {client.right, client.bottom - 1}};
        DrawPolyline(dc, line, 2, TextColour);
    }
    if (oldFont) SelectObject(dc, oldFont);
    if (!given) ReleaseDC(window, dc);
}

// Writes left and bottom only when an item is hit, so callers set defaults for the padlock and for
// a miss.
int32_t MenuBar::HitTest(int32_t x, int32_t y, int32_t* left, int32_t* bottom) {
    HDC dc = GetDC(window);
    HGDIOBJ oldFont = ViewerWin().plainCaptionFont ? SelectObject(dc, ViewerWin().plainCaptionFont) : nullptr;
    MenuBarGeometry g = Geometry(dc);
    if (oldFont) SelectObject(dc, oldFont);
    ReleaseDC(window, dc);
    int32_t hit = MenuBarHitTest(g, x, y);
    if (hit >= 0) {
        if (left) *left = g.highlight[hit].left;
        if (bottom) *bottom = g.highlight[hit].bottom;
    }
    // Mouse moves stop arriving once the cursor is outside, so a 50 ms timer watches for that.
    // Setting it again on a later hit just restarts the same timer.
    if (hit != MenuBarNothing) SetTimer(window, LeaveTimer, 50, nullptr);
    return hit;
}

void MenuBar::SetHot(int32_t item) {
    if (item == hotItem) return;
    hotItem = item;
    // Skipping the erase avoids flicker; Paint fills the whole client area anyway.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_NOERASE | RDW_UPDATENOW);
}

void MenuBar::OnMouseMove(int32_t x, int32_t y) { SetHot(HitTest(x, y, nullptr, nullptr)); }

void MenuBar::OnLButtonDown(int32_t x, int32_t y) {
    int32_t left = 0, bottom = 0;
    int32_t hit = HitTest(x, y, &left, &bottom);
    SetHot(hit);
    if (hit == MenuBarNothing) return;
    if (hit == MenuBarPadlock) {
        // Posted, not called, so this method has returned before the command runs; switching the
        // position deletes this bar.
        PostMessageA(window, WM_COMMAND, CmdMenuPosition, 0);
        return;
    }
    HMENU popup = GetSubMenu(menu, hit);
    if (!popup) return;
    POINT corner = {left, bottom};
    ClientToScreen(window, &corner);
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    // While this is 1, OnTimer keeps the highlight and MenuBarAutoHideTick leaves the bar showing,
    // even with the cursor down in the pop-up.
    popupOpen = 1;
    // A local copy, because the check after the pop-up closes must not read a member of a record
    // that may be gone.
    HWND own = window;
    TrackPopupMenu(popup, 0, corner.x, corner.y - 1, 0, own, nullptr);
    // A command run from the menu may have replaced this bar.
    if (IsWindow(own) && FromWindow(own) == this) popupOpen = 0;
}

void MenuBar::OnTimer(UINT_PTR) {
    if (popupOpen == 1) return;
    POINT p = {0, 0};
    GetCursorPos(&p);
    ScreenToClient(window, &p);
    RECT client;
    GetClientRect(window, &client);
    if (PtInRect(&client, p)) return;
    hotItem = MenuBarNothing;
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_NOERASE | RDW_UPDATENOW);
    KillTimer(window, LeaveTimer);
}

MenuBar* CurrentMenuBar() { return current; }

void FreeMenuBar() {
    if (!current) return;
    current->Destroy();
    delete current;
    current = nullptr;
}

void CreateStartMenuBar() {
    FreeMenuBar();
    MakeFixedBar(MenuBarClosedPadlock);
    PlaceDrawWindow();
}

// Mode 1 becomes 2; modes 2 and 3 both become 1. The auto-hide bar is a child of the draw window,
// so it lies over the view, while the fixed one is a child of the main window. The draw window is
// placed last, once the new mode is set.
void ToggleMenuPosition() {
    HWND main = ViewerWin().mainWindow;
    MainWindowState* state = MainWindowStateOf(main);
    if (!state) return;
    bool wasFixed = state->menuBarMode == 1;
    FreeMenuBar();
    if (wasFixed) {
        state->menuBarMode = 2;
        HWND view = ViewerWin().drawWindow;
        current = new MenuBar(view, MenuBarId, MenuBarBottomLine | MenuBarClosedPadlock);
        Place(current, 0, 0, ClientWidth(view), 20);
        SetTimer(main, AutoHideTimer, 50, nullptr);
    } else {
        MakeFixedBar(MenuBarOpenPadlock);
    }
    PlaceDrawWindow();
    InvalidateRect(main, nullptr, FALSE);
}

// Does nothing without a bar, its window or a main window. The timer is set again because the tick
// that hid the bar asked for it to stop.
void ShowMenuBar() {
    MainWindowState* state = MainWindow();
    if (!current || !current->window || !state) return;
    Place(current, 0, 0, ClientWidth(ViewerWin().mainWindow), 20);
    state->menuBarMode = 2;
    SetTimer(ViewerWin().mainWindow, AutoHideTimer, 50, nullptr);
}

// True keeps the timer running, false lets it stop.
bool MenuBarAutoHideTick(HWND main) {
    MainWindowState* record = MainWindowStateOf(main);
    if (!record || record->menuBarMode == 1) return false;
    MainWindowState& state = *record;
    if (current && current->popupOpen == 1) return true;
    POINT cursor;
    GetCursorPos(&cursor);
    RECT band;
    GetWindowRect(main, &band);
    // The band runs from the window's top edge to the draw window's. With the window at screen y
    // 100 and the draw window 45 down, it covers y 100 to 144.
    band.bottom = band.top + GetDrawWindowRect().top;
    // Without a bar window this stays empty, and PtInRect finds no point in an empty rectangle.
    RECT bar = {0, 0, 0, 0};
    if (current && current->window) GetWindowRect(current->window, &bar);
    if (PtInRect(&band, cursor) || PtInRect(&bar, cursor)) return true;
    if (current && current->window) ShowWindow(current->window, SW_HIDE);
    state.menuBarMode = 3;
    return false;
}

LRESULT CALLBACK MenuBarWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MenuBar* bar = FromWindow(window);
    // Covers the time before the constructor stores the record and after Destroy clears it.
    if (!bar) return DefWindowProcA(window, message, wParam, lParam);
    if (PaintMessage(bar, window, message, wParam)) return 0;
    switch (message) {
    case WM_SETCURSOR: SetCursor(LoadCursor(nullptr, IDC_ARROW)); return TRUE;
    case WM_KEYDOWN:
    case WM_KEYUP: ForwardViewerKey(message, wParam, lParam); return 0;
    // The command may delete this bar, so `bar` must not be used after the call.
    case WM_COMMAND: OnCommand(window, LOWORD(wParam), intptr_t(lParam), HIWORD(wParam)); return 0;
    case WM_TIMER: bar->OnTimer(wParam); return 0;
    // Pop-ups are tracked with the bar as their owner, so their messages arrive here and not at
    // the main window.
    case WM_INITMENUPOPUP: OnInitMenuPopup(window, reinterpret_cast<HMENU>(wParam)); return 0;
    case WM_MOUSEMOVE: bar->OnMouseMove(short(LOWORD(lParam)), short(HIWORD(lParam))); return 0;
    case WM_LBUTTONDOWN: bar->OnLButtonDown(short(LOWORD(lParam)), short(HIWORD(lParam))); return 0;
    case WM_LBUTTONUP: return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}
