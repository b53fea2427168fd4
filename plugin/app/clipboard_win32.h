// Copying the view's picture to the clipboard as a bitmap.
#pragma once

#include <windows.h>
#include <cstdint>

// The picture of the last frame, of the document's view size: the frame
// the software renderers (or OpenGL for the composed paint) rendered, or
// the OpenGL front buffer when OpenGL drew straight into the window; what
// the paint drew over the scene (panel, tools, annotations) is not in it.
// False when the clipboard could not be opened, emptied or given the
// bitmap.
bool CopyViewToClipboard();
// The OpenGL front buffer of the draw window's context as a screen bitmap
// of width x height; null without that context or memory.
HBITMAP ReadGLFrontBuffer(int32_t width, int32_t height);
