#include "panel_editor_win32.h"

#include <cstdio>
#include <cstring>

#include "city_table.h"
#include "viewer_shell.h"
#include "viewer_windows_win32.h"
#include "win32_utils.h"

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
    POINT p = {short(LOWORD(msg.lParam)), short(HIWORD(msg.lParam))};
    if (msg.hwnd != parent) MapWindowPoints(msg.hwnd, parent, &p, 1);
    return !PtInRect(&inside, p);
}

// The next message of the thread's queue, translated; false when the
// thread is asked to end (the request is posted again for the thread's own
// loop) or the queue fails.
bool NextMessage(MSG& msg) {
    BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0 || got == -1) {
        if (got == 0) PostQuitMessage(int(msg.wParam));
        return false;
    }
    TranslateMessage(&msg);
    return true;
}

// The next key or mouse message of the thread, every other message
// dispatched on the way (paint and timers keep working); false as for
// NextMessage.
bool NextInputMessage(MSG& msg) {
    while (NextMessage(msg)) {
        if (IsInputMessage(msg.message)) return true;
        DispatchMessageA(&msg);
    }
    return false;
}

// A control of the editors, child of parent, with the default GUI font and
// the focus.
HWND CreateEditorControl(const char* type, DWORD style, const char* text, HWND parent, const RECT& rect) {
    HWND control = CreateWindowExA(0, type, text, WS_CHILD | WS_VISIBLE | WS_BORDER | style, rect.left, rect.top,
                                   rect.right - rect.left, rect.bottom - rect.top, parent, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
    if (control) SendMessageA(control, WM_SETFONT, WPARAM(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    return control;
}

// The list made as wide as its widest entry with its frame and scroll bar,
// grown leftwards from the box it hangs from (then rightwards) within the
// parent's client area. Its place in parent's coordinates.
RECT FitListToEntries(HWND list, HWND parent) {
    HDC dc = GetDC(list);
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageA(list, WM_GETFONT, 0, 0));
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    int widest = 0;
    char text[256];
    LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        if (SendMessageA(list, LB_GETTEXTLEN, WPARAM(i), 0) >= LRESULT(sizeof text)) continue;
        LRESULT n = SendMessageA(list, LB_GETTEXT, WPARAM(i), LPARAM(text));
        SIZE size = {};
        if (n > 0 && GetTextExtentPoint32A(dc, text, int(n), &size) && size.cx > widest) widest = size.cx;
    }
    if (old) SelectObject(dc, old);
    ReleaseDC(list, dc);
    RECT place, client, room;
    GetWindowRect(list, &place);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&place), 2);
    GetClientRect(list, &client);
    GetClientRect(parent, &room);
    // The frame and the scroll bar, whether or not the bar shows yet, and
    // the few pixels an entry is drawn in from the list's edge.
    int frame = (place.right - place.left) - client.right, bar = GetSystemMetrics(SM_CXVSCROLL);
    int needed = widest + 6 + (frame < bar ? frame + bar : frame);
    if (place.right - place.left >= needed) return place;
    place.left = place.right - needed;
    if (place.left < room.left) {
        place.right += room.left - place.left;
        place.left = room.left;
    }
    if (place.right > room.right) place.right = room.right;
    SetWindowPos(list, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    return place;
}

// The control removed, the focus back on the main window.
void EndEditorControl(HWND control, HWND parent) {
    DestroyWindow(control);
    if (HWND owner = GetAncestor(parent, GA_ROOT)) SetFocus(owner);
}

}  // namespace

bool RunTextEditor(HWND parent, const RECT& rect, const RECT& inside, const char* initial, char* buffer, int32_t size,
                   bool (*accept)(const char* text)) {
    if (size <= 0) return false;
    HWND edit = CreateEditorControl("EDIT", 0, initial, parent, rect);
    if (!edit) return false;
    // The control holds no more than the caller's buffer takes.
    SendMessageA(edit, EM_LIMITTEXT, WPARAM(size - 1), 0);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    SetFocus(edit);
    bool confirmed = false;
    MSG msg;
    while (NextInputMessage(msg)) {
        bool confirm = PressOutside(msg, parent, inside) || (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN);
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) break;
        if (confirm) {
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
        if (msg.hwnd == edit) DispatchMessageA(&msg);
    }
    EndEditorControl(edit, parent);
    return confirmed;
}

int32_t RunCityList(HWND parent, const RECT& rect, const RECT& inside, int32_t selected) {
    HWND list = CreateEditorControl("LISTBOX", WS_VSCROLL, "", parent, rect);
    if (!list) return -1;
    char item[CityCountryChars + CityNameChars + 4];
    // Filled without a repaint per row.
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LB_INITSTORAGE, WPARAM(CityTableRows), LPARAM(CityTableRows * sizeof item));
    for (int32_t row = 0; row < CityTableRows; ++row) {
        std::snprintf(item, sizeof item, "%s - %s", CityTable[row].country, CityTable[row].city);
        SendMessageA(list, LB_ADDSTRING, 0, LPARAM(item));
    }
    RECT shown = FitListToEntries(list, parent), area;
    UnionRect(&area, &inside, &shown);
    if (selected >= 0 && selected < CityTableRows) SendMessageA(list, LB_SETCURSEL, WPARAM(selected), 0);
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
    SetFocus(list);
    bool confirmed = false;
    MSG msg;
    while (NextInputMessage(msg)) {
        if (PressOutside(msg, parent, area) || (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)) break;
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN) {
            confirmed = true;
            break;
        }
        if (msg.hwnd != list) continue;
        DispatchMessageA(&msg);
        if (msg.message == WM_LBUTTONUP) {
            confirmed = true;
            break;
        }
    }
    LRESULT chosen = confirmed ? SendMessageA(list, LB_GETCURSEL, 0, 0) : LB_ERR;
    EndEditorControl(list, parent);
    return chosen == LB_ERR ? -1 : int32_t(chosen);
}

namespace {

// The value editors lie over the part, its last pixels included; the city
// list hangs below the Location box, or stands above it when the view has
// no room below.
struct DrawWindowInput : PanelValueInput {
    bool EditText(const int32_t r[4], const char* initial, char* buffer, int32_t size,
                  bool (*accept)(const char*)) override {
        HWND view = ViewerWin().drawWindow;
        RECT rect = {r[0], r[1], r[2] + 1, r[3] + 1};
        return view && RunTextEditor(view, rect, rect, initial, buffer, size, accept);
    }
    int32_t ChooseCity(const int32_t r[4], int32_t selected) override {
        HWND view = ViewerWin().drawWindow;
        if (!view) return -1;
        RECT client;
        GetClientRect(view, &client);
        CityListPlace place = PlaceCityList(r, client.bottom);
        RECT rect = {place.rect[0], place.rect[1], place.rect[2], place.rect[3]};
        return RunCityList(view, rect, rect, selected);
    }
    bool ChooseColour(uint32_t* colour) override {
        COLORREF chosen = COLORREF(*colour);
        if (!::ChooseColour(&chosen)) return false;
        *colour = uint32_t(chosen);
        return true;
    }
};

}  // namespace

PanelValueInput& DrawWindowValueInput() {
    static DrawWindowInput input;
    return input;
}
