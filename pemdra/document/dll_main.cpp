// Load and unload entry of Pemdra.dll: nothing to set up, always succeeds.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
