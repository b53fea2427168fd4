/*
 * Puts up a small borderless popup that paints itself and goes away on a click. ShowAboutWindow
 * registers the class when needed, creates the window over the middle of the main window and gives
 * it the mouse capture, so AboutWindowProc also gets presses made outside it. Painting lays the
 * background bitmap first and the texts over it. A press goes to OnAboutClick, which opens the
 * site or destroys the window, and destroying it ends the capture.
 */
#include "about_window_win32.h"

#include <cstdio>
#include <cstring>

#include "main_window_win32.h"
#include "resource.h"
#include "string_resources.h"
#include "viewer_windows_win32.h"
#include "win32_utils.h"

namespace {

constexpr char BuildText[] = "1.31";
// A COLORREF is ordered 0x00BBGGRR, so this is blue 0xFF, green 0x3F and red 0x05: a blue, not an
// orange.
constexpr COLORREF LinkColour = 0xFF3F05;

void Text(HDC dc, int x, int y, const char* text) { TextOutA(dc, x, y, text, int(std::strlen(text))); }

// The text's width on dc.
int Width(HDC dc, const char* text) {
    SIZE size = {};
    GetTextExtentPoint32A(dc, text, int(std::strlen(text)), &size);
    return size.cx;
}

// The copyright line, whole: wrapped within the window's width when the
// font makes it wider, and raised when its lines would pass the bottom.
void CopyrightText(HDC dc, const char* text) {
    RECT room = {26, 178, AboutWidth - 10, AboutHeight - 2};
    RECT needed = room;
    constexpr UINT Format = DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX;
    // DT_CALCRECT draws nothing and moves the bottom of needed to fit the wrapped lines. The room
    // is 33 high (178 to 211): a text 45 high moves the top to 211 - 45 = 166, one of 33 or less
    // stays at 178.
    DrawTextA(dc, text, -1, &needed, Format | DT_CALCRECT);
    int height = needed.bottom - needed.top;
    if (room.top + height > room.bottom) room.top = room.bottom - height;
    DrawTextA(dc, text, -1, &room, Format);
}

void PaintAbout(HDC dc) {
    if (HBITMAP picture = LoadBitmapA(ViewerWin().module, MAKEINTRESOURCEA(IDB_ABOUT))) {
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(source, picture);
        BitBlt(dc, 0, 0, AboutWidth, AboutHeight, source, 0, 0, SRCCOPY);
        SelectObject(source, old);
        DeleteDC(source);
        DeleteObject(picture);
    }
    int oldMode = SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    HGDIOBJ oldFont = SelectObject(dc, ViewerWin().captionFont ? ViewerWin().captionFont : GetStockObject(SYSTEM_FONT));
    Text(dc, 107, 37, "JOV|Link");
    // Without a plain font the caption font stays selected for the remaining lines. oldFont still
    // holds the font from before both selections.
    if (ViewerWin().plainCaptionFont) SelectObject(dc, ViewerWin().plainCaptionFont);
    char version[64];
    std::snprintf(version, sizeof version, "%s ", LoadResString(11600));
    Text(dc, 107, 63, version);
    char build[64];
    std::snprintf(build, sizeof build, "%s (build %s)", VersionText, BuildText);
    Text(dc, 107 + Width(dc, version), 63, build);
    CopyrightText(dc, LoadResString(11602));
    const char* visit = LoadResString(11603);
    Text(dc, 26, 149, visit);
    SetTextColor(dc, LinkColour);
    Text(dc, 26 + Width(dc, visit), 149, LoadResString(11604));
    SelectObject(dc, oldFont);
    SetBkMode(dc, oldMode);
}

void OnAboutClick(HWND window, int x, int y) {
    // The right and bottom edges are outside: x 162 to 279 and y 149 to 162 hit the link. A hit
    // returns early, so the window stays open.
    if (x >= AboutLinkArea.left && x < AboutLinkArea.right && y >= AboutLinkArea.top && y < AboutLinkArea.bottom) {
        char site[256];
        std::strncpy(site, LoadResString(12300), sizeof site - 1);
        site[sizeof site - 1] = '\0';
        OpenInBrowser(site);
        return;
    }
    DestroyWindow(window);
}

}  // namespace

LRESULT CALLBACK AboutWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        PaintAbout(BeginPaint(window, &paint));
        EndPaint(window, &paint);
        return 0;
    }
    case WM_PRINTCLIENT: PaintAbout(reinterpret_cast<HDC>(wParam)); return 0;
    case WM_LBUTTONDOWN:
    // Presses left of or above the window have negative coordinates, which the casts to short
    // keep: 0xFFFB is -5, not 65531.
    case WM_RBUTTONDOWN: OnAboutClick(window, short(LOWORD(lParam)), short(HIWORD(lParam))); return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

HWND ShowAboutWindow() {
    HINSTANCE module = ViewerWin().module;
    WNDCLASSA c = {};
    if (!GetClassInfoA(module, AboutWindowClass, &c)) {
        c.style = CS_HREDRAW | CS_VREDRAW;
        c.lpfnWndProc = AboutWindowProc;
        c.hInstance = module;
        c.hCursor = LoadCursor(nullptr, IDC_ARROW);
        c.lpszClassName = AboutWindowClass;
        if (!RegisterClassA(&c)) return nullptr;
    }
    RECT main = {0, 0, 0, 0};
    if (ViewerWin().mainWindow) GetWindowRect(ViewerWin().mainWindow, &main);
    // A main window from (100, 100) to (1100, 900) has its centre at (600, 500), which gives left
    // 425 and top 394.
    int left = (main.left + main.right) / 2 - AboutWidth / 2, top = (main.top + main.bottom) / 2 - 106;
    HWND about = CreateWindowExA(0, AboutWindowClass, "", WS_POPUP | WS_VISIBLE, left, top, AboutWidth, AboutHeight,
                                 nullptr, nullptr, module, nullptr);
    if (about) SetCapture(about);
    return about;
}
