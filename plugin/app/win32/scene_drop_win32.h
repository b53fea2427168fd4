// A file dropped on the view or the main window: the first file of the
// drop is opened as a scene (or imported), the others are ignored.
#pragma once

#include <windows.h>
#include <shellapi.h>

// The longest dropped path taken, terminator included.
constexpr UINT DroppedPathSize = 1024;

void OnDropFiles(HDROP drop);
