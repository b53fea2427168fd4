// Load and unload entry of Gorlan.dll: nothing to set up, always succeeds.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID)
{
    return TRUE;
}
