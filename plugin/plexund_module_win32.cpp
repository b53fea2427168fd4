// The plug-in module Plexund.arx: the viewer, the capture and the host
// link in one DLL that the CAD host loads. The module's instance is the
// viewer's, for its window classes and resources, and the host link's, for
// the module's own path. The host calls acrxEntryPoint with its
// application messages.
#include <windows.h>

#include "acrx.h"
#include "host_link_win32.h"
#include "viewer_windows_win32.h"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        ViewerWin().module = instance;
        Link().module = instance;
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

extern "C" __declspec(dllexport) AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* packet) {
    return HostEntryPoint(message, packet);
}

// The host's interface version this module was built for.
extern "C" __declspec(dllexport) int acrxGetApiVersion() { return 15; }
