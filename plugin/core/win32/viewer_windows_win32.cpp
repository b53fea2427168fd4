/*
 * Holds the one ViewerWindows record, created on the first call.
 */
#include "viewer_windows_win32.h"

ViewerWindows& ViewerWin() {
    static ViewerWindows windows;
    return windows;
}
