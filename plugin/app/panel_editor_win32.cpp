/*
 * Runs an edit control in a message loop of its own, so the caller waits until the text is
 * confirmed or dropped. Messages other than mouse and key input are dispatched as usual, which
 * keeps the windows painting, while input for windows other than the edit control is held back.
 * Since other code runs meanwhile, the caller must recheck whatever it held before the call.
 */
#include "panel_editor_win32.h"

#include <cstring>

#include "viewer_shell.h"

namespace {

bool IsInputMessage(UINT message) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: return true;
    default: return false;
    }
}

// A press outside the editor's area, in parent's client coordinates.
bool PressOutside(const MSG& msg, HWND parent, const RECT& inside) {
    if (msg.message != WM_LBUTTONDOWN) return false;
    // Client coordinates can be negative, so the 16-bit halves are read as signed: 0xFFFB is -5,
    // not 65531.
    POINT p = {short(LOWORD(msg.lParam)), short(HIWORD(msg.lParam))};
    if (msg.hwnd != parent) MapWindowPoints(msg.hwnd, parent, &p, 1);
    return !PtInRect(&inside, p);
}

}  // namespace

bool RunTextEditor(HWND parent, const RECT& rect, const RECT& inside, const char* initial, char* buffer, int32_t size,
                   bool (*accept)(const char* text)) {
    if (size <= 0) return false;
    HWND edit = CreateWindowExA(0, "EDIT", initial, WS_CHILD | WS_VISIBLE | WS_BORDER, rect.left, rect.top,
                                rect.right - rect.left, rect.bottom - rect.top, parent, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    if (!edit) return false;
    // The control holds no more than the caller's buffer takes.
    SendMessageA(edit, EM_LIMITTEXT, WPARAM(size - 1), 0);
    // Selects the whole text, so that typing replaces it.
    SendMessageA(edit, EM_SETSEL, 0, -1);
    SendMessageA(edit, WM_SETFONT, WPARAM(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    SetFocus(edit);
    bool confirmed = false;
    MSG msg;
    for (;;) {
        BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0 || got == -1) {
            // The thread is asked to end: its own loop must see the request.
            if (got == 0) PostQuitMessage(int(msg.wParam));
            break;
        }
        TranslateMessage(&msg);
        if (!IsInputMessage(msg.message)) {
            DispatchMessageA(&msg);
            continue;
        }
        bool confirm = PressOutside(msg, parent, inside) || (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN);
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) break;
        if (confirm) {
            // A refused text is written to buffer too, so its content counts only when the answer
            // is true.
            GetWindowTextA(edit, buffer, size);
            buffer[size - 1] = '\0';
            if (accept(buffer)) {
                confirmed = true;
                break;
            }
            Shell().Beep();
            DispatchMessageA(&msg);
            continue;
        }
        // Input for other windows is dropped here.
        if (msg.hwnd == edit) DispatchMessageA(&msg);
    }
    DestroyWindow(edit);
    if (HWND owner = GetAncestor(parent, GA_ROOT)) SetFocus(owner);
    return confirmed;
}
