// Thin wrappers of the platform for the viewer: client size, point in a
// rectangle, the refusal beep, the colour dialog, the web browser, and the
// loader of the module's string table.
#pragma once

#include <windows.h>
#include <cstdint>

void GetClientSize(HWND window, int* width, int* height);
bool PointInRect(const RECT& rect, int x, int y);
// The viewer's refusal sound.
void ErrorBeep();
// The colour dialog, owned by the draw window, starting from *colour with
// its custom part open and the viewer's 16 custom colours (kept for the
// life of the module). On OK the choice is stored and the answer is true.
bool ChooseColour(COLORREF* colour);
// Opens a web address or an HTML file with the open command registered for
// ".htm", the window maximised. A missing association or a failed start
// does nothing.
void OpenInBrowser(const char* target);

// LoadStringA of the module that holds this code (the plug-in, not the
// host program): the loader behind LoadResString.
int LoadModuleString(uint32_t id, char* buffer, int size);
// Installs LoadModuleString as the string table's loader.
void InstallStringTableLoader();
