// The viewer shell's printing and small dialog commands on Windows: the
// print command, the printer set-up, the page setup, the annotation
// options and the page foot, each on the current document.
#include "page_setup_win32.h"
#include "print_setup.h"
#include "print_win32.h"
#include "small_dialogs_win32.h"
#include "view_document.h"
#include "viewer_state.h"
#include "windows_shell_win32.h"

int32_t WindowsShell::Print(intptr_t flag) {
    ViewDocument* d = Viewer().CurrentDocument;
    if (!d) return 0;
    InstallPrinterHandleRelease();
    return PrintDocument(*d->printSetup, int(flag));
}

void WindowsShell::PrinterSetup() {
    ViewDocument* d = Viewer().CurrentDocument;
    if (!d) return;
    InstallPrinterHandleRelease();
    RunPrinterSetup(*d->printSetup);
}

int32_t WindowsShell::PageSetup() {
    ViewDocument* d = Viewer().CurrentDocument;
    if (!d) return 0;
    InstallPrinterHandleRelease();
    return ShowPageSetupDialog(*d->printSetup);
}

void WindowsShell::AnnotationOptions() { ShowAnnotationOptionsDialog(); }

void WindowsShell::PageFoot() {
    ViewDocument* d = Viewer().CurrentDocument;
    if (d) ShowPageFootDialog(&d->headerText);
}
