// Finding the viewer's windows of this process, printing a window's
// client area into pixels and writing them as a PNG file: what hostsim's
// screenshots and the tests that look at the viewer's picture share.
#pragma once

#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>

// The first top-level window of this process with that class name, or
// null; other programs may show windows of the same class on the desktop.
HWND FindProcessWindow(const char* className);
// The same among the visible windows with that title (a dialog, "#32770").
HWND FindProcessWindow(const char* className, const char* title);
// A message box this process shows: its window (null when it shows
// none), its title and its text as it stands.
struct MessageBoxShown {
    HWND window = nullptr;
    std::string title, text;
};
MessageBoxShown FindMessageBox();
// The title and text of a message box this process shows ("Title: text",
// on one line), or empty when it shows none: a box over the view hides
// what it shows.
std::string ShownMessageBox();
// The viewer's draw window of this process, or null.
HWND FindViewerDrawWindow();
// The window's client area as it prints itself, top row first,
// 0x00RRGGBB.
std::vector<uint32_t> PrintClientPixels(HWND window, int* width, int* height);
// The pixels (0x00RRGGBB, top row first) as an 8-bit RGB PNG file; false
// when it cannot be written.
bool WritePng(const std::string& path, const std::vector<uint32_t>& pixels, int width, int height);
