/*
 * Finds windows of the running process, copies what a window prints into memory and encodes such
 * pixels as PNG. The searches hand EnumWindows a callback and a pointer to a result on the
 * caller's stack; the callback fills it and ends the walk at the first match, so an untouched
 * result means nothing was found. Pixels pass between PrintClientPixels and WritePng as one
 * unpadded array of width times height values, which is why both sizes travel with it.
 */
#include "window_picture_win32.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <zlib.h>

namespace {

struct Search {
    const char* className;
    const char* title;  // or null for any
    HWND found;
};

// TRUE passes on to the next window, FALSE stops the enumeration. Visibility is checked only when
// a title is asked for, so a search by class alone also finds hidden windows.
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

BOOL CALLBACK VisitBox(HWND window, LPARAM param) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char name[16] = "";
    GetClassNameA(window, name, sizeof name);
    // A message box is a dialog whose text is its static control 0xFFFF.
    HWND text = GetDlgItem(window, 0xFFFF);
    if (process != GetCurrentProcessId() || std::strcmp(name, "#32770") != 0 || !IsWindowVisible(window) || !text)
        return TRUE;
    char title[256] = "", body[1024] = "";
    GetWindowTextA(window, title, sizeof title);
    GetWindowTextA(text, body, sizeof body);
    MessageBoxShown& shown = *reinterpret_cast<MessageBoxShown*>(param);
    // The text buffers are local, so the strings take copies; a body longer than 1023 characters
    // arrives cut.
    shown = {window, title, body};
    return FALSE;
}

}  // namespace

MessageBoxShown FindMessageBox() {
    MessageBoxShown shown;
    EnumWindows(VisitBox, reinterpret_cast<LPARAM>(&shown));
    return shown;
}

std::string ShownMessageBox() {
    const MessageBoxShown box = FindMessageBox();
    if (!box.window) return "";
    std::string shown = box.title + ": " + box.text;
    // Each character is replaced by itself, so "\r\n" becomes two spaces.
    for (char& c : shown)
        if (c == '\r' || c == '\n') c = ' ';
    return shown;
}

HWND FindProcessWindow(const char* className) { return FindProcessWindow(className, nullptr); }

HWND FindProcessWindow(const char* className, const char* title) {
    Search search = {className, title, nullptr};
    EnumWindows(Visit, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindViewerDrawWindow() {
    HWND main = FindProcessWindow("HastrelViewerMainWindowClass");
    // The draw window is a direct child of the main window, and EnumWindows visits only top-level
    // ones.
    return main ? FindWindowExA(main, nullptr, "HastrelViewerDrawWindowClass", nullptr) : nullptr;
}

std::vector<uint32_t> PrintClientPixels(HWND window, int* width, int* height) {
    RECT client = {};
    GetClientRect(window, &client);
    *width = client.right;
    *height = client.bottom;
    std::vector<uint32_t> pixels;
    // A window without client area gives an empty vector, as does a bitmap that cannot be created;
    // the sizes are set in both cases.
    if (*width <= 0 || *height <= 0) return pixels;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = *width;
    // A negative height makes the bitmap top-down, so the first row in memory is the top one.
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
        // GDI may batch its drawing; it has to be finished before the bits are read directly.
        GdiFlush();
        const uint32_t* first = static_cast<const uint32_t*>(bits);
        pixels.assign(first, first + size_t(*width) * size_t(*height));
        // The high byte carries no colour, and clearing it lets pixels be compared as plain
        // numbers.
        for (uint32_t& p : pixels) p &= 0xFFFFFF;
        // A bitmap still selected into a context cannot be deleted. Its bits go with it, hence the
        // copy above.
        SelectObject(memory, old);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(window, dc);
    return pixels;
}

bool WritePng(const std::string& path, const std::vector<uint32_t>& pixels, int width, int height) {
    std::vector<uint8_t> raw;
    for (int y = 0; y < height; ++y) {
        // Each PNG row starts with its filter type, 0 for none: a row 2 pixels wide takes 1 + 2 *
        // 3 = 7 bytes.
        raw.push_back(0);
        for (int x = 0; x < width; ++x) {
            uint32_t p = pixels[size_t(y) * width + x];
            raw.insert(raw.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
        }
    }
    uLongf size = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(size);
    // Compressed before the file is opened, so a failure here leaves an existing file alone. size
    // goes in as the capacity and comes back as the length used.
    if (compress(packed.data(), &size, raw.data(), uLong(raw.size())) != Z_OK) return false;
    packed.resize(size);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    auto u32 = [](uint32_t v) {
        return std::vector<uint8_t>{uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    };
    auto chunk = [&](const char* type, const std::vector<uint8_t>& data) {
        // The checksum covers the type and the data but not the length, so those two are joined
        // first.
        std::vector<uint8_t> body(type, type + 4);
        body.insert(body.end(), data.begin(), data.end());
        std::vector<uint8_t> length = u32(uint32_t(data.size())),
                             crc = u32(uint32_t(crc32(0, body.data(), uInt(body.size()))));
        std::fwrite(length.data(), 1, 4, file);
        std::fwrite(body.data(), 1, body.size(), file);
        std::fwrite(crc.data(), 1, 4, file);
    };
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::fwrite(signature, 1, 8, file);
    std::vector<uint8_t> header = u32(uint32_t(width));
    std::vector<uint8_t> h = u32(uint32_t(height));
    header.insert(header.end(), h.begin(), h.end());
    // Bit depth 8, colour type 2 (RGB), then the standard compression and filter methods and no
    // interlacing.
    header.insert(header.end(), {8, 2, 0, 0, 0});
    chunk("IHDR", header);
    chunk("IDAT", packed);
    chunk("IEND", {});
    return std::fclose(file) == 0;
}
