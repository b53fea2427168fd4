/*
 * Opens the first file of a drop, reports a path of 1024 characters or more, and releases the drop
 * handle on every path.
 */
#include "scene_drop_win32.h"

#include "scene_open.h"
#include "viewer_shell.h"

void OnDropFiles(HDROP drop) {
    char path[DroppedPathSize];
    UINT length = DragQueryFileA(drop, 0, nullptr, 0);
    if (length >= DroppedPathSize) Shell().ShowMessage(StringPathTooLong, true);
    else if (length > 0 && DragQueryFileA(drop, 0, path, DroppedPathSize) == length) OpenDroppedFile(path);
    DragFinish(drop);
}
