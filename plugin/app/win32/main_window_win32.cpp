/*
 * Runs the viewer's main window, which paints its own caption, frame and shadow and does its own
 * moving and resizing with the mouse. MainWindowProc keeps a MainWindowState in the window's user
 * data from WM_NCCREATE to WM_NCDESTROY, and the drag steps and menu bar mode live there. A new
 * size goes to the toolbar and the draw window, whose rectangle is derived from the client area;
 * OnDrawWindowSize then resizes the document and asks for a new rendering. The window classes,
 * fonts, cursors and toolbar bitmap are made here too and, apart from the classes, are held in
 * ViewerWin() for other code to use.
 */
#include "main_window_win32.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "command_dispatcher.h"
#include "command_table.h"
#include "draw_window_win32.h"
#include "gl_context_win32.h"
#include "layer_list.h"
#include "menu_bar_win32.h"
#include "panel_trees.h"
#include "scene_drop_win32.h"
#include "tooltip_win32.h"
#include "view_cursors.h"
#include "view_document.h"
#include "view_input.h"
#include "viewer_app_state.h"
#include "viewer_settings.h"
#include "viewer_shell.h"
#include "viewer_state.h"
#include "viewer_windows_win32.h"
#include "window_zoom_win32.h"

namespace {

constexpr int ZoneWidth = 5;
constexpr COLORREF BandColour = RGB(128, 165, 239), BandOutline = RGB(164, 195, 252), ViewFrame = RGB(30, 59, 131);
constexpr UINT_PTR MenuBarTimer = 0;

// LoadViewerCursors walks ViewCursorIds by ViewerCursorCount, so a cursor added to one must be
// added to the other.
static_assert(std::size(ViewCursorIds) == ViewerCursorCount);

void PaintFrame(HWND window, HDC dc) {
    RECT client;
    GetClientRect(window, &client);
    HBRUSH band = CreateSolidBrush(BandColour);
    FillRect(dc, &client, band);
    DeleteObject(band);
    HBRUSH outline = CreateSolidBrush(BandOutline);
    FrameRect(dc, &client, outline);
    DeleteObject(outline);
    RECT r = GetDrawWindowRect();
    HPEN pen = CreatePen(PS_SOLID, 1, ViewFrame);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    // The outline runs one pixel outside the draw window. A RECT's right and bottom are already
    // the first pixels outside, so only left and top need the - 1; the fifth point closes the
    // line.
    const POINT frame[5] = {{r.left - 1, r.top - 1},
                            {r.right, r.top - 1},
                            {r.right, r.bottom},
                            {r.left - 1, r.bottom},
                            {r.left - 1, r.top - 1}};
    Polyline(dc, frame, 5);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    // The drop shadow, cut from the toolbar strip.
    if (HDC strip = ViewerWin().imageDC) {
        // Three corners of 8 by 8 are copied first, then one-pixel slices are stretched between
        // them. The right edge starts at top + 7, where the upper corner ends, and its height of
        // bottom - top - 6 ends it at bottom + 1, where the lower corner begins; the bottom edge
        // fits in the same way.
        BitBlt(dc, r.right + 1, r.top - 1, 8, 8, strip, 11, 1, SRCCOPY);
        BitBlt(dc, r.right + 1, r.bottom + 1, 8, 8, strip, 10, 10, SRCCOPY);
        BitBlt(dc, r.left - 1, r.bottom + 1, 8, 8, strip, 2, 10, SRCCOPY);
        StretchBlt(dc, r.right + 1, r.top + 7, 8, r.bottom - r.top - 6, strip, 11, 9, 8, 1, SRCCOPY);
        StretchBlt(dc, r.left + 7, r.bottom + 1, r.right - r.left - 6, 8, strip, 10, 10, 1, 8, SRCCOPY);
    }
    // "JOV|Link - 2.5", and the scene file's name when one is shown.
    HGDIOBJ oldFont = ViewerWin().captionFont ? SelectObject(dc, ViewerWin().captionFont) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 206, 61));
    TextOutA(dc, 13, 7, "JOV|", 4);
    // The measured width of the first text places the second, so the two colours read as one
    // caption.
    SIZE size = {};
    GetTextExtentPoint32A(dc, "JOV|", 4, &size);
    SetTextColor(dc, RGB(255, 255, 255));
    char rest[MAX_PATH + 32];
    const char* path = ViewerApp().currentPath;
    // "C:\scenes\house.abc" adds " - house.abc" to the caption. With an empty path the separator
    // is left out as well, and snprintf cuts a text too long for the buffer.
    const char* name = std::strrchr(path, '\\');
    name = name ? name + 1 : path;
    std::snprintf(rest, sizeof rest, "Link - %s%s%s", VersionText, *name ? " - " : "", name);
    TextOutA(dc, 13 + size.cx, 7, rest, int(std::strlen(rest)));
    if (oldFont) SelectObject(dc, oldFont);
}

// Takes the zone numbers of ResizeZoneAt. Opposite zones differ by 4 and share a cursor, and zone
// 0 gets the arrow.
LPCSTR ZoneCursor(int32_t zone) {
    switch (zone) {
    case 1:
    case 5: return IDC_SIZENWSE;
    case 3:
    case 7: return IDC_SIZENESW;
    case 2:
    case 6: return IDC_SIZENS;
    case 4:
    case 8: return IDC_SIZEWE;
    default: return IDC_ARROW;
    }
}

void DrawDragFrame(const RECT& r) {
    HDC screen = GetDC(nullptr);
    // DrawFocusRect inverts the pixels, so a second call with the same rectangle removes the
    // frame. Each frame drawn during a drag must therefore be drawn once more before its rectangle
    // changes or the drag ends.
    DrawFocusRect(screen, &r);
    ReleaseDC(nullptr, screen);
}

void StartDrag(HWND window, MainWindowState& state, int x, int y) {
    // With the capture the window goes on receiving mouse moves after the cursor has left it.
    SetCapture(window);
    POINT p = {x, y};
    ClientToScreen(window, &p);
    // The position is kept in screen coordinates, because client coordinates shift with the window
    // while it is being moved.
    state.dragLast = p;
    RECT client;
    GetClientRect(window, &client);
    int32_t zone = ResizeZoneAt(x, y, client.right, client.bottom);
    // A press inside the border zones moves the window (mode 1); one in a border zone resizes it
    // (mode 2), with only an outline drawn until the button is released.
    if (zone == 0) {
        state.dragMode = 1;
        return;
    }
    state.resizeZone = zone;
    state.dragMode = 2;
    GetWindowRect(window, &state.dragRect);
    DrawDragFrame(state.dragRect);
}

void Drag(HWND window, MainWindowState& state, int x, int y) {
    POINT p = {x, y};
    ClientToScreen(window, &p);
    int dx = p.x - state.dragLast.x, dy = p.y - state.dragLast.y;
    if (state.dragMode == 2) {
        // The old outline is removed before ResizeByZone changes the rectangle it was drawn from.
        DrawDragFrame(state.dragRect);
        ResizeByZone(state.dragRect, state.resizeZone, dx, dy);
        DrawDragFrame(state.dragRect);
    } else if (state.dragMode == 1) {
        RECT r;
        GetWindowRect(window, &r);
        SetWindowPos(window, nullptr, r.left + dx, r.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    state.dragLast = p;
}

void EndDrag(HWND window, MainWindowState& state) {
    ReleaseCapture();
    if (state.dragMode == 2) {
        // The outline has to go before the window takes its new size and repaints the pixels under
        // it.
        DrawDragFrame(state.dragRect);
        const RECT& r = state.dragRect;
        SetWindowPos(window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Mode 0 means no drag was started here, so there is no new placement to store.
    if (state.dragMode != 0) SaveWindowPlacement();
    state.dragMode = 0;
}

// The auto-hidden menu bar goes once the cursor leaves its band and the
// bar, unless one of its menus is open.
void MenuBarTick(HWND window) {
    if (!MenuBarAutoHideTick(window)) KillTimer(window, MenuBarTimer);
}

void Check(HMENU menu, UINT id, bool on) { CheckMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED)); }
void Enable(HMENU menu, UINT id, bool on) { EnableMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); }

HFONT MakeFont(int height, int weight, const char* face) {
    return CreateFontA(height, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, face);
}

int PointsToHeight(int points) {
    HDC screen = GetDC(nullptr);
    // A negative height asks CreateFontA for the character height without internal leading. At 96
    // dots per inch 18 points give -24 and 11 points, rounded, -15.
    int height = -MulDiv(points, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    return height;
}

}  // namespace

// Null for a null handle, and also before WM_NCCREATE has stored the record and after WM_NCDESTROY
// has cleared it, so callers must test the result.
MainWindowState* MainWindowStateOf(HWND window) {
    return window ? reinterpret_cast<MainWindowState*>(GetWindowLongPtrA(window, GWLP_USERDATA)) : nullptr;
}

MainWindowState* MainWindow() { return MainWindowStateOf(ViewerWin().mainWindow); }

int32_t MenuBarMode() {
    const MainWindowState* state = MainWindow();
    // Without a main window the mode counts as 1, the one for which GetDrawWindowRect leaves the
    // taller top margin.
    return state ? state->menuBarMode : 1;
}

// The result is in the main window's client coordinates. A client area of 1000 by 700 gives left
// 14, right 986, bottom 654 and top 46 in menu bar mode 1 or 26 in the others. Without a main
// window right and bottom come out negative.
RECT GetDrawWindowRect() {
    RECT client = {0, 0, 0, 0};
    if (ViewerWin().mainWindow) GetClientRect(ViewerWin().mainWindow, &client);
    RECT r;
    r.left = 14;
    r.right = client.right - 14;
    r.bottom = client.bottom - 46;
    r.top = MenuBarMode() == 1 ? 46 : 26;
    return r;
}

// The zones run clockwise from 1 at the top left corner to 8 at the left edge; 0 is the inside. At
// a width of 800, x = 4 is the left column, 5 to 795 the middle and 796 the right.
int32_t ResizeZoneAt(int x, int y, int width, int height) {
    int column = x < ZoneWidth ? 0 : (x > width - ZoneWidth ? 2 : 1);
    int row = y < ZoneWidth ? 0 : (y > height - ZoneWidth ? 2 : 1);
    static const int32_t Zones[3][3] = {{1, 2, 3}, {8, 0, 4}, {7, 6, 5}};
    return Zones[row][column];
}

// Moves only the edges that belong to the zone and keeps the opposite ones fixed. An edge stops
// where the minimum size is reached: if the rectangle is 50 pixels wider than MainWindowWidth,
// dragging the left edge 500 to the right moves it by 50.
void ResizeByZone(RECT& r, int32_t zone, int dx, int dy) {
    bool left = zone == 1 || zone == 7 || zone == 8, right = zone >= 3 && zone <= 5;
    bool top = zone >= 1 && zone <= 3, bottom = zone >= 5 && zone <= 7;
    if (left) r.left = std::min<LONG>(r.left + dx, r.right - MainWindowWidth);
    if (right) r.right = std::max<LONG>(r.right + dx, r.left + MainWindowWidth);
    if (top) r.top = std::min<LONG>(r.top + dy, r.bottom - MainWindowHeight);
    if (bottom) r.bottom = std::max<LONG>(r.bottom + dy, r.top + MainWindowHeight);
}

void SaveWindowPlacement() {
    HWND window = ViewerWin().mainWindow;
    if (!window) return;
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    if (!GetWindowPlacement(window, &placement)) return;
    // The viewer maximises the window by placing it itself (and restores an
    // iconized one to its normal state): the setting says so in the
    // placement's own terms.
    placement.showCmd = IsMainWindowMaximised() ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    // To Windows the viewer's maximised window is an ordinary one, so the rectangle it reports is
    // the enlarged one; the rectangle to return to comes from NormalMainWindowRect.
    if (IsMainWindowMaximised()) placement.rcNormalPosition = NormalMainWindowRect();
    WriteSettingBytes("WindowPlacement", &placement, sizeof placement);
}

void RestoreWindowPlacement() {
    WINDOWPLACEMENT placement = {};
    // Without a stored placement the window stays where it was created.
    if (!ReadSettingBytes("WindowPlacement", &placement, sizeof placement)) return;
    placement.length = sizeof placement;
    RECT& normal = placement.rcNormalPosition;
    // A stored rectangle below the minimum grows to the right and downwards, keeping its top left
    // corner.
    if (normal.bottom - normal.top < MainWindowHeight) normal.bottom = normal.top + MainWindowHeight;
    if (normal.right - normal.left < MainWindowWidth) normal.right = normal.left + MainWindowWidth;
    // The window is first put at its normal rectangle and maximised afterwards, so that
    // MaximiseMainWindow starts from the window's normal place.
    bool maximised = placement.showCmd == SW_SHOWMAXIMIZED;
    placement.showCmd = SW_SHOWNORMAL;
    SetWindowPlacement(ViewerWin().mainWindow, &placement);
    if (maximised) MaximiseMainWindow();
}

// Runs just before a menu opens and sets the state of its items. IsCommandAvailable decides first;
// the branches below then add check marks or replace that answer for single commands, so the order
// of the two steps matters.
void OnInitMenuPopup(HWND, HMENU menu) {
    const ViewerState& v = Viewer();
    const ViewDocument* d = v.CurrentDocument;
    ViewerShell& shell = Shell();
    int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        UINT id = GetMenuItemID(menu, i);
        // GetMenuItemID gives 0 for a separator and -1 for an item that opens a submenu.
        if (id == 0 || id == UINT(-1)) continue;
        Enable(menu, id, IsCommandAvailable(int32_t(id), false));
        if (id < 1004 || id > 1171) continue;
        if (id >= 1004 && id <= 1010) {
            // Indexed by id - 1004, each entry is the camera's viewKind for that command: 1004 is
            // checked for kind 4, 1005 for kind 1.
            static const uint32_t Codes[] = {4, 1, 6, 3, 8, 7, 2};
            Check(menu, id, d && d->camera.viewKind == Codes[id - 1004]);
        } else if (id == 1016) {
            Check(menu, id, d && d->autoOrientedFaces == 1);
        } else if (id == 1023) {
            Check(menu, id, d && d->lightVisible == 1);
        } else if (id == 1024 || id == 1025 || id == 1060) {
            Check(menu, id, v.NavigationSubMode == id);
        } else if (id == 1047) {
            Check(menu, id, d && d->camera.parallel == 1);
        } else if (id >= 1049 && id <= 1051) {
            Check(menu, id, d && d->layerMode == id);
        } else if (id == 1066 || id == 1067) {
            int32_t s = shell.SelectedSlide();
            // Overrides the general answer: the command needs a selected slide that exists in the
            // document.
            Enable(menu, id, d && s >= 0 && s < d->slideCount);
        } else if (id == 1161 || id == 1162) {
            int32_t a = shell.SelectedAnimation();
            Enable(menu, id, d && a >= 0 && a < d->animationCount);
        } else if (id == 1088 || id == 1104 || id == 1171) {
            // Only greys the item, so a command already found unavailable is not enabled again.
            if (!shell.SavingAllowed()) Enable(menu, id, false);
        } else if (id >= 1128 && id <= 1147) {
            // The ids map to units from 1: 1128 is unit 1 and 1147 is unit 20.
            Check(menu, id, d && d->layers && d->layers->modelUnit == id - 1127);
        } else if (id == 1155 || id == 1156) {
            int32_t s = shell.SelectedSlide(), n = d ? d->slideCount : 0;
            // 1155 needs a slide before the selected one and 1156 a slide after it. With three
            // slides, 1155 is enabled for selections 1 and 2, and 1156 for 0 and 1.
            Enable(menu, id, n >= 2 && (id == 1155 ? s >= 1 && s < n : s >= 0 && s <= n - 2));
        } else if (id == 1163 || id == 1164) {
            int32_t a = shell.SelectedAnimation(), n = d ? d->animationCount : 0;
            // The same rule as for the slides, applied to the animations.
            Enable(menu, id, n >= 2 && (id == 1163 ? a >= 1 && a < n : a >= 0 && a <= n - 2));
        }
    }
}

void OnDrawWindowSize(int width, int height) {
    ViewDocument* d = Viewer().CurrentDocument;
    if (!d) return;
    Shell().PlaceCornerPalette(width);
    d->SetSize(width, height);
    // The resized document has to be rendered again, which happens at the next paint and not
    // before returning.
    Shell().RequestRedraw(true, false, false);
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        // The message still goes on to DefWindowProcA through the default case; its answer lets
        // the creation continue.
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new MainWindowState));
    } else if (message == WM_NCDESTROY) {
        delete MainWindowStateOf(window);
        // With the pointer cleared, this message and later ones fall through to DefWindowProcA and
        // do not reach the deleted record.
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    }
    if (message == WM_GETMINMAXINFO) {
        // Sent before WM_NCCREATE too.
        RECT work;
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        // The largest size is the work area, which leaves the taskbar uncovered.
        info->ptMaxSize.x = work.right - work.left;
        info->ptMaxSize.y = work.bottom - work.top;
        return 0;
    }
    MainWindowState* record = MainWindowStateOf(window);
    if (!record) return DefWindowProcA(window, message, wParam, lParam);
    MainWindowState& state = *record;
    switch (message) {
    case WM_DESTROY:
        DestroyGLContext();
        PostQuitMessage(0);
        return 0;
    case WM_SIZE: {
        int width = LOWORD(lParam), height = HIWORD(lParam);
        // A minimised window reports 0 by 0. Leaving the last size as it is means that restoring
        // to the same size lays nothing out again.
        if ((width == 0 && height == 0) || (width == state.lastWidth && height == state.lastHeight)) return 0;
        state.lastWidth = width;
        state.lastHeight = height;
        Shell().UpdateToolbarLayout(0, false);
        PlaceDrawWindow();
        return 0;
    }
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        PaintFrame(window, dc);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_SETCURSOR: {
        POINT p;
        GetCursorPos(&p);
        ScreenToClient(window, &p);
        RECT client;
        GetClientRect(window, &client);
        state.resizeZone = ResizeZoneAt(p.x, p.y, client.right, client.bottom);
        SetCursor(LoadCursor(nullptr, ZoneCursor(state.resizeZone)));
        // TRUE ends the handling of the message, so the class cursor does not replace the one just
        // set.
        return TRUE;
    }
    case WM_COMMAND: OnCommand(window, LOWORD(wParam), intptr_t(lParam), HIWORD(wParam)); return 0;
    case WM_TIMER:
        if (wParam == MenuBarTimer) MenuBarTick(window);
        return 0;
    case WM_INITMENUPOPUP: OnInitMenuPopup(window, reinterpret_cast<HMENU>(wParam)); return 0;
    case WM_DROPFILES: OnDropFiles(reinterpret_cast<HDROP>(wParam)); return 0;
    case WM_MOUSEMOVE: {
        // The cast to short keeps the sign: during a drag the cursor may be left of or above the
        // client area, and 0xFFFB must be read as -5.
        int x = short(LOWORD(lParam)), y = short(HIWORD(lParam));
        if (GetCapture() == window) {
            Drag(window, state, x, y);
        } else if (state.menuBarMode == 3 && y < GetDrawWindowRect().top - 7) {
            // In mode 3 the draw window's top is 26, so the bar is asked for when the cursor is
            // above y = 19.
            PostMessageA(ViewerWin().drawWindow, WM_COMMAND, CmdShowMenuBar, 0);
        }
        return 0;
    }
    case WM_LBUTTONDOWN: StartDrag(window, state, short(LOWORD(lParam)), short(HIWORD(lParam))); return 0;
    case WM_LBUTTONUP:
        if (GetCapture()) EndDrag(window, state);
        return 0;
    case WM_LBUTTONDBLCLK:
        PostMessageA(ViewerWin().drawWindow, WM_COMMAND, IsMainWindowMaximised() ? CmdRestoreWindow : CmdMaximise, 0);
        return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: return 0;
    case WM_MOUSEWHEEL: ScrollOpenPanel(short(HIWORD(wParam))); return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    // Keys pressed with Alt end here as well, so DefWindowProcA does not apply its own handling to
    // them.
    case WM_SYSKEYUP: HandleViewerKey(uint32_t(wParam), message == WM_KEYDOWN || message == WM_SYSKEYDOWN); return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

// One WNDCLASSA is reused for three classes, so a field changed for one carries over to the next
// unless it is set again. A class that is already registered counts as success.
bool RegisterViewerWindowClasses(HINSTANCE module) {
    WNDCLASSA c = {};
    c.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    c.lpfnWndProc = MainWindowProc;
    c.hInstance = module;
    c.hIcon = LoadIconA(module, MAKEINTRESOURCEA(100));
    c.hCursor = LoadCursor(nullptr, IDC_ARROW);
    c.lpszClassName = MainWindowClass;
    if (!RegisterClassA(&c) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
    c.lpfnWndProc = DrawWindowProc;
    c.hIcon = nullptr;
    // Without a class cursor Windows does not put the arrow back at each mouse move, which leaves
    // the cursor to the draw window's own code.
    c.hCursor = nullptr;
    c.lpszClassName = DrawWindowClass;
    if (!RegisterClassA(&c) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
    // The tooltip's class drops CS_DBLCLKS and so gets no double-click messages.
    c.style = CS_VREDRAW | CS_HREDRAW;
    c.lpfnWndProc = ToolTipWindowProc;
    c.hCursor = LoadCursor(nullptr, IDC_ARROW);
    c.lpszClassName = ToolTipWindowClass;
    if (!RegisterClassA(&c) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
    return true;
}

// Windows refuses to unregister a class while a window of it exists, so the windows must be
// destroyed first.
void UnregisterViewerWindowClasses(HINSTANCE module) {
    UnregisterClassA(MainWindowClass, module);
    UnregisterClassA(DrawWindowClass, module);
    UnregisterClassA(ToolTipWindowClass, module);
}

bool CreateViewerFonts() {
    ViewerWindows& w = ViewerWin();
    // Releasing the earlier set lets this be called again without leaking fonts. After a failure
    // the fonts already made stay in ViewerWin() until FreeViewerFonts.
    FreeViewerFonts();
    // A positive height is the cell height in pixels, unlike the negative heights from
    // PointsToHeight.
    if (!(w.smallFont = MakeFont(8, FW_NORMAL, "MS Sans Serif"))) return false;
    if (!(w.largeFont = MakeFont(PointsToHeight(18), FW_NORMAL, "MS Sans Serif"))) return false;
    if (!(w.annotationFont = MakeFont(PointsToHeight(11), FW_BOLD, "Helvetica"))) return false;
    if (!(w.boldSmallFont = MakeFont(8, FW_BOLD, "MS Sans Serif"))) return false;
    NONCLIENTMETRICSA metrics = {};
    // SystemParametersInfoA fails unless the structure carries its own size.
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    if (!(w.captionFont = CreateFontIndirectA(&metrics.lfCaptionFont))) return false;
    // The second caption font differs from the first in weight alone.
    metrics.lfCaptionFont.lfWeight = FW_NORMAL;
    if (!(w.plainCaptionFont = CreateFontIndirectA(&metrics.lfCaptionFont))) return false;
    return true;
}

void FreeViewerFonts() {
    ViewerWindows& w = ViewerWin();
    for (HFONT* f :
         {&w.smallFont, &w.largeFont, &w.annotationFont, &w.boldSmallFont, &w.captionFont, &w.plainCaptionFont}) {
        // Null entries are skipped and freed ones set to null, so a partly made set or a second
        // call does no harm.
        if (*f) DeleteObject(*f);
        *f = nullptr;
    }
}

bool LoadViewerCursors() {
    ViewerWindows& w = ViewerWin();
    for (int i = 0; i < ViewerCursorCount; ++i) {
        // A cursor's index here is its index in ViewCursorIds. The first one that fails to load
        // ends the loop, and those after it keep their old values.
        w.cursors[i] = LoadCursorA(w.module, MAKEINTRESOURCEA(ViewCursorIds[i]));
        if (!w.cursors[i]) return false;
    }
    return true;
}

void FreeViewerCursors() {
    // Cursors loaded from resources are shared and need no freeing.
    for (HCURSOR& c : ViewerWin().cursors) c = nullptr;
}

bool LoadToolbarBitmap() {
    ViewerWindows& w = ViewerWin();
    FreeToolbarBitmap();
    w.imageBitmap = LoadBitmapA(w.module, MAKEINTRESOURCEA(123));
    if (!w.imageBitmap) return false;
    w.imageDC = CreateCompatibleDC(nullptr);
    if (!w.imageDC) {
        FreeToolbarBitmap();
        return false;
    }
    // The bitmap the DC came with is remembered, because it has to be selected back before ours
    // can be deleted.
    w.imagePrevious = SelectObject(w.imageDC, w.imageBitmap);
    return true;
}

// Also cleans up after a load that failed halfway, when the bitmap exists without a DC. The order
// is fixed: deselect the bitmap, delete the DC, then delete the bitmap, since GDI does not delete
// a bitmap that is still selected.
void FreeToolbarBitmap() {
    ViewerWindows& w = ViewerWin();
    if (w.imageDC) {
        if (w.imagePrevious) SelectObject(w.imageDC, w.imagePrevious);
        DeleteDC(w.imageDC);
    }
    if (w.imageBitmap) DeleteObject(w.imageBitmap);
    // PaintFrame tests imageDC and leaves out the shadow while it is null.
    w.imageDC = nullptr;
    w.imageBitmap = nullptr;
    w.imagePrevious = nullptr;
}
