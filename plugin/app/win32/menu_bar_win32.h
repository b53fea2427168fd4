// MenuBar: the viewer's own menu bar, a thin owner-drawn window that shows
// the top-level items of a menu resource as text, highlights the item
// under the cursor, opens the item's pop-up on a left click, and ends in a
// padlock that switches the bar between its fixed place above the view and
// auto-hide over the view's top. Commands chosen in its pop-ups reach the
// dispatcher through the bar's WM_COMMAND. Viewer thread only.
#pragma once

#include <windows.h>
#include <cstdint>

#include "menu_bar_layout.h"

constexpr char MenuBarWindowClass[] = "HastrelViewerMenuWindowClass";

class MenuBar {
public:
    HWND owner = nullptr;
    HMENU menu = nullptr;
    uint32_t flags = 0;
    HWND window = nullptr;
    int32_t hotItem = MenuBarNothing;
    uint8_t popupOpen = 0;

    MenuBar(HWND owner, int menuId, uint32_t flags);
    MenuBar(const MenuBar&) = delete;
    MenuBar& operator=(const MenuBar&) = delete;

    // Destroys the window and the menu; the caller deletes the record.
    void Destroy();
    void Paint(HDC dc);
    // The item under the client point (MenuBarPadlock, MenuBarNothing), with
    // the left and bottom of its highlight; anything hit starts the leave
    // check.
    int32_t HitTest(int32_t x, int32_t y, int32_t* left, int32_t* bottom);
    void OnMouseMove(int32_t x, int32_t y);
    void OnLButtonDown(int32_t x, int32_t y);
    void OnTimer(UINT_PTR timerId);

private:
    MenuBarGeometry Geometry(HDC dc);
    void SetHot(int32_t item);
};

// The current menu bar, or null.
MenuBar* CurrentMenuBar();
// Start-up: the fixed bar with the closed padlock on the main window.
void CreateStartMenuBar();
// 1096: fixed becomes auto-hide and back.
void ToggleMenuPosition();
// 1109: the auto-hidden bar shown again.
void ShowMenuBar();
// The main window's auto-hide tick: hides the bar once the cursor is out
// of the top band and of the bar; false when the timer should stop.
bool MenuBarAutoHideTick(HWND main);
// Deletes the current bar record (its window goes with its parent).
void FreeMenuBar();

LRESULT CALLBACK MenuBarWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
