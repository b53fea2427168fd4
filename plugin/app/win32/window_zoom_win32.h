// The main window maximised and restored by the viewer itself, and its
// iconized state undone.
#pragma once

#include <windows.h>

// Places the main window over the work area, remembering its place.
void MaximiseMainWindow();
// Undoes iconized and maximised states: the window is back at the place
// it had before.
void RestoreMainWindow();
bool IsMainWindowMaximised();
// The place a maximised window returns to when restored.
RECT NormalMainWindowRect();
