// The plug-in module Plexund.arx: the viewer, the capture and the host
// link in one DLL that the CAD host loads. The module's instance is the
// viewer's, for its window classes and resources.
#include <windows.h>

#include "viewer_windows_win32.h"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        ViewerWin().module = instance;
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}
