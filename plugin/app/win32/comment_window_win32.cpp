/*
 * Edits one text through a modal dialog and shows it on a child window of the draw window. Both
 * work on the address of the owner's text pointer, not on the characters: the dialog frees and
 * replaces the text through it, and the note reads it afresh at each paint. No note handle is
 * stored: Note looks the window up by class among the draw window's children, which lets
 * ShowCommentWindow act as a toggle.
 */
#include "comment_window_win32.h"

#include <cstdlib>
#include <cstring>

#include "checked_alloc.h"
#include "viewer_windows_win32.h"

namespace {

// The "Information" dialog and its edit, in the module's resources.
constexpr int InformationDialogId = 180, InformationEditId = 181;
constexpr char NoteClass[] = "HastrelViewerCommentWindowClass";
constexpr COLORREF NoteColour = RGB(255, 255, 150);
constexpr int NoteWidth = 287, NoteHeight = 155;

// The open note, reached from the draw window it lies on.
HWND Note() {
    HWND view = ViewerWin().drawWindow;
    return view ? FindWindowExA(view, nullptr, NoteClass, nullptr) : nullptr;
}

INT_PTR CALLBACK InformationDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        // Kept with the dialog because the IDOK case comes in a later call, whose lParam no longer
        // carries the address.
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        char** text = reinterpret_cast<char**>(lParam);
        SetDlgItemTextA(dialog, InformationEditId, *text ? *text : "");
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            char** text = reinterpret_cast<char**>(GetWindowLongPtrA(dialog, DWLP_USER));
            // The old text is freed and its pointer cleared before the edit is read, so an empty
            // edit leaves null, not an empty string. Cancel leaves the text as it was.
            std::free(*text);
            *text = nullptr;
            HWND edit = GetDlgItem(dialog, InformationEditId);
            int length = GetWindowTextLengthA(edit);
            if (length > 0) {
                *text = static_cast<char*>(CheckedMalloc(size_t(length) + 1));
                // The count includes the terminator: a text of 5 characters takes 6 bytes.
                GetWindowTextA(edit, *text, length + 1);
            }
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}

void PaintNote(HWND window, HDC dc) {
    RECT r;
    GetClientRect(window, &r);
    HBRUSH brush = CreateSolidBrush(NoteColour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    InflateRect(&r, -10, -10);
    char** text = reinterpret_cast<char**>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (text && *text) {
        int oldMode = SetBkMode(dc, TRANSPARENT);
        HGDIOBJ oldFont = SelectObject(
            dc, ViewerWin().plainCaptionFont ? ViewerWin().plainCaptionFont : GetStockObject(DEFAULT_GUI_FONT));
        // DT_EDITCONTROL leaves out a last line that would be only partly visible.
        DrawTextA(dc, *text, -1, &r, DT_WORDBREAK | DT_EDITCONTROL);
        SelectObject(dc, oldFont);
        SetBkMode(dc, oldMode);
    }
}

LRESULT CALLBACK CommentWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        PaintNote(window, dc);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_PRINTCLIENT: PaintNote(window, reinterpret_cast<HDC>(wParam)); return 0;
    // DefWindowProcA would first offer this message to the parent, the draw window, which sets a
    // cursor of its own.
    case WM_SETCURSOR: SetCursor(LoadCursorA(nullptr, IDC_ARROW)); return TRUE;
    // This destroys the window while its own procedure is running, so nothing may use the handle
    // after the call.
    case WM_LBUTTONDOWN: CloseCommentWindow(); return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

bool RegisterNoteClass() {
    static bool registered = false;
    if (registered) return true;
    WNDCLASSA c = {};
    c.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    c.lpfnWndProc = CommentWindowProc;
    c.hInstance = ViewerWin().module;
    c.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    c.lpszClassName = NoteClass;
    // The flag is set only on success, so a failed registration is tried again by the next call.
    registered = RegisterClassA(&c) != 0;
    return registered;
}

}  // namespace

bool EditInformationText(char** text) {
    HWND owner = GetFocus();
    // A dialog that cannot be created gives -1, which counts as not confirmed, like Cancel.
    return DialogBoxParamA(ViewerWin().module, MAKEINTRESOURCEA(InformationDialogId), owner, InformationDialogProc,
                           reinterpret_cast<LPARAM>(text)) == IDOK;
}

void ShowCommentWindow(char** text) {
    if (!text || !*text) return;
    if (Note()) {
        CloseCommentWindow();
        return;
    }
    HWND view = ViewerWin().drawWindow;
    if (!view || !RegisterNoteClass()) return;
    RECT client;
    GetClientRect(view, &client);
    // 297 is the width of 287 and a margin of 10: in a client area 1000 wide the note spans x 703
    // to 990. It is created hidden so that its text address is in place before the first paint.
    HWND note = CreateWindowExA(0, NoteClass, "", WS_CHILD | WS_BORDER, client.right - 297, 10, NoteWidth, NoteHeight,
                                view, nullptr, ViewerWin().module, nullptr);
    if (!note) return;
    SetWindowLongPtrA(note, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(text));
    ShowWindow(note, SW_SHOW);
}

void CloseCommentWindow() {
    if (HWND note = Note()) DestroyWindow(note);
}

HWND CommentWindow() { return Note(); }
