// ViewerShell: what the command dispatcher and the command table ask of the
// viewer's windows: the refusal beep, redraws, the cursor, the tool
// buttons, commands sent and posted to a window, view timers, message
// boxes, the control panel's tree, the toolbars and palettes, the main
// window, the menu bar, and the dialogs and outputs of the file, print and
// information commands.
//
// The dispatcher itself is portable and works on the scene document and
// the viewer's state; every effect that needs a window goes through here.
// The viewer's windows install their implementation at start-up; until
// then (and in tests that install none) the base class below stands in:
// it does nothing visible, runs sent commands at once and keeps posted
// ones in a queue.
#pragma once

#include <cstdint>
#include <vector>

struct HWND__;  // the platform's window handle (HWND on Windows)
struct HDC__;   // the platform's device context
struct Annotation;
class ViewDocument;
using WindowHandle = HWND__*;

// The path buffers of the file commands.
constexpr int RunFilePathSize = 260;

// A command posted to a window, waiting in its queue.
struct PostedCommand {
    WindowHandle window;
    int32_t id;
    intptr_t param;
};

// Answers of AskQuestion, as the platform's message box gives them.
enum QuestionAnswer : int32_t { AnswerCancel = 2, AnswerYes = 6, AnswerNo = 7 };

// Mouse events handed to the control panel (ViewerShell::PanelMouse).
enum PanelMouseEvent : int32_t { PanelPress, PanelMove, PanelRelease, PanelRightPress, PanelRightRelease, PanelHover };

class ViewerShell {
public:
    virtual ~ViewerShell() = default;

    virtual void Beep() {}
    // rerender: render the scene again; now: paint before returning;
    // flushFirst: paint the old frame once before the re-render is asked.
    virtual void RequestRedraw(bool rerender, bool now, bool flushFirst) {
        (void)rerender, (void)now, (void)flushFirst;
    }
    virtual void RefreshCursor() {}
    virtual void RepaintToolbarButtons() {}
    // The main window and the draw window.
    virtual WindowHandle DrawWindow() { return nullptr; }
    virtual WindowHandle MainWindow() { return nullptr; }
    // Runs the command on the window before returning (SendMessage).
    virtual void SendCommand(WindowHandle window, int32_t id, intptr_t param);
    // Queues the command for the window (PostMessage).
    virtual void PostCommand(WindowHandle window, int32_t id, intptr_t param) { posted.push_back({window, id, param}); }
    virtual void ReleaseCapture(WindowHandle window) { (void)window; }
    virtual void SetViewTimer(uint32_t id, uint32_t ms) { (void)id, (void)ms; }
    virtual void KillViewTimer(uint32_t id) { (void)id; }
    // A question with Yes, No and Cancel in the viewer's message box.
    virtual int32_t AskQuestion(uint32_t stringId) {
        (void)stringId;
        return AnswerCancel;
    }
    // The draw window's client size.
    virtual void ViewSize(int32_t* width, int32_t* height) { *width = *height = 0; }
    // The cursor in the draw window's client coordinates.
    virtual void CursorInView(int32_t* x, int32_t* y) { *x = *y = 0; }

    // The control panel's tree (its pages are the viewer's PanelPage).
    virtual void ShowPanelPage(int32_t page) { (void)page; }
    // Clears the Presentation page's selection when its slide no longer
    // matches the document.
    virtual void ClearStaleSlideSelection() {}
    virtual int32_t SelectedSlide() { return -1; }
    virtual int32_t SelectedAnimation() { return -1; }
    // The selected annotation and its slide; false when none is selected.
    virtual bool SelectedAnnotation(int32_t* slide, int32_t* annotation) {
        (void)slide, (void)annotation;
        return false;
    }
    // The nodes follow the document's slides or animations after a change,
    // the given one (or none, -1) selected.
    virtual void SlidesChanged(int32_t selected) { (void)selected; }
    virtual void AnimationsChanged(int32_t selected) { (void)selected; }
    // Edits the selected node's label in place; true with the new text.
    virtual bool EditSelectedLabel(char* text, int32_t size) {
        (void)text, (void)size;
        return false;
    }
    virtual bool SunlightNodeSelected() { return false; }
    // The panel's trees built anew for the current scene.
    virtual void RebuildPanelTrees() {}
    virtual void SelectSunlightNode() {}

    // What is drawn over the rendered frame: the active tool's overlay, the
    // control panel, the selected slide's annotations. HasOverlay tells
    // whether there is any; PaintOverlay draws it on a copy of the frame.
    virtual bool HasOverlay() { return false; }
    virtual void PaintOverlay(HDC__* dc, int32_t width, int32_t height) { (void)dc, (void)width, (void)height; }

    // The view's mouse, cursor and keys. The cursor is a resource id, 0
    // the arrow (see ChooseViewCursor).
    virtual void CaptureMouse(WindowHandle window) { (void)window; }
    virtual bool HasCapture(WindowHandle window) {
        (void)window;
        return false;
    }
    virtual void ModifierKeys(bool* shift, bool* ctrl, bool* alt) { *shift = *ctrl = *alt = false; }
    virtual void SetViewCursor(int32_t cursor) { (void)cursor; }
    // Sets the cursor where it is, so that the view gets a new mouse move.
    virtual void NudgeCursor() {}
    // The inverting focus rectangle on the view.
    virtual void DrawRubberBand(int32_t left, int32_t top, int32_t right, int32_t bottom) {
        (void)left, (void)top, (void)right, (void)bottom;
    }
    // The first sub-menu of a menu resource, tracked at a client point.
    virtual void TrackViewMenu(int32_t menuId, int32_t x, int32_t y) { (void)menuId, (void)x, (void)y; }
    // The open panel page and its strip's buttons take a mouse event
    // (PanelMouseEvent); true when a strip button took a press or changed
    // its hover.
    virtual bool PanelMouse(int32_t event, int32_t x, int32_t y, uint32_t keys) {
        (void)event, (void)x, (void)y, (void)keys;
        return false;
    }
    // A tooltip below the cursor once it rested delayMs there, gone after
    // limitMs or when it moves; CancelTooltip removes it at once.
    virtual void StartTooltip(const char* text, uint32_t delayMs, uint32_t limitMs) {
        (void)text, (void)delayMs, (void)limitMs;
    }
    virtual void CancelTooltip() {}
    // The annotation's node becomes the Presentation page's selection.
    virtual void SelectAnnotation(int32_t slide, int32_t annotation) { (void)slide, (void)annotation; }
    // Edits an annotation's text in place; true when it was committed.
    virtual bool EditAnnotationText(Annotation& annotation) {
        (void)annotation;
        return false;
    }

    // Toolbars, palettes, menu bar and main window. CreateViewChrome makes
    // the panel-page buttons and the menu bar at start-up.
    virtual void CreateViewChrome() {}
    // The toolbar state bits shown now, which the group toggles change and
    // the group buttons' checked states answer from.
    virtual uint32_t ToolbarState();
    // Applies a layout request to the state; save: the new state is stored
    // in the settings. The Windows shell then places the buttons.
    virtual void UpdateToolbarLayout(uint32_t request, bool save);
    virtual void OpenPalette(int32_t command, WindowHandle window, intptr_t button) {
        (void)command, (void)window, (void)button;
    }
    virtual void OpenContextPalette(WindowHandle window) { (void)window; }
    // A 30 x 30 palette of one button near the draw window's top right.
    virtual void CreateCornerPalette(int32_t command, int32_t imageColumn) { (void)command, (void)imageColumn; }
    virtual bool HasCornerPalette() { return false; }
    // Keeps the corner palette near the top right of a draw window this wide.
    virtual void PlaceCornerPalette(int32_t drawWidth) { (void)drawWidth; }
    virtual void DestroyCornerPalette() {}
    virtual void CloseMainWindow() {}
    virtual void MaximiseMainWindow() {}
    virtual void IconizeMainWindow() {}
    virtual void RestoreMainWindow() {}
    virtual void InvalidateMainWindow() {}
    virtual int32_t MenuBarMode() { return 1; }  // 1 fixed, 2 auto-hide
    virtual void ToggleMenuPosition() {}
    virtual void ShowMenuBar() {}
    virtual bool IsFullScreen() { return false; }
    virtual void EnterFullScreen() {}
    virtual void LeaveFullScreen() {}
    virtual void UnitChanged() {}

    // Files, output and information.
    virtual bool SavingAllowed() { return true; }
    virtual void SaveAs() {}
    virtual void Package() {}
    virtual void SendByMail() {}
    virtual void CopyToClipboard() {}
    // 2 when the page set-up should follow.
    virtual int32_t Print(intptr_t flag) {
        (void)flag;
        return 0;
    }
    virtual void PrinterSetup() {}
    // 176: choose the printer first; 177: print.
    virtual int32_t PageSetup() { return 0; }
    virtual void ShowInformation() {}
    virtual void ShowComment() {}
    virtual void AnnotationOptions() {}
    virtual void PageFoot() {}
    virtual void About() {}
    // The dialogs and services behind the file commands. RunFileDialog: the
    // save (or open) dialog on path (RunFilePathSize characters, in and out)
    // with the filter list; the password buffers and the precision, when
    // given, get what was typed and chosen. The chosen type (from 1), or 0.
    virtual int32_t RunFileDialog(char* path, const char* filter, bool save, char* openPassword, char* writePassword,
                                  uint32_t* precision) {
        (void)path, (void)filter, (void)save, (void)openPassword, (void)writePassword, (void)precision;
        return 0;
    }
    // The password prompt of an opened scene: 1 OK, 2 Cancel, 0 not shown.
    virtual int32_t PromptPasswords(char* openPassword, char* writePassword) {
        (void)openPassword, (void)writePassword;
        return 0;
    }
    // The package kind (100, 101) or 2 for Cancel; the send kind (0, 100,
    // 101) or 2.
    virtual int32_t PackageDialog() { return 2; }
    virtual int32_t SendDialog() { return 2; }
    // The temporary folder, ending with a separator; false when there is
    // none or it does not fit size characters.
    virtual bool TemporaryFolder(char* path, uint32_t size) {
        (void)path, (void)size;
        return false;
    }
    // Hands the file to the mail client as an attachment of that name; false
    // when no mail could be handed over.
    virtual bool MailFile(const char* path, const char* name) {
        (void)path, (void)name;
        return false;
    }
    // The viewer's message box with a string of the table.
    virtual void ShowMessage(uint32_t stringId, bool error) { (void)stringId, (void)error; }
    // The windows follow a scene just opened (comment window, panel).
    virtual void SceneOpened() {}
    virtual void OpenHelp() {}
    virtual void OpenWebSite() {}
    // The link commands of the host (1300 .. 1306).
    virtual void LinkCommand(int32_t id, intptr_t param) { (void)id, (void)param; }

    std::vector<PostedCommand> posted;
};

// The viewer's shell: the installed one, or the stand-in base.
ViewerShell& Shell();
// Installs a shell (null puts the stand-in back); the caller keeps it alive.
void SetShell(ViewerShell* shell);
// Shorthands of what every part of the application asks: a redraw of the
// installed shell (RequestRedraw), and the current scene document.
void Redraw(bool rerender, bool now, bool flushFirst);
ViewDocument* CurrentDocument();
// Runs the queued posted commands, oldest first, including those they post.
void RunPostedCommands(ViewerShell& shell);
