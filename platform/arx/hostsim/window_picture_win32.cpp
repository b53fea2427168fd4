#include "window_picture_win32.h"

#include <cstring>

namespace {

struct Search {
    const char* className;
    const char* title;  // or null for any
    HWND found;
};

BOOL CALLBACK Visit(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char name[128] = "";
    GetClassNameA(window, name, sizeof name);
    if (process != GetCurrentProcessId() || std::strcmp(name, search->className) != 0) return TRUE;
    if (search->title) {
        char title[256] = "";
        GetWindowTextA(window, title, sizeof title);
        if (!IsWindowVisible(window) || std::strcmp(title, search->title) != 0) return TRUE;
    }
    search->found = window;
    return FALSE;
}

}  // namespace

HWND FindProcessWindow(const char* className) { return FindProcessWindow(className, nullptr); }

HWND FindProcessWindow(const char* className, const char* title) {
    Search search = {className, title, nullptr};
    EnumWindows(Visit, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindViewerDrawWindow() {
    HWND main = FindProcessWindow("HastrelViewerMainWindowClass");
    return main ? FindWindowExA(main, nullptr, "HastrelViewerDrawWindowClass", nullptr) : nullptr;
}

std::vector<uint32_t> PrintClientPixels(HWND window, int* width, int* height) {
    RECT client = {};
    GetClientRect(window, &client);
    *width = client.right;
    *height = client.bottom;
    std::vector<uint32_t> pixels;
    if (*width <= 0 || *height <= 0) return pixels;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = *width;
    info.bmiHeader.biHeight = -*height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = GetDC(window);
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        PrintWindow(window, memory, PW_CLIENTONLY);
        GdiFlush();
        const uint32_t* first = static_cast<const uint32_t*>(bits);
        pixels.assign(first, first + size_t(*width) * size_t(*height));
        for (uint32_t& p : pixels) p &= 0xFFFFFF;
        SelectObject(memory, old);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(window, dc);
    return pixels;
}
