// The viewer's OpenGL rendering context: one per process, on the viewer
// thread, rendering either to the draw window (double-buffered, on screen)
// or to a bitmap (frames rendered for the software frame composition,
// printing or the clipboard). Every change of context releases the GPU
// buffers of the current document's render cache first, and the window
// context makes them again, so a cache outlives the change.
#pragma once

#include <windows.h>
#include <cstdint>

enum GLContextKind : int32_t { GLContextNone = 0, GLContextWindow = 1, GLContextBitmap = 2 };

struct GLContextState {
    int32_t kind = GLContextNone;
    HGLRC context = nullptr;
    HDC dc = nullptr;       // what the context renders to
    HWND window = nullptr;  // window context: the window whose DC is held
    // Bitmap context on a screen below 24 bits: a private memory bitmap.
    HDC memoryDC = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previousBitmap = nullptr;
    HDC screenDC = nullptr;
    int32_t screenDepth = 0;  // bits per pixel when the last bitmap context was made
    // Set by the frame before it asks for a context.
    int32_t frameWidth = 0, frameHeight = 0;
    HDC frameDC = nullptr;
};

GLContextState& GLContext();

// The pixel format of the viewer's window contexts (double-buffered RGBA,
// depth and stencil), which the test window uses as well.
PIXELFORMATDESCRIPTOR WindowPixelFormat();
// Chooses and sets the format. A window keeps the format it was first
// given, so a format already in place counts as set.
bool SetPixelFormatOnce(HDC dc, const PIXELFORMATDESCRIPTOR& pfd);

// Makes sure a context of the kind asked for (bitmap, or the window's)
// exists and is current; true when it is. A context that cannot be made
// leaves none (kind 0), and for the window the failure is written to the
// debugger output.
bool CreateGLContext(HWND window, bool bitmap);
// Releases the current context of either kind.
void DestroyGLContext();
