/*
 * Runs the platform's open and save dialogs through a hook, and three modal dialogs from the
 * resources that ask for passwords or a kind. RunFileDialog splits the caller's path, hands the
 * dialog a context on its own stack and blocks; meanwhile FileDialogHook fills the extra save
 * controls at the start, changes the name's extension when the type changes and reads the controls
 * back at OK. Cancelling leaves the caller's path and buffers as they were. The type chosen last
 * is kept between calls and shared by opening and saving.
 */
#include "file_dialogs_win32.h"

#include <cderr.h>
#include <commdlg.h>
#include <cstring>
#include <dlgs.h>

#include "resource.h"
#include "scene_open.h"
#include "scene_options.h"
#include "string_resources.h"
#include "viewer_shell.h"
#include "viewer_windows_win32.h"

namespace {

// Characters a password edit takes; 19 of them count.
constexpr int PasswordEditLimit = 20;

// What the hook works with during one dialog, reached through the
// dialog's OPENFILENAME (its lCustData).
struct FileDialogContext {
    bool save = false;
    char* openPassword = nullptr;
    char* writePassword = nullptr;
    uint32_t* precision = nullptr;
    const char* filter = nullptr;
};
DWORD filterIndex = 1;  // the type chosen last, offered again

// GetFocus answers null when no window of the calling thread has the keyboard focus; the main
// window then owns the dialog.
HWND Owner() {
    HWND focus = GetFocus();
    return focus ? focus : ViewerWin().mainWindow;
}

void CentreOnScreen(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    int w = r.right - r.left, h = r.bottom - r.top;
    // Half of what the window leaves free goes to each side: 600 pixels wide on a 1920 pixel
    // screen puts the left edge at 660. The metrics are those of the primary screen.
    SetWindowPos(window, nullptr, (GetSystemMetrics(SM_CXSCREEN) - w) / 2, (GetSystemMetrics(SM_CYSCREEN) - h) / 2, 0,
                 0, SWP_NOSIZE | SWP_NOZORDER);
}

// The save dialog's own part (the template below the standard dialog's
// placeholder): the labels' texts, the edits' limits, the precision list;
// the fields whose buffer the caller did not give are hidden.
void FillSaveControls(HWND part, const FileDialogContext& c) {
    const struct {
        int id;
        uint32_t text;
    } labels[] = {{IDC_SAVE_PASSWORD_LABEL, 10400},
                  {IDC_SAVE_OPEN_LABEL, 10401},
                  {IDC_SAVE_WRITE_LABEL, 10402},
                  {IDC_SAVE_PRECISION_LABEL, 10405}};
    for (const auto& label : labels) SetDlgItemTextA(part, label.id, LoadResString(label.text));
    SendDlgItemMessageA(part, SaveOpenPasswordId, EM_LIMITTEXT, PasswordEditLimit, 0);
    SendDlgItemMessageA(part, SaveWritePasswordId, EM_LIMITTEXT, PasswordEditLimit, 0);
    HWND list = GetDlgItem(part, SavePrecisionId);
    // PrecisionItem and PrecisionOfItem count on the items standing in this order: index 0 is 32,
    // 1 is 16, 2 is 12 and 3 is 8.
    for (uint32_t id = 10406; id <= 10409; ++id) SendMessageA(list, CB_ADDSTRING, 0, LPARAM(LoadResString(id)));
    if (c.precision) SendMessageA(list, CB_SETCURSEL, WPARAM(PrecisionItem(*c.precision)), 0);
    // The open password has no row here, because the hook calls this function only when that
    // buffer was given.
    const struct {
        int id;
        bool shown;
    } fields[] = {{IDC_SAVE_WRITE_LABEL, c.writePassword != nullptr},
                  {SaveWritePasswordId, c.writePassword != nullptr},
                  {IDC_SAVE_PRECISION_LABEL, c.precision != nullptr},
                  {SavePrecisionId, c.precision != nullptr}};
    for (const auto& field : fields)
        if (!field.shown) ShowWindow(GetDlgItem(part, field.id), SW_HIDE);
}

// Reads a password edit into its buffer (at most 19 characters) and
// empties the edit.
void TakePassword(HWND dialog, int id, char* buffer) {
    if (!buffer) return;
    HWND edit = GetDlgItem(dialog, id);
    if (!edit) return;
    // The count passed includes the terminator, so at most PasswordSize - 2 characters are copied.
    GetWindowTextA(edit, buffer, PasswordSize - 1);
    SetWindowTextA(edit, "");
}

// Must run while the dialog's controls still exist, which is why the hook calls it at CDN_FILEOK.
// With nothing selected in the list CB_GETCURSEL gives -1, which PrecisionOfItem turns into 32.
void TakeSaveControls(HWND part, const FileDialogContext& c) {
    TakePassword(part, SaveOpenPasswordId, c.openPassword);
    TakePassword(part, SaveWritePasswordId, c.writePassword);
    if (HWND list = GetDlgItem(part, SavePrecisionId); list && c.precision)
        *c.precision = PrecisionOfItem(int32_t(SendMessageA(list, CB_GETCURSEL, 0, 0)));
}

// The pattern of the filter's type (from 1), or null.
const char* PatternOfType(const char* filter, DWORD type) {
    // The filter is a run of null-terminated pairs, description then pattern, closed by an empty
    // string. In "Scene\0*.abc\0All\0*.*\0" type 2 steps over the first pair and gives "*.*"; type
    // 0 or one past the last pair gives null.
    const char* p = filter;
    for (DWORD i = 1; p && *p; ++i) {
        const char* pattern = p + std::strlen(p) + 1;
        if (i == type) return pattern;
        p = pattern + std::strlen(pattern) + 1;
    }
    return nullptr;
}

// A new type puts its extension on the name in the file-name field. The
// field is reached through the dialog's own messages.
void FollowType(HWND dialog, const FileDialogContext& c, DWORD type) {
    const char* pattern = PatternOfType(c.filter, type);
    // The extension runs from the pattern's first dot, so "*.abc" gives ".abc". A pattern without
    // a dot leaves the name alone.
    const char* extension = pattern ? std::strchr(pattern, '.') : nullptr;
    if (!c.save || !extension) return;
    char name[MAX_PATH] = "";
    LRESULT n = SendMessageA(dialog, CDM_GETSPEC, sizeof name, reinterpret_cast<LPARAM>(name));
    // CDM_GETSPEC answers the size it needs with the terminator counted: 1 is an empty field, a
    // negative value an error, and more than the buffer a name that was cut. The field then stays
    // as typed.
    if (n <= 1 || n > LRESULT(sizeof name)) return;
    // Only the part from the last dot is replaced: "plan.v2.abc" with ".xyz" becomes
    // "plan.v2.xyz". The length test below keeps room for the terminator before strcat.
    if (char* dot = std::strrchr(name, '.')) *dot = '\0';
    if (std::strlen(name) + std::strlen(extension) >= sizeof name) return;
    std::strcat(name, extension);
    // The name field: a combo box in the newer dialogs, an edit in the older.
    SendMessageA(dialog, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(name));
    SendMessageA(dialog, CDM_SETCONTROLTEXT, edt1, reinterpret_cast<LPARAM>(name));
}

// The hook's window is a child of the standard dialog: the template's own controls are found in
// hook, the standard ones through its parent. Returning 0 leaves the default handling in force, so
// at CDN_FILEOK the chosen name is accepted.
UINT_PTR CALLBACK FileDialogHook(HWND hook, UINT message, WPARAM, LPARAM lParam) {
    if (message != WM_NOTIFY) return 0;
    const auto* notify = reinterpret_cast<const OFNOTIFYA*>(lParam);
    const auto* context = reinterpret_cast<const FileDialogContext*>(notify->lpOFN->lCustData);
    if (!context) return 0;
    const FileDialogContext& c = *context;
    HWND dialog = GetParent(hook);
    switch (notify->hdr.code) {
    case CDN_INITDONE:
        // The same condition under which RunFileDialog enables the template; without the template
        // these controls do not exist.
        if (c.save && c.openPassword) FillSaveControls(hook, c);
        CentreOnScreen(dialog);
        break;
    case CDN_FILEOK:
        if (c.save && c.openPassword) TakeSaveControls(hook, c);
        break;
    // By the time of this notification the dialog has already stored the new type in nFilterIndex.
    case CDN_TYPECHANGE: FollowType(dialog, c, notify->lpOFN->nFilterIndex); break;
    default: break;
    }
    return 0;
}

// Dialog 142: the edits of the given buffers, the others disabled. The
// buffers are kept in the dialog's user data.
struct PasswordBuffers {
    // A null pointer stands for a password that is not asked for. The record lives on
    // PromptPasswords' stack, which outlasts the modal dialog.
    char* open;
    char* write;
};

INT_PTR CALLBACK PasswordDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        const auto* buffers = reinterpret_cast<const PasswordBuffers*>(lParam);
        const struct {
            int id;
            char* buffer;
        } edits[] = {{IDC_OPEN_PASSWORD, buffers->open}, {IDC_WRITE_PASSWORD, buffers->write}};
        for (const auto& e : edits) {
            HWND edit = GetDlgItem(dialog, e.id);
            if (e.buffer) SendMessageA(edit, EM_LIMITTEXT, PasswordEditLimit, 0);
            else EnableWindow(edit, FALSE);
        }
        return TRUE;
    }
    const auto* buffers = reinterpret_cast<const PasswordBuffers*>(GetWindowLongPtrA(dialog, DWLP_USER));
    // Messages such as WM_SETFONT arrive before WM_INITDIALOG, when the user data is still null.
    if (message != WM_COMMAND || !buffers) return FALSE;
    if (LOWORD(wParam) == IDOK) {
        // A disabled edit has a null buffer, which TakePassword passes over.
        TakePassword(dialog, IDC_OPEN_PASSWORD, buffers->open);
        TakePassword(dialog, IDC_WRITE_PASSWORD, buffers->write);
        EndDialog(dialog, 1);
        return TRUE;
    }
    // Cancel empties the edits but does not touch the caller's buffers.
    if (LOWORD(wParam) == IDCANCEL) {
        SetDlgItemTextA(dialog, IDC_OPEN_PASSWORD, "");
        SetDlgItemTextA(dialog, IDC_WRITE_PASSWORD, "");
        EndDialog(dialog, 2);
        return TRUE;
    }
    return FALSE;
}

// Dialogs 145 and 212: a choice among radio buttons, OK once one is chosen.
struct KindChoice {
    // The radio buttons' ids must run without gaps from firstId to lastId, three at most, because
    // a button's distance from firstId is its index in kinds.
    int firstId, lastId;
    int32_t kinds[3];
};
constexpr KindChoice PackageChoice = {IDC_PACKAGE_BASIC, IDC_PACKAGE_EXTENDED, {100, 101, 0}};
// The first button answers 0 here, so 0 is a real choice and cancelling is told by 2.
constexpr KindChoice SendChoice = {IDC_SEND_SCENE, IDC_SEND_EXTENDED, {0, 100, 101}};

INT_PTR CALLBACK KindDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
        return TRUE;
    }
    const auto* choice = reinterpret_cast<const KindChoice*>(GetWindowLongPtrA(dialog, DWLP_USER));
    if (message != WM_COMMAND || !choice) return FALSE;
    int id = LOWORD(wParam);
    // CheckRadioButton clears the other buttons of the range, so one at most is checked when OK
    // looks for it.
    if (id >= choice->firstId && id <= choice->lastId) {
        CheckRadioButton(dialog, choice->firstId, choice->lastId, id);
        EnableWindow(GetDlgItem(dialog, IDOK), TRUE);
        return TRUE;
    }
    if (id == IDOK) {
        // For the send dialog's second button b - firstId is 1, and kinds[1] ends the dialog with
        // 100.
        for (int b = choice->firstId; b <= choice->lastId; ++b) {
            if (IsDlgButtonChecked(dialog, b) == BST_CHECKED) {
                EndDialog(dialog, choice->kinds[b - choice->firstId]);
                return TRUE;
            }
        }
        // With no button checked the dialog stays open.
        MessageBeep(0);
        return TRUE;
    }
    if (id == IDCANCEL) {
        EndDialog(dialog, 2);
        return TRUE;
    }
    return FALSE;
}

int32_t RunKindDialog(int dialogId, const KindChoice& choice) {
    INT_PTR answer = DialogBoxParamA(ViewerWin().module, MAKEINTRESOURCEA(dialogId), Owner(), KindDialogProc,
                                     reinterpret_cast<LPARAM>(&choice));
    // DialogBoxParamA gives -1 when the dialog cannot be created; callers see that as Cancel.
    return answer < 0 ? 2 : int32_t(answer);
}

}  // namespace

// A precision outside 8, 12 and 16 takes item 0, which PrecisionOfItem reads back as 32.
int32_t PrecisionItem(uint32_t precision) { return precision == 8 ? 3 : precision == 12 ? 2 : precision == 16 ? 1 : 0; }

uint32_t PrecisionOfItem(int32_t item) { return item == 1 ? 16 : item == 2 ? 12 : item == 3 ? 8 : 32; }

// On entry path must hold a terminated string, which may be empty: it supplies the first folder
// and name. It is overwritten only after a confirmed choice, and must then have room for what file
// can hold.
int32_t RunFileDialog(HWND owner, char* path, const char* filter, bool save, char* openPassword, char* writePassword,
                      uint32_t* precision) {
    // The path splits at its last backslash into the folder and the name.
    char folder[MAX_PATH] = "", file[256] = "";
    // "C:\scenes\house.abc" gives the folder "C:\scenes" and the name "house.abc"; without a
    // backslash the whole path is the name and no initial folder is set.
    const char* slash = std::strrchr(path, '\\');
    const char* name = slash ? slash + 1 : path;
    if (slash) {
        size_t n = size_t(slash - path);
        if (n >= sizeof folder) {
            Shell().ShowMessage(StringPathTooLong, true);
            return 0;
        }
        std::memcpy(folder, path, n);
        folder[n] = '\0';
    }
    if (std::strlen(name) >= sizeof file) {
        Shell().ShowMessage(StringPathTooLong, true);
        return 0;
    }
    std::strcpy(file, name);
    // The filter's second string is its first pattern. Further down, skipping its "*." turns
    // "*.abc" into the default extension "abc"; a pattern of two characters or fewer gives none.
    const char* firstPattern = filter + std::strlen(filter) + 1;
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.hInstance = ViewerWin().module;
    ofn.lpstrFilter = filter;
    ofn.nFilterIndex = filterIndex;
    // The buffer goes in with the suggested name and comes back with the full path of the chosen
    // file.
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrInitialDir = slash ? folder : nullptr;
    char title[64];
    std::strncpy(title, LoadResString(save ? 10404 : 10403), sizeof title - 1);
    // strncpy writes no terminator when the text fills its 63 characters.
    title[sizeof title - 1] = '\0';
    ofn.lpstrTitle = title;
    ofn.lpstrDefExt = std::strlen(firstPattern) > 2 ? firstPattern + 2 : nullptr;
    // The hook reaches this record through lCustData; it may live on the stack because the dialog
    // call returns only after the dialog has closed.
    FileDialogContext context = {save, openPassword, writePassword, precision, filter};
    ofn.lCustData = reinterpret_cast<LPARAM>(&context);
    ofn.lpfnHook = FileDialogHook;
    ofn.Flags = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_HIDEREADONLY |
                (save ? OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN : OFN_FILEMUSTEXIST);
    // The save dialog's own part: the dialog lays the standard controls out
    // in the part's placeholder and grows by the rows below it.
    if (save && openPassword) {
        ofn.Flags |= OFN_ENABLETEMPLATE;
        ofn.lpTemplateName = MAKEINTRESOURCEA(IDD_SAVE_OPTIONS);
    }
    BOOL chosen = save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
    if (!chosen) {
        // A name longer than the file buffer is refused, not cut.
        if (CommDlgExtendedError() == FNERR_BUFFERTOOSMALL) Shell().ShowMessage(StringPathTooLong, true);
        return 0;
    }
    std::strcpy(path, file);  // file holds at most 255 characters; path 260
    filterIndex = ofn.nFilterIndex;
    return int32_t(ofn.nFilterIndex);
}

int32_t PromptPasswords(char* openPassword, char* writePassword) {
    PasswordBuffers buffers = {openPassword, writePassword};
    INT_PTR answer = DialogBoxParamA(ViewerWin().module, MAKEINTRESOURCEA(IDD_PASSWORD), Owner(), PasswordDialogProc,
                                     reinterpret_cast<LPARAM>(&buffers));
    // A dialog that could not be created answers -1, which becomes 0 here.
    return answer == 1 || answer == 2 ? int32_t(answer) : 0;
}

int32_t PackageDialog() { return RunKindDialog(IDD_PACKAGE, PackageChoice); }

int32_t SendDialog() { return RunKindDialog(IDD_SEND, SendChoice); }
