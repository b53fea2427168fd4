// Copying the view's picture to the clipboard as a bitmap.
#pragma once

// The draw window's picture, as its paint composes it, of the document's
// view size; false when the clipboard could not be opened, emptied or
// given the bitmap.
bool CopyViewToClipboard();
