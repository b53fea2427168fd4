/*
 * Shows tooltips from worker threads, so that the viewer thread does not sit through the delay.
 * StartTooltip clears away ended threads, filters the request, sets the shared words and hands a
 * heap copy of the text to a new thread. That thread polls the cursor and lets TooltipStep decide
 * when to show and when to stop. CancelTooltip only raises a flag; EndTooltips also waits for the
 * threads.
 */
#include "tooltip_win32.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "main_window_win32.h"
#include "tooltip_rules.h"
#include "viewer_controls_win32.h"
#include "viewer_state.h"
#include "viewer_windows_win32.h"

namespace {

constexpr COLORREF TooltipBackground = RGB(255, 255, 225);

// Shared with the tooltip threads: plain words written by the viewer
// thread and read by them.
volatile LONG cancelFlag = 0;
// One pair serves all tooltip threads, so a new request also changes the timing of a thread still
// running.
volatile LONG delayMs = 0, limitMs = 0;

// Viewer thread only.
TooltipRequests requests;
std::vector<HANDLE> threads;

// Closes the handles of the threads that have ended.
void ForgetEndedThreads() {
    // A wait of zero only asks whether the thread has ended. After an erase the next handle sits
    // at i, so i stays.
    for (size_t i = 0; i < threads.size();) {
        if (WaitForSingleObject(threads[i], 0) == WAIT_OBJECT_0) {
            CloseHandle(threads[i]);
            threads.erase(threads.begin() + long(i));
        } else {
            ++i;
        }
    }
}

HWND ShowTooltipWindow(char* text) {
    HDC screen = GetDC(nullptr);
    // Measured in the font that the paint code selects, so that the box fits the text.
    HGDIOBJ old = SelectObject(screen, GetStockObject(DEFAULT_GUI_FONT));
    SIZE size = {};
    GetTextExtentPoint32A(screen, text, int(std::strlen(text)), &size);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    POINT cursor = {0, 0};
    GetCursorPos(&cursor);
    TooltipBox box = PlaceTooltip(cursor.x, cursor.y, size.cx, size.cy, work.right, work.bottom);
    // The owner would be this thread's capture window, which it never has.
    HWND window = CreateWindowExA(WS_EX_TOOLWINDOW, ToolTipWindowClass, nullptr, WS_POPUP | WS_BORDER, box.x, box.y,
                                  box.width, box.height, GetCapture(), nullptr, ViewerWin().module, nullptr);
    if (!window) return nullptr;
    // The window keeps the pointer, not a copy, so the text must outlive it. It is set before the
    // window is shown, or the first paint would find no text.
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(text));
    // Shown without activation, so the keyboard focus stays where it was.
    ShowWindow(window, SW_SHOWNOACTIVATE);
    UpdateWindow(window);
    return window;
}

DWORD WINAPI TooltipThreadProc(void* parameter) {
    char* text = static_cast<char*>(parameter);
    POINT start = {0, 0};
    GetCursorPos(&start);
    HWND window = nullptr;
    uint32_t elapsed = 0;
    for (;;) {
        Sleep(TooltipTickMs);
        elapsed += TooltipTickMs;
        POINT now = {0, 0};
        GetCursorPos(&now);
        // Compared with the place where the thread started, not with the last tick, so a slow
        // drift counts as movement too.
        bool moved = now.x != start.x || now.y != start.y;
        TooltipTick tick = TooltipStep(elapsed, uint32_t(delayMs), uint32_t(limitMs), moved, cancelFlag != 0);
        if (tick == TooltipTick::Stop) break;
        if (tick == TooltipTick::Show && !window) window = ShowTooltipWindow(text);
        // The window is this thread's: its messages are handled here.
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    // The window goes before the text it paints from, and only the thread that created a window
    // can destroy it.
    if (window) DestroyWindow(window);
    std::free(text);
    return 0;
}

}  // namespace

void StartTooltip(const char* text, uint32_t delay, uint32_t limit) {
    ForgetEndedThreads();
    POINT cursor = {0, 0};
    GetCursorPos(&cursor);
    if (!AcceptTooltipRequest(requests, Viewer().TooltipsOn == 1, text, cursor.x, cursor.y)) return;
    char* copy = CopyTooltipText(text);
    if (!copy) return;
    // Lowered before the thread starts, or an earlier cancel would end the new tooltip at its
    // first tick.
    InterlockedExchange(&cancelFlag, 0);
    InterlockedExchange(&delayMs, LONG(delay));
    InterlockedExchange(&limitMs, LONG(limit));
    // From here the thread owns the copy and frees it; if no thread starts, it is freed below.
    HANDLE thread = CreateThread(nullptr, 0, TooltipThreadProc, copy, 0, nullptr);
    if (!thread) {
        std::free(copy);
        return;
    }
    threads.push_back(thread);
}

void CancelTooltip() { InterlockedExchange(&cancelFlag, 1); }

void EndTooltips() {
    // Without the cancel, the endless waits below would last until each tooltip ended by itself.
    CancelTooltip();
    for (HANDLE thread : threads) {
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
    threads.clear();
    requests = TooltipRequests{};
}

int32_t RunningTooltipThreads() {
    ForgetEndedThreads();
    return int32_t(threads.size());
}

LRESULT CALLBACK ToolTipWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT && message != WM_PRINTCLIENT) return DefWindowProcA(window, message, wParam, lParam);
    PAINTSTRUCT paint = {};
    // WM_PRINTCLIENT brings its own device context in wParam; BeginPaint and EndPaint belong to
    // WM_PAINT alone.
    HDC dc = message == WM_PAINT ? BeginPaint(window, &paint) : reinterpret_cast<HDC>(wParam);
    RECT client;
    GetClientRect(window, &client);
    FillSolid(dc, client, TooltipBackground);
    if (const char* text = reinterpret_cast<const char*>(GetWindowLongPtrA(window, GWLP_USERDATA))) {
        HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
        TextOutA(dc, 1, 1, text, int(std::strlen(text)));
        SelectObject(dc, old);
    }
    if (message == WM_PAINT) EndPaint(window, &paint);
    return 0;
}
