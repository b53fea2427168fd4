#include "progress_bar_win32.h"

#include <atomic>

#include "progress_bar.h"

namespace {

std::atomic<HWND> progressWindow{nullptr};

// Paints all fifty cells through a device context of its own: the host's
// thread paints while the viewer's thread owns the window.
void PaintProgress(int32_t percentage) {
    HWND window = progressWindow.load();
    if (!window) return;
    RECT client;
    if (!GetClientRect(window, &client)) return;
    HDC dc = GetDC(window);
    if (!dc) return;
    for (int32_t k = 0; k < ProgressCellCount; ++k) {
        ProgressCell cell = ProgressCellAt(k, percentage, client.right - client.left, client.bottom - client.top);
        RECT r = {cell.left, cell.top, cell.right, cell.bottom};
        HBRUSH brush = CreateSolidBrush(cell.colour);
        FillRect(dc, &r, brush);
        DeleteObject(brush);
    }
    ReleaseDC(window, dc);
}

}  // namespace

void SetProgressWindow(HWND window) {
    progressWindow.store(window);
    SetProgressPainter(window ? PaintProgress : nullptr);
}
