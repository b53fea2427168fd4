/*
 * Implements toolbar buttons that either own a child window or are windowless and drawn by their
 * host. Windowed buttons get their messages through ToolButtonWindowProc, which finds the record
 * in the window's user data; windowless ones are called directly. A press captures the mouse, and
 * the release gives the capture back and may send the command to the parent. Sending can destroy
 * the button, so afterwards no member may be used until the window has been checked.
 */
#include "tool_button_win32.h"

#include <new>

#include "command_dispatcher.h"
#include "command_table.h"
#include "toolbar_layout.h"
#include "tooltip_win32.h"
#include "viewer_controls_win32.h"
#include "viewer_windows_win32.h"
#include "win32_utils.h"

namespace {

// While the pointer is over a windowed button, this timer looks every 50 ms whether it has left,
// because no mouse move arrives once it is outside.
constexpr UINT_PTR LeaveTimer = 0;
constexpr UINT LeaveCheckMs = 50;
constexpr UINT TooltipDelayMs = 500, TooltipLimitMs = 2000;

// Shared by all buttons, so that the window class is registered once.
bool classRegistered = false;

ToolButton* FromWindow(HWND window) { return reinterpret_cast<ToolButton*>(GetWindowLongPtrA(window, GWLP_USERDATA)); }

// Whether the button's window still exists and still holds this record: a
// command the button sent may have closed its toolbar, and the button with it.
bool StillThere(HWND own, const ToolButton* button) { return IsWindow(own) && FromWindow(own) == button; }

// Fills the cell and draws a vertical line through its middle: at x 10 and width 8 the line stands
// at 14.
void DrawSeparator(HDC dc, int32_t x, int32_t y, int32_t width, int32_t height) {
    FillSolid(dc, RECT{x, y, x + width, y + height}, SeparatorFill);
    const POINT line[2] = {{x + width / 2, y}, {x + width / 2, y + height}};
    DrawPolyline(dc, line, 2, SeparatorLine);
}

}  // namespace

ToolButton::ToolButton(int32_t commandId_, HWND parent_, int32_t x_, int32_t y_, HDC stripDC_, int32_t cellX_,
                       int32_t cellY_, int32_t width_, int32_t height_, int32_t checkedCellX_, int32_t checkedCellY_,
                       uint32_t flags_, COLORREF transparentColour_)
    : parent(parent_), stripDC(stripDC_) {
    RegisterControlClass(classRegistered, ButtonWindowClass, ToolButtonWindowProc);
    commandId = commandId_;
    x = x_;
    y = y_;
    cellX = cellX_;
    cellY = cellY_;
    width = width_;
    height = height_;
    checkedCellX = checkedCellX_;
    checkedCellY = checkedCellY_;
    flags = flags_;
    transparentColour = transparentColour_;
    // Without a window, x and y remain the place in the parent, where both painting and hit tests
    // happen.
    if (flags & ButtonWindowless) return;
    window = CreateWindowExA(0, ButtonWindowClass, "", WS_CHILD, x, y, width, height, parent, nullptr,
                             ViewerWin().module, nullptr);
    if (!window) return;
    // From here on the window procedure finds the button. Messages sent during creation still went
    // to the default handling.
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // Painting now uses the window's own coordinates: a button made at (40, 4) sits at (0, 0) of
    // its window.
    x = 0;
    y = 0;
}

// Returns null when memory runs out. A button whose window could not be made is still returned,
// with a null window.
ToolButton* NewToolButton(const ToolButtonPlan& s, HWND parent, COLORREF transparentColour) {
    return new (std::nothrow) ToolButton(s.commandId, parent, s.x, s.y, ViewerWin().imageDC, s.cellX, s.cellY, s.width,
                                         s.height, s.checkedCellX, s.checkedCellY, s.flags, transparentColour);
}

void ToolButton::Destroy() {
    if (window) {
        // Cleared first, so that messages sent while the window is being destroyed no longer reach
        // this record.
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        DestroyWindow(window);
    }
    window = nullptr;
}

// Paints into the given device context, or directly into the window when none is given. A
// windowless button without a device context is left unpainted.
void ToolButton::Paint(HDC given) {
    HDC dc = given;
    if (!dc) {
        if (!window) return;
        dc = GetDC(window);
    }
    if (commandId == SeparatorCommand) {
        DrawSeparator(dc, x, y, width, height);
    } else {
        ButtonPicture p = ChooseButtonPicture(*this, IsCommandChecked(commandId));
        int32_t d = p.offset;
        // Copies pixel by pixel and leaves out the transparent colour, so the background shows
        // through. Other buttons are copied as one block.
        if (flags & ButtonTransparent) {
            for (int32_t i = 0; i < width; ++i)
                for (int32_t j = 0; j < height; ++j) {
                    COLORREF c = GetPixel(stripDC, p.cellX + i, p.cellY + j);
                    if (c != transparentColour) SetPixel(dc, x + i + d, y + j + d, c);
                }
        } else {
            BitBlt(dc, x + d, y + d, width, height, stripDC, p.cellX, p.cellY, SRCCOPY);
        }
        if (p.frame) {
            // The frame lies one pixel inside the picture and moves with its offset: at width 24
            // and offset 0 it runs from x + 1 to x + 22. The fifth point repeats the first to
            // close it.
            const POINT outline[5] = {{x + d + 1, y + d + 1},
                                      {x + width + d - 2, y + d + 1},
                                      {x + width + d - 2, y + height + d - 2},
                                      {x + d + 1, y + height + d - 2},
                                      {x + d + 1, y + d + 1}};
            DrawPolyline(dc, outline, 5, p.frameColour);
        }
    }
    if (!given) ReleaseDC(window, dc);
}

POINT ToolButton::CursorInHost() const {
    POINT p = {0, 0};
    GetCursorPos(&p);
    // A windowless button measures the cursor in the parent, matching the coordinates it kept.
    ScreenToClient(window ? window : parent, &p);
    return p;
}

// Returns whether the look changed, so that the host can repaint a windowless button; a windowed
// one repaints itself.
bool ToolButton::UpdateHover() {
    if (flags & ButtonInert) return false;
    POINT p = CursorInHost();
    HoverStep step = TrackHover(*this, InsideButton(*this, p.x, p.y), window != nullptr);
    if (step.sendCommand) {
        // The button goes along as lParam, so the receiver can open a palette beside it. The
        // immediate return matters, as the command may have deleted this button.
        SendMessageA(parent, WM_COMMAND, WPARAM(commandId), reinterpret_cast<LPARAM>(this));
        return false;
    }
    if (step.startTimer) SetTimer(window, LeaveTimer, LeaveCheckMs, nullptr);
    if (step.startTooltip) {
        char text[CommandTextSize];
        StartTooltip(FormatCommandTooltip(commandId, text), TooltipDelayMs, TooltipLimitMs);
    }
    if (window && step.changed) Paint(nullptr);
    return step.changed;
}

void ToolButton::OnTimer(UINT_PTR) {
    if (!window) return;
    POINT p = CursorInHost();
    RECT client;
    GetClientRect(window, &client);
    // Still inside: the timer keeps running and checks again later.
    if (PtInRect(&client, p)) return;
    hover = 0;
    Paint(nullptr);
    KillTimer(window, LeaveTimer);
}

bool ToolButton::OnLButtonDown() {
    if (flags & ButtonInert) return false;
    CancelTooltip();
    // The host offers a press to its windowless buttons in turn, so each must test the position
    // itself. Windows has already done that for a windowed one.
    if (!window) {
        POINT p = CursorInHost();
        if (!InsideButton(*this, p.x, p.y)) return false;
    }
    // Remembered so that Release can give the mouse back to the window that held it before.
    previousCapture = GetCapture();
    SetCapture(CaptureWindow());
    pressed = 1;
    if (window) Paint(nullptr);
    return true;
}

// Ends a press. The capture is handed back before the command is sent, so a window opened by the
// command starts without this button holding the mouse.
bool ToolButton::Release() {
    ::ReleaseCapture();
    if (previousCapture) SetCapture(previousCapture);
    ReleaseAction action = FinishPress(*this);
    // A local copy, because the members may be gone once SendMessageA returns.
    HWND own = window;
    if (action == ReleaseAction::Beep) {
        ErrorBeep();
    } else if (action == ReleaseAction::Send) {
        SendMessageA(parent, WM_COMMAND, WPARAM(uint32_t(commandId)), 0);
        // The command may have closed the toolbar that held this button.
        if (own && !StillThere(own, this)) return false;
    }
    if (own) Paint(nullptr);
    return true;
}

bool ToolButton::OnLButtonUp() {
    if (flags & ButtonInert) return false;
    CancelTooltip();
    // A button released here after a press elsewhere is not a click, so nothing is sent.
    if (GetCapture() != CaptureWindow()) return false;
    Release();
    return true;
}

bool ToolButton::OnRButtonUp() {
    CancelTooltip();
    Release();
    return true;
}

LRESULT CALLBACK ToolButtonWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ToolButton* button = FromWindow(window);
    // The record is missing during creation and after Destroy; the default handling then takes
    // over.
    if (!button) return DefWindowProcA(window, message, wParam, lParam);
    if (PaintMessage(button, window, message, wParam)) return 0;
    switch (message) {
    case WM_MOUSEMOVE: button->UpdateHover(); return 0;
    case WM_LBUTTONDOWN: button->OnLButtonDown(); return 0;
    case WM_LBUTTONUP: button->OnLButtonUp(); return 0;
    case WM_RBUTTONUP: button->OnRButtonUp(); return 0;
    case WM_TIMER: button->OnTimer(wParam); return 0;
    case WM_KEYDOWN:
    // A button that has the focus passes keys on, so the viewer's keyboard commands keep working.
    case WM_KEYUP: ForwardViewerKey(message, wParam, lParam); return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}
