#include "solid_frame_events_win32.h"

#include "software_canvas.h"

namespace {

constexpr WPARAM WireframeCommand = 1011;  // the render mode command the Esc key asks for

// The user drags in the draw window. Without a draw window nothing is
// dragged there: no capture at all must not read as the window's own.
bool Dragging(HWND drawWindow) { return drawWindow && GetCapture() == drawWindow; }

}  // namespace

bool WindowSolidFrameEvents::BeginWait() {
    // Not while the user drags the view or an animation runs: the frame is
    // then one of many and the cursor belongs to the tool.
    if (Dragging(drawWindow) || toolKeepsCursor == 1) return false;
    previousCursor = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    return true;
}

void WindowSolidFrameEvents::EndWait() { SetCursor(previousCursor); }

bool WindowSolidFrameEvents::TakeEscape() {
    // Peeking does not dispatch: nothing else runs during the frame.
    MSG msg;
    HWND focus = GetFocus();
    if (!PeekMessageA(&msg, focus, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE) || msg.wParam != VK_ESCAPE) return false;
    PeekMessageA(&msg, focus, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE);
    // Without a draw window the frame still ends; the command has no
    // window to go to and must not land on the thread's queue.
    if (drawWindow) PostMessageA(drawWindow, WM_COMMAND, WireframeCommand, 0);
    return true;
}

bool WindowSolidFrameEvents::CanShowUnfinished() { return stepByStep == 1 && windowDC && !Dragging(drawWindow); }

void WindowSolidFrameEvents::ShowUnfinished(const Canvas& canvas, int32_t bufferWidth, int32_t bufferHeight,
                                            int32_t viewWidth, int32_t viewHeight) {
    if (!canvas.dc) return;
    StretchBlt(windowDC, 0, 0, viewWidth, viewHeight, canvas.dc, 0, 0, bufferWidth, bufferHeight, SRCCOPY);
}
