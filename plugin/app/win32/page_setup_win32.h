// The page-setup dialog: the print zoom and model scale, the live preview
// of the page (a wireframe) that the user drags to place the picture, and
// the buttons that lead to the printer set-up and to printing.
#pragma once

#include <windows.h>
#include <cstdint>

class PrintSetup;

constexpr char PrintPreviewWindowClass[] = "HastrelViewerPrintWindowClass";

// The dialog's answer: IDOK, IDC_PRINTER (choose the printer, then come
// back), IDC_PRINT (print); 0 when the preview's class cannot be registered.
int32_t ShowPageSetupDialog(PrintSetup& setup);
INT_PTR CALLBACK PageSetupDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK PrintPreviewWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
