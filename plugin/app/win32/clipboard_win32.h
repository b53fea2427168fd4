// Copying the view's picture to the clipboard as a bitmap.
#pragma once

#include <windows.h>
#include <cstdint>

// The picture of the last frame, of the document's view size: the frame
// the software renderers or OpenGL rendered; what the paint drew over the
// scene (panel, tools, annotations) is not in it.
// False when the clipboard could not be opened, emptied or given the
// bitmap.
bool CopyViewToClipboard();
