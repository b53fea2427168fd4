/*
 * Carries out on Windows what the viewer's common code asks of its shell, largely by passing each
 * call on to the Win32 helper that does the work. The viewer thread installs the one instance
 * before it makes its windows and removes it after its message loop. The methods find the windows
 * through ViewerWin(), whose handles are null before the windows exist and after they are gone.
 * Where a method shares its name with a free function, the leading :: is essential, since without
 * it the method would call itself or fail to compile.
 */
#include "windows_shell_win32.h"

#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <shellapi.h>
#include <string>

#include "about_window_win32.h"
#include "annotation.h"
#include "clipboard_win32.h"
#include "comment_window_win32.h"
#include "draw_window_win32.h"
#include "file_commands.h"
#include "file_dialogs_win32.h"
#include "file_paths.h"
#include "full_screen_win32.h"
#include "heap_text.h"
#include "mail_win32.h"
#include "main_window_win32.h"
#include "menu_bar_win32.h"
#include "panel_editor_win32.h"
#include "panel_editors.h"
#include "panel_paint_win32.h"
#include "panel_selection.h"
#include "panel_trees.h"
#include "plugin_toolbar_win32.h"
#include "string_resources.h"
#include "tooltip_win32.h"
#include "view_document.h"
#include "view_input.h"
#include "view_overlay_win32.h"
#include "viewer_app_state.h"
#include "viewer_link_win32.h"
#include "viewer_state.h"
#include "viewer_windows_win32.h"
#include "window_zoom_win32.h"

namespace {
constexpr char ProductName[] = "QEB|JOV";
HWND Handle(WindowHandle w) { return reinterpret_cast<HWND>(w); }
}  // namespace

// A local static is built on the first call, so a viewer started again in the same process gets
// the same object.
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

// A null window stands for the draw window. SendMessageA returns after the command has been
// handled, so param may point to something local to the caller. With no window at all the base
// class takes the command.
void WindowsShell::SendCommand(WindowHandle window, int32_t id, intptr_t param) {
    HWND target = window ? Handle(window) : ViewerWin().drawWindow;
    if (target) SendMessageA(target, WM_COMMAND, WPARAM(id), LPARAM(param));
    else ViewerShell::SendCommand(window, id, param);
}

// Returns before the command is handled, so whatever param points to must outlive this call.
// Without a window the command is dropped.
void WindowsShell::PostCommand(WindowHandle window, int32_t id, intptr_t param) {
    HWND target = window ? Handle(window) : ViewerWin().drawWindow;
    if (target) PostMessageA(target, WM_COMMAND, WPARAM(id), LPARAM(param));
}

// Releases the capture only when this window holds it, so that one taken meanwhile by another
// control stays there.
void WindowsShell::ReleaseCapture(WindowHandle window) {
    if (GetCapture() == Handle(window)) ::ReleaseCapture();
}

// Setting an id that is already running restarts that timer with the new interval. With no
// callback given, the ticks reach the draw window as WM_TIMER.
void WindowsShell::SetViewTimer(uint32_t id, uint32_t ms) {
    if (ViewerWin().drawWindow) SetTimer(ViewerWin().drawWindow, id, ms, nullptr);
}

void WindowsShell::KillViewTimer(uint32_t id) {
    if (ViewerWin().drawWindow) KillTimer(ViewerWin().drawWindow, id);
}

// The answer is IDYES, IDNO or IDCANCEL; Escape and the close button count as IDCANCEL.
int32_t WindowsShell::AskQuestion(uint32_t stringId) {
    return MessageBoxA(ViewerWin().mainWindow, LoadResString(stringId), ProductName, MB_YESNOCANCEL | MB_ICONQUESTION);
}

void WindowsShell::CursorInView(int32_t* x, int32_t* y) {
    POINT p = {0, 0};
    GetCursorPos(&p);
    // Outside the view the result is negative or beyond its size: with the view's corner at 100,
    // 80 on the screen, a cursor at 90, 100 gives -10, 20. Without a draw window the screen
    // position is returned as it is.
    if (ViewerWin().drawWindow) ScreenToClient(ViewerWin().drawWindow, &p);
    *x = p.x;
    *y = p.y;
}

// DestroyWindow sends no WM_CLOSE, so what the window does on closing by the user is not asked for
// here. It works only on the thread that created the window, the viewer's.
void WindowsShell::CloseMainWindow() {
    if (ViewerWin().mainWindow) DestroyWindow(ViewerWin().mainWindow);
}

void WindowsShell::MaximiseMainWindow() {
    ::MaximiseMainWindow();
    // Saved after the move, so that the stored placement is the new one.
    SaveWindowPlacement();
}

void WindowsShell::IconizeMainWindow() { ShowWindow(ViewerWin().mainWindow, SW_MINIMIZE); }

void WindowsShell::RestoreMainWindow() {
    ::RestoreMainWindow();
    SaveWindowPlacement();
}

void WindowsShell::InvalidateMainWindow() { InvalidateRect(ViewerWin().mainWindow, nullptr, FALSE); }

int32_t WindowsShell::MenuBarMode() { return ::MenuBarMode(); }

// Both flags must agree; AdoptDrawingScene sets sceneSavable for a drawing that comes from the
// host.
bool WindowsShell::SavingAllowed() { return ViewerApp().sceneSavable == 1 && ViewerApp().readOnly == 0; }

void WindowsShell::LinkCommand(int32_t id, intptr_t param) { RunLinkCommand(id, param); }

// The help page and the web site are the viewer's own: the page beside
// the plug-in module and the address of the string table. The shell opens
// them with the application the user chose for them. The shell's answer
// is above 32 when it started one.
bool WindowsShell::OpenPageInShell(const char* target) {
    HINSTANCE started = ShellExecuteA(ViewerWin().mainWindow, "open", target, nullptr, nullptr, SW_SHOWMAXIMIZED);
    return reinterpret_cast<INT_PTR>(started) > 32;
}

// Missing means that no path could be formed or no file is there; NotOpened means that the page
// exists but the opener did not start anything for it.
HelpPageOpening WindowsShell::OpenHelp() {
    char module[MAX_PATH] = "", page[MAX_PATH];
    DWORD n = GetModuleFileNameA(ViewerWin().module, module, sizeof module);
    // A length equal to the buffer size means that the path was cut, so at most 259 characters
    // pass with MAX_PATH at 260.
    if (n == 0 || n >= sizeof module || !HelpPagePath(page, sizeof page, module)) return HelpPageOpening::Missing;
    DWORD attributes = GetFileAttributesA(page);
    // A folder with the page's name counts as missing too.
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return HelpPageOpening::Missing;
    return pageOpener(page) ? HelpPageOpening::Opened : HelpPageOpening::NotOpened;
}

void WindowsShell::OpenWebSite() {
    char site[256];
    // An address over 255 characters is cut to fit, and an empty one opens nothing.
    std::snprintf(site, sizeof site, "%s", LoadResString(12300));
    if (site[0]) pageOpener(site);
}

// Gives 0 by 0 without a draw window, so a caller that divides by the size has to check it.
void WindowsShell::ViewSize(int32_t* width, int32_t* height) {
    RECT client = {0, 0, 0, 0};
    if (ViewerWin().drawWindow) GetClientRect(ViewerWin().drawWindow, &client);
    *width = client.right;
    *height = client.bottom;
}

void WindowsShell::SaveAs() { SaveSceneAs(); }
void WindowsShell::Package() { PackageScene(); }
void WindowsShell::SendByMail() { SendSceneByMail(); }

void WindowsShell::CopyToClipboard() {
    // The copy is announced only when the clipboard took it.
    if (CopyViewToClipboard()) ShowMessage(11900, false);
    else Beep();
}

void WindowsShell::About() { ShowAboutWindow(); }

int32_t WindowsShell::RunFileDialog(char* path, const char* filter, bool save, char* openPassword, char* writePassword,
                                    uint32_t* precision) {
    return ::RunFileDialog(ViewerWin().mainWindow, path, filter, save, openPassword, writePassword, precision);
}

int32_t WindowsShell::PromptPasswords(char* openPassword, char* writePassword) {
    return ::PromptPasswords(openPassword, writePassword);
}

int32_t WindowsShell::PackageDialog() { return ::PackageDialog(); }
int32_t WindowsShell::SendDialog() { return ::SendDialog(); }
bool WindowsShell::TemporaryFolder(char* path, uint32_t size) { return TemporaryFolderPath(path, size); }

// The free function mails the given file under the given name; the method SendByMail above takes
// no file and sends the scene.
bool WindowsShell::MailFile(const char* path, const char* name) {
    return ::SendByMail(ViewerWin().mainWindow, path, name);
}

void WindowsShell::ShowMessage(uint32_t stringId, bool error) { ShowMessageWithReason(stringId, nullptr, error); }

void WindowsShell::ShowMessageWithReason(uint32_t stringId, const char* reason, bool error) {
    std::string text = LoadResString(stringId);
    // The reason follows after an empty line; null or an empty reason leaves the message alone.
    if (reason && *reason) text = text + "\n\n" + reason;
    // The window with the focus owns the box, so a message raised from a dialog appears over that
    // dialog. GetFocus is null when no window of this thread has the focus, and the main window
    // then takes its place.
    HWND owner = GetFocus();
    MessageBoxA(owner ? owner : ViewerWin().mainWindow, text.c_str(), ProductName,
                error ? MB_ICONERROR : MB_ICONINFORMATION);
}

void WindowsShell::CreateViewChrome() {
    CreatePanelTabs();
    CreateStartMenuBar();
}

void WindowsShell::RepaintToolbarButtons() { ::RepaintToolbarButtons(); }

void WindowsShell::UpdateToolbarLayout(uint32_t request, bool save) { ::UpdateToolbarLayout(request, save); }

// The shell's interface carries the button as a plain integer; it must be the address of a
// ToolButton, or 0, because it is cast back here unchecked.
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

bool WindowsShell::IsFullScreen() { return IsMainWindowFullScreen(); }
void WindowsShell::EnterFullScreen() { EnterMainWindowFullScreen(); }
void WindowsShell::LeaveFullScreen() { LeaveMainWindowFullScreen(); }

void WindowsShell::ToggleMenuPosition() { ::ToggleMenuPosition(); }

void WindowsShell::ShowMenuBar() { ::ShowMenuBar(); }

void WindowsShell::RefreshCursor() { HandleViewerKey(0, true); }

void WindowsShell::CaptureMouse(WindowHandle window) { SetCapture(Handle(window)); }

// GetCapture is null when no window of this thread has the capture. Without the first test a null
// window would equal that and seem to hold it.
bool WindowsShell::HasCapture(WindowHandle window) { return window && GetCapture() == Handle(window); }

// The sign bit of GetKeyState means that the key is down, which makes the value negative; the low
// bit is only the toggle state. The state is that of the last message this thread took, so it fits
// the event being handled rather than the present moment.
void WindowsShell::ModifierKeys(bool* shift, bool* ctrl, bool* alt) {
    *shift = GetKeyState(VK_SHIFT) < 0;
    *ctrl = GetKeyState(VK_CONTROL) < 0;
    *alt = GetKeyState(VK_MENU) < 0;
}

void WindowsShell::SetViewCursor(int32_t cursor) { SetViewCursorById(cursor); }

void WindowsShell::NudgeCursor() {
    POINT p;
    if (GetCursorPos(&p)) SetCursorPos(p.x, p.y);
}

// DrawFocusRect draws by XOR, so a second call with the same corners removes the frame. The caller
// must repeat the old corners before drawing new ones, or traces stay on the view.
void WindowsShell::DrawRubberBand(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    HWND view = ViewerWin().drawWindow;
    if (!view) return;
    // A drag may go up or left, so the corners are put in order: from 50, 60 to 20, 10 becomes 20,
    // 10, 50, 60.
    RECT r = {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    HDC dc = GetDC(view);
    DrawFocusRect(dc, &r);
    ReleaseDC(view, dc);
}

void WindowsShell::TrackViewMenu(int32_t menuId, int32_t x, int32_t y) {
    HWND view = ViewerWin().drawWindow;
    HMENU menu = LoadMenuA(ViewerWin().module, MAKEINTRESOURCEA(menuId));
    if (!view || !menu) return;
    POINT p = {x, y};
    // The position comes in the view's coordinates, while TrackPopupMenu takes the screen's.
    ClientToScreen(view, &p);
    // The popup is the first submenu of the loaded menu. The chosen entry arrives at the draw
    // window as WM_COMMAND, so nothing is returned here.
    if (HMENU popup = GetSubMenu(menu, 0))
        TrackPopupMenu(popup, TPM_CENTERALIGN | TPM_RIGHTBUTTON, p.x, p.y, 0, view, nullptr);
    DestroyMenu(menu);
}

bool WindowsShell::EditAnnotationText(Annotation& annotation) {
    // Only a result of 1 counts as an edit; other values are reported as false.
    return annotation.EditText(Viewer().CurrentDocument) == 1;
}

bool WindowsShell::HasOverlay() { return HasToolOverlay(); }

void WindowsShell::PaintOverlay(HDC__* dc, int32_t width, int32_t height) { PaintToolOverlay(dc, width, height); }

// The tabs over the panel's strip first, then the open page.
bool WindowsShell::PanelMouse(int32_t event, int32_t x, int32_t y, uint32_t keys) {
    // True means that the tabs took the event. After the page has been given the event the answer
    // is still false, so the caller cannot tell from it whether the page used it.
    if (OverlayButtonsMouse(event)) return true;
    PanelPageMouse(event, x, y, keys);
    return false;
}

// A new scene: the note showed the previous document's text, which its
// owner may free, so it is closed with the old trees.
void WindowsShell::RebuildPanelTrees() {
    CloseCommentWindow();
    BuildPanelTrees(Viewer().CurrentDocument);
}

void WindowsShell::ClearStaleSlideSelection() { ClearStalePanelSlide(); }

int32_t WindowsShell::SelectedSlide() { return PanelSelectedSlide(); }

int32_t WindowsShell::SelectedAnimation() { return PanelSelectedAnimation(); }

bool WindowsShell::SelectedAnnotation(int32_t* slide, int32_t* annotation) {
    return PanelSelectedAnnotation(slide, annotation);
}

void WindowsShell::SelectAnnotation(int32_t slide, int32_t annotation) { SelectPanelAnnotation(slide, annotation); }

void WindowsShell::StartTooltip(const char* text, uint32_t delayMs, uint32_t limitMs) {
    ::StartTooltip(text, delayMs, limitMs);
}

void WindowsShell::CancelTooltip() { ::CancelTooltip(); }

void WindowsShell::SlidesChanged(int32_t selected) { PanelSlidesChanged(selected); }

void WindowsShell::AnimationsChanged(int32_t selected) { PanelAnimationsChanged(selected); }

bool WindowsShell::SunlightNodeSelected() { return PanelSunlightSelected(); }

void WindowsShell::SelectSunlightNode() { SelectPanelSunlight(); }

// The note shows the text in place: it is closed before the text is
// replaced. A confirmed edit marks the document changed, so that closing it
// offers to save the new text.
void WindowsShell::ShowInformation() {
    ViewDocument* d = Viewer().CurrentDocument;
    if (!d) return;
    CloseCommentWindow();
    // The editor gets the address of the text pointer, so it can put another text in its place. A
    // cancelled edit leaves the modified mark as it was.
    if (EditInformationText(&d->informationText)) d->modified = 1;
}

// The selected node's label edited over its text. The loop runs the
// thread's messages: when the document or the trees changed meanwhile the
// node and the record the caller would write are gone, and nothing changes.
bool WindowsShell::EditSelectedLabel(char* text, int32_t size) {
    PanelNode* root = OpenPanelRoot();
    PanelNode* node = root ? root->selection : nullptr;
    HWND view = ViewerWin().drawWindow;
    if (!node || !view || size <= 0) return false;
    // Made before the editor's loop starts, so that Holds can tell afterwards whether the node is
    // still there. Until that check, node must not be touched again.
    PanelEditScope scope;
    const int32_t* r = node->partRect;
    // The field reaches 2 pixels past the label on the left, top and bottom, and its right edge is
    // fixed at 168: a partRect of 40, 100, 90, 114 gives 38, 98, 168, 116.
    RECT rect = {r[0] - 2, r[1] - 2, 168, r[3] + 2};
    // The typing goes to a buffer of its own, with room for the terminator, so a cancelled edit
    // leaves the node and the caller's text alone.
    char typed[LabelTextLimit + 1] = {};
    bool confirmed =
        RunTextEditor(view, rect, rect, node->label ? node->label : "", typed, sizeof typed, AcceptAnyText);
    if (!confirmed || !scope.Holds()) return false;
    // The node owns its label on the heap: the old one is freed, which is fine for null, and a
    // copy takes its place because typed ends with this call.
    std::free(node->label);
    node->label = HeapCopy(typed);
    // The caller's buffer may be shorter than the label: with a size of 8, Staircase is stored as
    // Stairca, while the node keeps the whole text.
    std::snprintf(text, size_t(size), "%s", typed);
    return true;
}

void WindowsShell::ShowComment() {
    // The note is given the address of the document's text pointer, not a copy, so it must be
    // closed before that text or its document goes.
    if (ViewDocument* d = Viewer().CurrentDocument) ShowCommentWindow(&d->informationText);
}

// An opened scene shows its information text in the note.
void WindowsShell::SceneOpened() { ShowComment(); }
