// Editing a text annotation in place: an edit window over the note and a
// nested message loop on the viewer thread that ends on a click outside
// the note, a double-click, Escape or the thread's quit message.
#include <windows.h>
#include <cstdlib>

#include "annotation.h"
#include "checked_alloc.h"
#include "viewer_windows_win32.h"

namespace {

// Child, visible, border, sizing frame, multi-line, want-return.
constexpr DWORD EditStyle = 0x50841004;

enum EditEnd { EditCommit, EditCancel };

// The point of a mouse message in the draw window's client coordinates.
POINT MessagePoint(const MSG& msg, HWND drawWindow) {
    POINT p = {short(LOWORD(msg.lParam)), short(HIWORD(msg.lParam))};
    MapWindowPoints(msg.hwnd, drawWindow, &p, 1);
    return p;
}

// The I-beam over the edit's client area, the text tool's cursor outside
// the edit window; on its frame the sizing cursor stays.
void SetEditCursor(HWND edit) {
    POINT screen;
    if (!GetCursorPos(&screen)) return;
    RECT window;
    GetWindowRect(edit, &window);
    POINT client = screen;
    ScreenToClient(edit, &client);
    RECT inside;
    GetClientRect(edit, &inside);
    if (PtInRect(&inside, client)) {
        SetCursor(LoadCursor(nullptr, IDC_IBEAM));
    } else if (!PtInRect(&window, screen) && ViewerWin().textToolCursor) {
        SetCursor(ViewerWin().textToolCursor);
    }
}

// Runs the loop until the edit is committed or left.
EditEnd RunEditLoop(HWND edit, const RECT& area) {
    HWND drawWindow = ViewerWin().drawWindow;
    MSG msg;
    for (;;) {
        BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0) {
            // The quit message belongs to the thread's own loop: post it
            // again so that the viewer still ends.
            PostQuitMessage(int(msg.wParam));
            return EditCancel;
        }
        if (got == -1) return EditCancel;
        TranslateMessage(&msg);
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) return EditCancel;
        if (msg.message == WM_LBUTTONDBLCLK) return EditCommit;
        if (msg.message == WM_LBUTTONDOWN && !PtInRect(&area, MessagePoint(msg, drawWindow))) return EditCommit;
        DispatchMessageA(&msg);
        SetEditCursor(edit);
    }
}

// The edit's text as a new heap string, or none when it is empty.
char* EditContents(HWND edit) {
    int length = GetWindowTextLengthA(edit);
    if (length <= 0) return nullptr;
    char* text = static_cast<char*>(CheckedMalloc(size_t(length) + 1));
    int copied = GetWindowTextA(edit, text, length + 1);
    text[copied > 0 ? copied : 0] = '\0';
    return text;
}

// The edit window's rectangle in the draw window, less the sizing frame.
ScreenRect EditBody(HWND edit, int frameX, int frameY) {
    RECT r;
    GetWindowRect(edit, &r);
    MapWindowPoints(nullptr, ViewerWin().drawWindow, reinterpret_cast<POINT*>(&r), 2);
    return ScreenRect{r.left + frameX, r.top + frameY, r.right - frameX, r.bottom - frameY};
}

}  // namespace

int Annotation::EditText(const ViewDocument* document) {
    const ViewerWindows& windows = ViewerWin();
    ScreenRect bounds;
    GetScreenRects(&bounds, document, nullptr, nullptr, nullptr, 0, 0, 1.0f);
    int frameX = GetSystemMetrics(SM_CXFRAME), frameY = GetSystemMetrics(SM_CYFRAME);
    RECT area = {bounds.left - frameX, bounds.top - frameY, bounds.right + frameX, bounds.bottom + frameY};
    HWND edit =
        CreateWindowExA(0, "EDIT", text ? text : "", EditStyle, area.left, area.top, area.right - area.left,
                        area.bottom - area.top, windows.drawWindow, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!edit) return 0;
    if (windows.annotationFont) SendMessageA(edit, WM_SETFONT, WPARAM(windows.annotationFont), 0);
    SetFocus(edit);
    EditEnd end = RunEditLoop(edit, area);
    if (end == EditCommit) {
        std::free(text);
        text = EditContents(edit);
        SetFromScreenRect(EditBody(edit, frameX, frameY), document);
    }
    SetFocus(windows.mainWindow);
    DestroyWindow(edit);
    return end == EditCommit ? 1 : 0;
}
