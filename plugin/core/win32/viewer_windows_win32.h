// ViewerWindows: the platform objects of the viewer that the viewer core's
// Windows code draws with or on: the main and draw windows, the fonts, the text tool's cursor and the image strip's device context. The
// viewer application makes them at start-up and fills this record; there
// is one, reached through ViewerWin(), used on the viewer thread only.
#pragma once

#include <windows.h>

struct ViewerWindows {
    HWND mainWindow = nullptr;         // "JOV|Link"
    HWND drawWindow = nullptr;         // the view; OpenGL's window context renders here
    HFONT annotationFont = nullptr;    // bold 11-point "Helvetica" of the text editor
    HFONT smallFont = nullptr;         // "MS Sans Serif" of height 8
    HFONT largeFont = nullptr;         // "MS Sans Serif" of 18 points, for double resolution
    HCURSOR textToolCursor = nullptr;  // cursor of the text annotation tool
    HDC imageDC = nullptr;             // memory DC holding the button and panel image strip
};

ViewerWindows& ViewerWin();
