// The viewer shell of the Windows viewer: the beep, redraws, commands sent
// and posted as WM_COMMAND, the draw window's timers, the viewer's message
// box, the main window's operations and the host's link commands. The
// toolbars, menu bar, panel, dialogs and outputs join it as they are built.
#pragma once

#include "viewer_shell.h"

// Carries out the calls made through the ViewerShell interface with Win32 calls and with free
// functions of the viewer's windows. The object declares one field of its own, pageOpener; the
// draw and main windows are looked up in shared state at each call, so the methods follow these
// windows as they come and go. Handles cross the interface as WindowHandle and are cast back to
// HWND inside. A missing draw window is a normal state: timer requests and posted commands then do
// nothing, while a sent command falls back to the base class.
class WindowsShell : public ViewerShell {
public:
    void Beep() override;
    void RequestRedraw(bool rerender, bool now, bool flushFirst) override;
    WindowHandle DrawWindow() override;
    WindowHandle MainWindow() override;
    // A null window stands for the draw window. The command has been handled by the time the call
    // returns.
    void SendCommand(WindowHandle window, int32_t id, intptr_t param) override;
    // Returns before the command is handled, so whatever param refers to must still be valid when
    // the message is taken from the queue. A null window stands for the draw window here too.
    void PostCommand(WindowHandle window, int32_t id, intptr_t param) override;
    void ReleaseCapture(WindowHandle window) override;
    void SetViewTimer(uint32_t id, uint32_t ms) override;
    void KillViewTimer(uint32_t id) override;
    // The answer is MessageBoxA's own value, IDYES, IDNO or IDCANCEL, or 0 when the box could not
    // be shown.
    int32_t AskQuestion(uint32_t stringId) override;
    // Pixels from the top left corner of the draw window's client area, so x is negative to the
    // left of it and y above it.
    void CursorInView(int32_t* x, int32_t* y) override;
    void CloseMainWindow() override;
    void MaximiseMainWindow() override;
    void IconizeMainWindow() override;
    void RestoreMainWindow() override;
    void InvalidateMainWindow() override;
    int32_t MenuBarMode() override;
    void CreateViewChrome() override;
    void RepaintToolbarButtons() override;
    void UpdateToolbarLayout(uint32_t request, bool save) override;
    // button is the address of a ToolButton carried as an integer, so it must be a real ToolButton
    // pointer or 0.
    void OpenPalette(int32_t command, WindowHandle window, intptr_t button) override;
    void OpenContextPalette(WindowHandle window) override;
    void CreateCornerPalette(int32_t command, int32_t imageColumn) override;
    bool HasCornerPalette() override;
    void PlaceCornerPalette(int32_t drawWidth) override;
    void DestroyCornerPalette() override;
    bool IsFullScreen() override;
    void EnterFullScreen() override;
    void LeaveFullScreen() override;
    void ToggleMenuPosition() override;
    void ShowMenuBar() override;
    bool PanelMouse(int32_t event, int32_t x, int32_t y, uint32_t keys) override;
    void RebuildPanelTrees() override;
    void ClearStaleSlideSelection() override;
    int32_t SelectedSlide() override;
    int32_t SelectedAnimation() override;
    bool SelectedAnnotation(int32_t* slide, int32_t* annotation) override;
    void SelectAnnotation(int32_t slide, int32_t annotation) override;
    void StartTooltip(const char* text, uint32_t delayMs, uint32_t limitMs) override;
    void CancelTooltip() override;
    void SlidesChanged(int32_t selected) override;
    void AnimationsChanged(int32_t selected) override;
    bool SunlightNodeSelected() override;
    void SelectSunlightNode() override;
    void ShowInformation() override;
    bool EditSelectedLabel(char* text, int32_t size) override;
    void ShowComment() override;
    void SceneOpened() override;
    bool SavingAllowed() override;
    void ViewSize(int32_t* width, int32_t* height) override;
    void SaveAs() override;
    void Package() override;
    void SendByMail() override;
    void CopyToClipboard() override;
    void About() override;
    int32_t RunFileDialog(char* path, const char* filter, bool save, char* openPassword, char* writePassword,
                          uint32_t* precision) override;
    int32_t PromptPasswords(char* openPassword, char* writePassword) override;
    int32_t PackageDialog() override;
    int32_t SendDialog() override;
    bool TemporaryFolder(char* path, uint32_t size) override;
    bool MailFile(const char* path, const char* name) override;
    void ShowMessage(uint32_t stringId, bool error) override;
    void ShowMessageWithReason(uint32_t stringId, const char* reason, bool error) override;
    void LinkCommand(int32_t id, intptr_t param) override;
    HelpPageOpening OpenHelp() override;
    void OpenWebSite() override;
    // Opens a page (a file or a web address) for the user, the platform's
    // shell by default; false when it could not be opened.
    bool (*pageOpener)(const char* target) = OpenPageInShell;
    // Static because pageOpener is a plain function pointer, which cannot hold a member function
    // that needs an object.
    static bool OpenPageInShell(const char* target);
    void RefreshCursor() override;
    void CaptureMouse(WindowHandle window) override;
    bool HasCapture(WindowHandle window) override;
    void ModifierKeys(bool* shift, bool* ctrl, bool* alt) override;
    void SetViewCursor(int32_t cursor) override;
    void NudgeCursor() override;
    void DrawRubberBand(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void TrackViewMenu(int32_t menuId, int32_t x, int32_t y) override;
    bool EditAnnotationText(Annotation& annotation) override;
    bool HasOverlay() override;
    void PaintOverlay(HDC__* dc, int32_t width, int32_t height) override;
    // Printing and the small dialogs (print_commands_win32.cpp).
    int32_t Print(intptr_t flag) override;
    void PrinterSetup() override;
    int32_t PageSetup() override;
    void AnnotationOptions() override;
    void PageFoot() override;
};

// Gives the same object at each call, so a pageOpener set through it holds for later callers too.
WindowsShell& TheWindowsShell();
