// The annotation options dialog (author and colour of new annotations) and
// the page foot dialog (a document's page foot text), modal and owned by
// the window that has the focus.
#pragma once

#include <windows.h>

INT_PTR ShowAnnotationOptionsDialog();
// text: the address of the document's heap text pointer.
INT_PTR ShowPageFootDialog(char** text);
INT_PTR CALLBACK AnnotationOptionsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK PageFootDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
