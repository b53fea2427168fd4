/*
 * Runs a toolbar window from creation to removal. The constructor stores the record's address in
 * the window's user data, and the window procedure reads it back for each message; before that,
 * and after Destroy clears it, messages get the default handling. Mouse messages go down to a
 * button's window, commands go up to the owner, and keys go to the viewer. Close deletes the
 * record, so nothing may touch the toolbar after it returns.
 */
#include "toolbar_window_win32.h"

#include "tool_button_win32.h"
#include "viewer_controls_win32.h"
#include "viewer_windows_win32.h"

namespace {

constexpr UINT_PTR LeaveTimer = 0;
constexpr COLORREF Fill = RGB(128, 165, 239), Outline = RGB(39, 62, 131);

// The first toolbar sets this, and later ones skip the registration.
bool classRegistered = false;

void Close(Toolbar* toolbar) {
    toolbar->Destroy();
    delete toolbar;
}

bool CursorInside(HWND window) {
    POINT p = {0, 0};
    GetCursorPos(&p);
    ScreenToClient(window, &p);
    RECT client;
    GetClientRect(window, &client);
    return PtInRect(&client, p) != 0;
}

// A mouse message that reached the toolbar itself goes to the first button
// under it; a floating toolbar closes when the cursor moves out of it.
void Forward(Toolbar* toolbar, UINT message, WPARAM keys, LPARAM lParam) {
    // The casts to short keep the sign: five pixels left of the window arrives as 65531 and must
    // become -5, or the test for leaving would misjudge it.
    POINT p = {short(LOWORD(lParam)), short(HIWORD(lParam))};
    if (message == WM_MOUSEMOVE && toolbar->floating == 1) {
        RECT client;
        GetClientRect(toolbar->window, &client);
        if (!PtInRect(&client, p)) {
            ReleaseCapture();
            Close(toolbar);
            return;
        }
    }
    // GetWindowRect answers in screen coordinates, so the point is converted before the
    // comparison.
    ClientToScreen(toolbar->window, &p);
    for (int32_t i = 0; i < toolbar->buttonCount; ++i) {
        ToolButton* b = toolbar->buttons[i];
        RECT r;
        if (!b || !b->window || !GetWindowRect(b->window, &r) || !PtInRect(&r, p)) continue;
        // lParam goes on unchanged, still in the toolbar's client coordinates.
        SendMessageA(b->window, message, keys, lParam);
        return;
    }
}

}  // namespace

Toolbar::Toolbar(HWND owner_, int32_t x_, int32_t y_, int32_t width_, int32_t height_, bool floating_,
                 bool closeAfterCommand_)
    : owner(owner_),
      floating(floating_ ? 1 : 0),
      closeAfterCommand(closeAfterCommand_ ? 1 : 0),
      x(x_),
      y(y_),
      width(width_),
      height(height_) {
    RegisterControlClass(classRegistered, ToolbarWindowClass, ToolbarWindowProc);
    window = CreateWindowExA(WS_EX_TOOLWINDOW, ToolbarWindowClass, "", floating ? WS_POPUP : WS_CHILD, x, y, width,
                             height, floating ? nullptr : owner, nullptr, ViewerWin().module, nullptr);
    if (!window) return;
    // Messages sent during CreateWindowExA come before this line and find no toolbar.
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // The check every 50 ms also notices a cursor that left across a button, when the toolbar
    // itself gets no mouse message.
    if (floating) SetTimer(window, LeaveTimer, 50, nullptr);
}

bool Toolbar::AddButton(int32_t commandId, int32_t bx, int32_t by, HDC stripDC, int32_t cellX, int32_t cellY,
                        int32_t bw, int32_t bh, int32_t checkedCellX, int32_t checkedCellY, uint32_t flags) {
    if (buttonCount >= MaxToolbarButtons) return false;
    auto* b =
        new ToolButton(commandId, window, bx, by, stripDC, cellX, cellY, bw, bh, checkedCellX, checkedCellY, flags, 0);
    // A windowless button has no window to show.
    if (b->window) ShowWindow(b->window, SW_SHOW);
    buttons[buttonCount++] = b;
    return true;
}

void Toolbar::Destroy() {
    for (int32_t i = 0; i < buttonCount; ++i) {
        if (!buttons[i]) continue;
        buttons[i]->Destroy();
        delete buttons[i];
        buttons[i] = nullptr;
    }
    buttonCount = 0;
    if (window) {
        // Cleared first, so that the messages DestroyWindow sends no longer reach this record.
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        DestroyWindow(window);
    }
    window = nullptr;
}

void Toolbar::Paint(HDC given) {
    HDC dc = given ? given : GetDC(window);
    RECT client;
    GetClientRect(window, &client);
    FillSolid(dc, client, Fill);
    // The right and bottom of a client rectangle lie just outside it: at a width of 100 the last
    // column is 99. Repeating the first point closes the frame.
    const POINT outline[5] = {
        {0, 0}, {client.right - 1, 0}, {client.right - 1, client.bottom - 1}, {0, client.bottom - 1}, {0, 0}};
    DrawPolyline(dc, outline, 5, Outline);
    if (!given) ReleaseDC(window, dc);
}

Toolbar* ToolbarOfWindow(HWND window) {
    return window ? reinterpret_cast<Toolbar*>(GetWindowLongPtrA(window, GWLP_USERDATA)) : nullptr;
}

LRESULT CALLBACK ToolbarWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Toolbar* toolbar = ToolbarOfWindow(window);
    if (!toolbar) return DefWindowProcA(window, message, wParam, lParam);
    if (PaintMessage(toolbar, window, message, wParam)) return 0;
    switch (message) {
    case WM_SETCURSOR: SetCursor(LoadCursor(nullptr, IDC_ARROW)); return TRUE;
    case WM_KEYDOWN:
    case WM_KEYUP: ForwardViewerKey(message, wParam, lParam); return 0;
    case WM_COMMAND:
        // SendMessageA returns only when the owner has handled the command, so the test below sees
        // its effects.
        SendMessageA(toolbar->owner, WM_COMMAND, wParam, lParam);
        // The command may itself have removed this toolbar.
        if (ToolbarOfWindow(window) == toolbar && IsWindow(window) && toolbar->closeAfterCommand == 1) Close(toolbar);
        return 0;
    // Only a floating toolbar starts this timer; a child toolbar never closes here.
    case WM_TIMER:
        if (!CursorInside(window)) {
            KillTimer(window, LeaveTimer);
            Close(toolbar);
        }
        return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: Forward(toolbar, message, wParam, lParam); return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}
