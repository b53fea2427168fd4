#include "full_screen_win32.h"

#include <windows.h>
#include <cstdint>

#include "viewer_windows_win32.h"

namespace {

// The main window's rectangle before full screen; its left is the largest
// 32-bit value while none is kept.
constexpr LONG NoneKept = INT32_MAX;
RECT kept = {NoneKept, 0, 0, 0};

}  // namespace

bool IsMainWindowFullScreen() { return kept.left != NoneKept; }

void EnterMainWindowFullScreen() {
    HWND main = ViewerWin().mainWindow;
    if (!main || IsMainWindowFullScreen() || !GetWindowRect(main, &kept)) return;
    SetWindowPos(main, nullptr, -13, -25, GetSystemMetrics(SM_CXSCREEN) + 27, GetSystemMetrics(SM_CYSCREEN) + 71,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void LeaveMainWindowFullScreen() {
    HWND main = ViewerWin().mainWindow;
    if (!IsMainWindowFullScreen()) return;
    RECT r = kept;
    kept.left = NoneKept;
    if (main)
        SetWindowPos(main, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}
