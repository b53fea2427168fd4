#include "mail_win32.h"

#include <cstring>

#include "simple_mapi.h"

namespace {

// MAPI32.DLL of the system folder; null when it cannot be loaded.
HMODULE LoadSystemMapi() {
    char library[MAX_PATH];
    UINT n = GetSystemDirectoryA(library, MAX_PATH);
    constexpr char Name[] = "\\MAPI32.DLL";
    if (n == 0 || n + sizeof Name > MAX_PATH) return nullptr;
    std::memcpy(library + n, Name, sizeof Name);
    return LoadLibraryExA(library, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace

bool SendByMail(HWND parent, const char* path, const char* name) {
    HMODULE mapi = LoadSystemMapi();
    if (!mapi) return false;
    auto send = reinterpret_cast<MapiSendMailFunction>(reinterpret_cast<void*>(GetProcAddress(mapi, "MAPISendMail")));
    uint32_t answer = 1 + MapiUserAbort;
    if (send) {
        // The records take writable texts; the file's path travels whole, so
        // a name with ';' or spaces stays one attachment.
        char file[MAX_PATH], shown[MAX_PATH];
        if (std::strlen(path) < sizeof file && std::strlen(name) < sizeof shown) {
            std::strcpy(file, path);
            std::strcpy(shown, name);
            MapiFileDesc attachment = {0, 0, 0xFFFFFFFFu, file, shown, nullptr};
            MapiMessage message = {};
            message.nFileCount = 1;
            message.lpFiles = &attachment;
            answer = send(0, reinterpret_cast<uintptr_t>(parent), &message, MapiLogonUi | MapiDialog, 0);
        }
    }
    FreeLibrary(mapi);
    return answer == MapiSuccess || answer == MapiUserAbort;
}

bool TemporaryFolderPath(char* path, uint32_t size) {
    if (size < 2) return false;
    DWORD n = GetTempPathA(size - 1, path);  // room for a separator
    if (n == 0 || n >= size - 1) return false;
    if (path[n - 1] != '\\') {
        path[n] = '\\';
        path[n + 1] = '\0';
    }
    return true;
}
