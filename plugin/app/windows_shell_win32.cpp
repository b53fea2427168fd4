/*
 * Forwards most calls to a free function, often one of the same name. The leading :: in those
 * calls is essential: without it the name would find the member itself, which would call itself
 * without end or fail to compile. The remaining methods call Win32 directly on the handles that
 * ViewerWin() holds at that moment.
 */
#include "windows_shell_win32.h"

#include <windows.h>

#include "draw_window_win32.h"
#include "main_window_win32.h"
#include "menu_bar_win32.h"
#include "plugin_toolbar_win32.h"
#include "string_resources.h"
#include "viewer_app_state.h"
#include "viewer_link_win32.h"
#include "viewer_windows_win32.h"

namespace {
constexpr char ProductName[] = "QEB|JOV";
HWND Handle(WindowHandle w) { return reinterpret_cast<HWND>(w); }
}  // namespace

// The local static is built on the first call, so the shell does not depend on the order in which
// other files' globals are initialised.
WindowsShell& TheWindowsShell() {
    static WindowsShell shell;
    return shell;
}

void WindowsShell::Beep() { MessageBeep(0); }

void WindowsShell::RequestRedraw(bool rerender, bool now, bool flushFirst) {
    ::RequestRedraw(rerender, now, flushFirst);
}

WindowHandle WindowsShell::DrawWindow() { return ViewerWin().drawWindow; }
WindowHandle WindowsShell::MainWindow() { return ViewerWin().mainWindow; }

void WindowsShell::SendCommand(WindowHandle window, int32_t id, intptr_t param) {
    HWND target = window ? Handle(window) : ViewerWin().drawWindow;
    // SendMessageA runs the window procedure before it returns. The id fills the low word of
    // WPARAM and leaves the high word 0, as a menu choice does: CmdOrbit arrives as 1024.
    if (target) SendMessageA(target, WM_COMMAND, WPARAM(id), LPARAM(param));
    else ViewerShell::SendCommand(window, id, param);
}

void WindowsShell::PostCommand(WindowHandle window, int32_t id, intptr_t param) {
    HWND target = window ? Handle(window) : ViewerWin().drawWindow;
    if (target) PostMessageA(target, WM_COMMAND, WPARAM(id), LPARAM(param));
}

void WindowsShell::ReleaseCapture(WindowHandle window) {
    // Only the window that holds the capture gives it up; a late call for one window must not end
    // a drag that another has begun.
    if (GetCapture() == Handle(window)) ::ReleaseCapture();
}

void WindowsShell::SetViewTimer(uint32_t id, uint32_t ms) {
    // A second call with the same id replaces the running timer and restarts its interval. With no
    // callback given, the ticks arrive as WM_TIMER.
    if (ViewerWin().drawWindow) SetTimer(ViewerWin().drawWindow, id, ms, nullptr);
}

void WindowsShell::KillViewTimer(uint32_t id) {
    // A WM_TIMER already in the queue is not removed, so one more tick may still arrive after
    // this.
    if (ViewerWin().drawWindow) KillTimer(ViewerWin().drawWindow, id);
}

int32_t WindowsShell::AskQuestion(uint32_t stringId) {
    return MessageBoxA(ViewerWin().mainWindow, LoadResString(stringId), ProductName, MB_YESNOCANCEL | MB_ICONQUESTION);
}

void WindowsShell::CursorInView(int32_t* x, int32_t* y) {
    POINT p = {0, 0};
    GetCursorPos(&p);
    // Without a draw window the point stays in screen coordinates.
    if (ViewerWin().drawWindow) ScreenToClient(ViewerWin().drawWindow, &p);
    *x = p.x;
    *y = p.y;
}

void WindowsShell::CloseMainWindow() {
    // DestroyWindow sends no WM_CLOSE, so nothing that handles that message can ask or refuse
    // here.
    if (ViewerWin().mainWindow) DestroyWindow(ViewerWin().mainWindow);
}

void WindowsShell::MaximiseMainWindow() {
    // The new state is set first and the placement saved after it; IconizeMainWindow saves
    // nothing.
    ShowWindow(ViewerWin().mainWindow, SW_SHOWMAXIMIZED);
    SaveWindowPlacement();
}

void WindowsShell::IconizeMainWindow() { ShowWindow(ViewerWin().mainWindow, SW_MINIMIZE); }

void WindowsShell::RestoreMainWindow() {
    ShowWindow(ViewerWin().mainWindow, SW_SHOWNORMAL);
    SaveWindowPlacement();
}

// Only marks the whole client area for a later WM_PAINT; FALSE leaves the background unerased.
void WindowsShell::InvalidateMainWindow() { InvalidateRect(ViewerWin().mainWindow, nullptr, FALSE); }

// The :: picks the free function that returns the window's record, not the member above that
// returns a handle.
int32_t WindowsShell::MenuBarMode() { return ::MainWindow().menuBarMode; }

// sceneSavable must be exactly 1; another nonzero value does not allow saving.
bool WindowsShell::SavingAllowed() { return ViewerApp().sceneSavable == 1 && ViewerApp().readOnly == 0; }

void WindowsShell::LinkCommand(int32_t id, intptr_t param) { RunLinkCommand(id, param); }

void WindowsShell::CreateViewChrome() {
    CreatePanelTabs();
    CreateStartMenuBar();
}

void WindowsShell::RepaintToolbarButtons() { ::RepaintToolbarButtons(); }

void WindowsShell::UpdateToolbarLayout(uint32_t request, bool save) { ::UpdateToolbarLayout(request, save); }

void WindowsShell::OpenPalette(int32_t command, WindowHandle window, intptr_t button) {
    ::OpenPalette(command, Handle(window), reinterpret_cast<const ToolButton*>(button));
}

void WindowsShell::OpenContextPalette(WindowHandle window) { ::OpenContextPalette(Handle(window)); }

void WindowsShell::CreateCornerPalette(int32_t command, int32_t imageColumn) {
    ::CreateCornerPalette(command, imageColumn);
}

bool WindowsShell::HasCornerPalette() { return CornerPalette() != nullptr; }

void WindowsShell::PlaceCornerPalette(int32_t drawWidth) { ::PlaceCornerPalette(drawWidth); }

void WindowsShell::DestroyCornerPalette() { ::DestroyCornerPalette(); }

void WindowsShell::ToggleMenuPosition() { ::ToggleMenuPosition(); }

void WindowsShell::ShowMenuBar() { ::ShowMenuBar(); }
