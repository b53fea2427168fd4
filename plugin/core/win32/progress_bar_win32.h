// The progress bar painted into the viewer's main window.
#pragma once

#include <windows.h>

// The window the progress bar is painted into from now on (null: none).
// The main window sets itself when created and clears itself when gone.
void SetProgressWindow(HWND window);
