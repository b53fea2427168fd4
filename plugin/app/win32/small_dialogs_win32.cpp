/*
 * Runs two small modal dialogs that change their data only on OK. The annotation dialog reads its
 * start values from ViewerApp() and hands the author and colour index to CommitAnnotationOptions.
 * The page foot dialog reaches the document's text through PageFootText, which must be set before
 * the dialog opens. Both procedures commit first and then let EndOnButton close the dialog.
 */
#include "small_dialogs_win32.h"

#include <vector>

#include "annotation_options.h"
#include "resource.h"
#include "viewer_app_state.h"
#include "viewer_windows_win32.h"

namespace {
char** PageFootText = nullptr;  // the text the page foot dialog edits

// A swatch placeholder's rectangle in the dialog's client coordinates.
RECT SwatchRect(HWND dialog, int i) {
    // The placeholder is hidden, but a hidden window keeps its rectangle, so the resource still
    // decides where the swatch is painted.
    RECT r;
    GetWindowRect(GetDlgItem(dialog, IDC_SWATCH_FIRST + i), &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}
// OK and Cancel end the dialog with their id; TRUE when one did.
INT_PTR EndOnButton(HWND dialog, WPARAM wParam) {
    int id = LOWORD(wParam);
    if (id != IDOK && id != IDCANCEL) return FALSE;
    EndDialog(dialog, id);
    return TRUE;
}
}  // namespace

INT_PTR CALLBACK AnnotationOptionsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: {
        SetDlgItemTextA(dialog, IDC_AUTHOR, ViewerApp().annotationAuthor);
        // Hidden so that the placeholders do not cover the colours WM_PAINT fills in at their
        // places.
        for (int i = 0; i < AnnotationColourCount; ++i) ShowWindow(GetDlgItem(dialog, IDC_SWATCH_FIRST + i), SW_HIDE);
        int32_t checked = AnnotationColourIndex(ViewerApp().annotationColour);
        // A colour outside the table gives a negative index, and no radio button is checked.
        if (checked >= 0) CheckDlgButton(dialog, IDC_COLOUR_FIRST + checked, BST_CHECKED);
        return TRUE;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(dialog, &ps);
        for (int i = 0; i < AnnotationColourCount; ++i) {
            RECT r = SwatchRect(dialog, i);
            HBRUSH brush = CreateSolidBrush(AnnotationColours[i]);
            FillRect(dc, &r, brush);
            DeleteObject(brush);
        }
        EndPaint(dialog, &ps);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            char author[AuthorMaxLength + 2] = "";
            GetDlgItemTextA(dialog, IDC_AUTHOR, author, sizeof author);
            // Stays -1 when no colour is checked, and is passed on like that. The loop stops at
            // the first checked button.
            int32_t checked = -1;
            for (int i = 0; i < AnnotationColourCount && checked < 0; ++i)
                if (IsDlgButtonChecked(dialog, IDC_COLOUR_FIRST + i) == BST_CHECKED) checked = i;
            CommitAnnotationOptions(author, checked);
        }
        return EndOnButton(dialog, wParam);
    default: return FALSE;
    }
}

INT_PTR CALLBACK PageFootDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        // Both the address and the text it points to may be null; the field then starts empty.
        SetDlgItemTextA(dialog, IDC_PAGE_FOOT_TEXT, PageFootText && *PageFootText ? *PageFootText : "");
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    if (LOWORD(wParam) == IDOK) {
        HWND edit = GetDlgItem(dialog, IDC_PAGE_FOOT_TEXT);
        // Sized from the text itself, so its length is not limited here. The extra byte holds the
        // terminator, and an empty field gives an empty string.
        std::vector<char> typed(size_t(GetWindowTextLengthA(edit)) + 1, 0);
        GetWindowTextA(edit, typed.data(), int(typed.size()));
        if (PageFootText) CommitPageFoot(PageFootText, typed.data());
    }
    return EndOnButton(dialog, wParam);
}

INT_PTR ShowAnnotationOptionsDialog() {
    return DialogBoxParamA(ViewerWin().module, MAKEINTRESOURCEA(IDD_ANNOTATION_OPTIONS), GetFocus(),
                           AnnotationOptionsDialogProc, 0);
}

INT_PTR ShowPageFootDialog(char** text) {
    // Set before the call, since WM_INITDIALOG arrives while DialogBoxParamA is still running.
    PageFootText = text;
    return DialogBoxParamA(ViewerWin().module, MAKEINTRESOURCEA(IDD_PAGE_FOOT), GetFocus(), PageFootDialogProc, 0);
}
