// Printing on Windows: the print command with its options in the print
// dialog, the printer set-up, the printer device context of the chosen
// printer, and the pages: the screen picture as a bitmap, or the view as
// vectors (wireframe or solid faces) placed as the page setup says.
#pragma once

#include <windows.h>
#include <cstdint>

class PrintSetup;

// The print command: the print dialog with the viewer's options, then one
// page per copy. PrintResult: cancelled, printed, the page setup asked for,
// or failed (no printer device context, or the document or a page was
// refused), which is also told in a message box.
int32_t PrintDocument(PrintSetup& setup, int fromPageSetup);
// The pages of a print on a printer device context: the document named
// "QEB|JOV", written to outputFile when one is given. The page-setup camera
// stands in for the view's camera meanwhile. PrintDone or PrintFailed.
int32_t PrintPages(PrintSetup& setup, HDC dc, int32_t copies, const char* outputFile);
// One page of the print types 1 and 2, or the page setup's preview
// (fromPageSetup 1: always a wireframe).
void PrintVectorPage(PrintSetup& setup, HDC dc, int fromPageSetup);
// The print type 0: the last rendered frame stretched onto the page.
void PrintScreenBitmap(PrintSetup& setup, HDC dc);
// A device context of the chosen printer, or of the default printer when
// none was chosen yet; null when there is no printer.
HDC GetPrinterDC(PrintSetup& setup);
// The platform's print set-up dialog on the record's printer.
void RunPrinterSetup(PrintSetup& setup);
// The page header of the current scene for this print setup.
void PrintHeaderText(PrintSetup& setup, char* text, size_t size);
UINT_PTR CALLBACK PrintOptionsHookProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The print setup's printer handles are freed with GlobalFree.
void InstallPrinterHandleRelease();
