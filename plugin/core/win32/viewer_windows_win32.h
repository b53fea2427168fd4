// ViewerWindows: the platform objects of the viewer that the viewer core's
// Windows code draws with or on: the main and draw windows, the fonts, the text tool's cursor and the image strip's device context. The
// viewer application makes them at start-up and fills this record; there
// is one, reached through ViewerWin(), used on the viewer thread only.
#pragma once

#include <windows.h>

constexpr int ViewerCursorCount = 35;

struct ViewerWindows {
    HINSTANCE module = nullptr;        // the plug-in's module: its classes and resources
    HWND mainWindow = nullptr;         // "JOV|Link"
    HWND drawWindow = nullptr;         // the view; OpenGL's window context renders here
    HFONT annotationFont = nullptr;    // bold 11-point "Helvetica" of the text editor
    HFONT smallFont = nullptr;         // "MS Sans Serif" of height 8
    HFONT largeFont = nullptr;         // "MS Sans Serif" of 18 points, for double resolution
    HFONT boldSmallFont = nullptr;     // "MS Sans Serif" of height 8, bold
    HFONT captionFont = nullptr;       // the system's caption font
    HFONT plainCaptionFont = nullptr;  // the same, of normal weight
    HCURSOR textToolCursor = nullptr;  // cursor of the text annotation tool
    HCURSOR cursors[ViewerCursorCount] = {};  // the view's cursors, in their resource order
    HDC imageDC = nullptr;             // memory DC holding the button and panel image strip
    HBITMAP imageBitmap = nullptr;     // the strip itself, selected into imageDC
    HGDIOBJ imagePrevious = nullptr;   // what imageDC held before
};

ViewerWindows& ViewerWin();
