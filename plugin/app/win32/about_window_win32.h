// The About window: a borderless picture over the viewer with the product
// name, version and build, a notice and a link to the maker's web site. A
// click on the link opens the site; any other click, inside or outside the
// window (it holds the mouse capture), closes it.
#pragma once

#include <windows.h>

constexpr char AboutWindowClass[] = "HastrelViewerAboutWindowClass";
constexpr int AboutWidth = 350, AboutHeight = 213;
// The link, in window coordinates.
constexpr RECT AboutLinkArea = {162, 149, 280, 163};

// Registers the class on first use and shows the window centred on the
// viewer's main window; null when the class or window cannot be made.
HWND ShowAboutWindow();
LRESULT CALLBACK AboutWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
