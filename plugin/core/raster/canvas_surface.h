// The platform part of Canvas: the pixel memory and its device context.
// canvas_dib_win32.cpp makes a DIB section on Windows, canvas_memory.cpp
// plain memory elsewhere; Canvas::Create and Canvas::Free call them.
#pragma once

struct Canvas;

// Builds the surface for the canvas's width, height, stride and rows, which
// the caller has checked: sets bits (and dc, oldBitmap on Windows). 1 on
// success, 0 when the platform refuses; the canvas fields are then left
// without a surface.
int CreateCanvasSurface(Canvas& canvas);
// Releases what CreateCanvasSurface made; the caller clears the fields.
void FreeCanvasSurface(Canvas& canvas);
