// A drop of one file as the shell hands it to a window with WM_DROPFILES.
#pragma once

#include <windows.h>
#include <string>

// Moveable global memory holding DROPFILES and the path; the receiver of
// WM_DROPFILES frees it (DragFinish).
HGLOBAL MakeFileDrop(const std::string& path);
