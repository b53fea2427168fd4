// ToolButton: the viewer's owner-drawn push button. It copies a cell of the
// toolbar strip, frames itself while the cursor is over it, shows its
// checked cell while the dispatcher says its command is active, and sends
// its command to its parent when the left button is released over it.
// With a window of its own ("HastrelViewerButtonWindowClass") it receives
// its mouse and paint messages itself; windowless (flag 4) its host window
// paints it and calls its mouse operations. Viewer thread only.
#pragma once

#include <windows.h>

#include "tool_button_state.h"

constexpr char ButtonWindowClass[] = "HastrelViewerButtonWindowClass";

class ToolButton : public ToolButtonCore {
public:
    HWND parent = nullptr;
    HDC stripDC = nullptr;  // shared, not owned
    HWND window = nullptr;  // none when windowless
    HWND previousCapture = nullptr;

    ToolButton(int32_t commandId, HWND parent, int32_t x, int32_t y, HDC stripDC, int32_t cellX, int32_t cellY,
               int32_t width, int32_t height, int32_t checkedCellX, int32_t checkedCellY, uint32_t flags,
               COLORREF transparentColour);
    ToolButton(const ToolButton&) = delete;
    ToolButton& operator=(const ToolButton&) = delete;

    void Destroy();
    // Draws into dc; without one into the own window's device context.
    void Paint(HDC dc);
    // Follows the cursor; true when hover changed.
    bool UpdateHover();
    bool OnLButtonDown();
    bool OnLButtonUp();
    bool OnRButtonUp();
    void OnTimer(UINT_PTR timerId);

private:
    HWND CaptureWindow() const { return window ? window : parent; }
    POINT CursorInHost() const;
    // The release's end shared by both buttons; false when the command sent
    // took the button away.
    bool Release();
};

struct ToolButtonPlan;
// A button of a set, on parent at the plan's place.
ToolButton* NewToolButton(const ToolButtonPlan& plan, HWND parent, COLORREF transparentColour);

LRESULT CALLBACK ToolButtonWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
