// Photographs of the X screen that the Wine session shows: what a person
// at the display sees, as opposed to what a window prints of itself.
// The photograph is taken by the X server's own dump tool (xwd) of the
// root window, run as a Unix program from this Windows process.
#pragma once

#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>

// The whole X screen, top row first, 0x00RRGGBB; empty (with the reason
// in *error) when it could not be taken.
std::vector<uint32_t> PhotographScreen(int* width, int* height, std::string* error);

// The part of a photograph inside a rectangle of the screen (clipped to
// the photograph); its size in *width and *height.
std::vector<uint32_t> AreaOfPhoto(const std::vector<uint32_t>& photo, int photoWidth, int photoHeight, RECT area,
                                  int* width, int* height);
// The part of a photograph that a window's client area covers on the
// screen (clipped to the photograph); its size in *width and *height.
std::vector<uint32_t> ClientAreaOfPhoto(const std::vector<uint32_t>& photo, int photoWidth, int photoHeight,
                                        HWND window, int* width, int* height);

// How the client area on the X screen compares with the window's print:
// the pixels compared and those that differ (by more than a small step of
// any colour channel).
struct ScreenMatch {
    int64_t compared = 0;
    int64_t differing = 0;
    std::string error;  // no photograph or no print
};
ScreenMatch CompareScreenWithPrint(HWND window);
// The same against pixels the caller has of the window's client area (top
// row first, 0x00RRGGBB), such as those its drawing read back.
ScreenMatch CompareScreenWith(HWND window, const std::vector<uint32_t>& print, int printWidth, int printHeight);

// The comparison made again, with pump(ms) run between (the message loop
// of the caller's windows), until the screen agrees with the print, an
// error stops it, or limitMs have gone: the screen shows a frame once the
// paint reached the X server.
ScreenMatch AwaitScreenMatch(HWND window, void (*pump)(int ms), int limitMs);
// The same against the caller's pixels of the window.
ScreenMatch AwaitScreenMatch(HWND window, const std::vector<uint32_t>& print, int printWidth, int printHeight,
                             void (*pump)(int ms), int limitMs);
