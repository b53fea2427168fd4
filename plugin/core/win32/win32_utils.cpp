/*
 * Wraps Win32 calls for window size, point tests, sound, the colour dialog, browser starts and
 * string resources. The colour dialog takes its owner from ViewerWin() and shares one set of
 * custom colours between calls. A browser start reads the registry twice, from the extension to
 * its type and from the type to its open command, before it creates a process. Strings are loaded
 * through a callback, so InstallStringTableLoader has to run before lookups can reach this module.
 */
#include "win32_utils.h"

#include <commdlg.h>
#include <cstdio>
#include <string>
#include <vector>

#include "string_resources.h"
#include "viewer_windows_win32.h"

namespace {

// The dialog writes edited custom colours back here, so the array must outlive each call. Its
// address also serves ThisModule as a point inside this module.
COLORREF customColours[16] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                              0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};

// The default value of a key under HKEY_CLASSES_ROOT, terminated, in at
// most size bytes.
bool ReadClassesDefault(const char* path, char* value, DWORD size) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    // One byte is held back because registry strings may be stored without a terminator: with size
    // 100 at most 99 bytes are read, and the zero lands at index 99 at the latest.
    DWORD type = 0, read = size - 1;
    LONG result = RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value), &read);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ) || read == 0) return false;
    value[read] = '\0';
    return value[0] != '\0';
}

// The module this code is linked into.
HMODULE ThisModule() {
    HMODULE module = nullptr;
    // Looking up by address finds the plug-in even when another program loaded it; a null module
    // name would give the host's executable. The reference count is left alone, so no FreeLibrary
    // is owed.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&customColours), &module);
    return module;
}

}  // namespace

void GetClientSize(HWND window, int* width, int* height) {
    RECT r = {0, 0, 0, 0};
    GetClientRect(window, &r);
    *width = r.right - r.left;
    *height = r.bottom - r.top;
}

bool PointInRect(const RECT& rect, int x, int y) { return PtInRect(&rect, POINT{x, y}) != FALSE; }

void ErrorBeep() { MessageBeep(0); }

bool ChooseColour(COLORREF* colour) {
    CHOOSECOLORA dialog = {};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = ViewerWin().drawWindow;
    dialog.rgbResult = *colour;
    dialog.lpCustColors = customColours;
    // Without CC_RGBINIT the dialog would ignore the colour put in rgbResult.
    dialog.Flags = CC_FULLOPEN | CC_RGBINIT;
    // Cancel and a dialog that fails to open both end here, with *colour untouched.
    if (!ChooseColorA(&dialog)) return false;
    *colour = dialog.rgbResult;
    return true;
}

void OpenInBrowser(const char* target) {
    char type[100 + 12];
    char command[260];
    if (!ReadClassesDefault(".htm", type, 100)) return;
    char path[sizeof(type) + 32];
    // A type "HvTestPage" gives "HvTestPage\shell\open\command". The suffix has 19 characters, so
    // it fits in the 32 spare bytes.
    std::snprintf(path, sizeof(path), "%s\\shell\\open\\command", type);
    if (!ReadClassesDefault(path, command, sizeof(command))) return;
    // The registered command, a blank and the target as given.
    std::string text = std::string(command) + " " + (target ? target : "");
    // CreateProcessA takes a non-const command line, hence the terminated copy in a vector.
    std::vector<char> line(text.begin(), text.end());
    line.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWMAXIMIZED;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) return;
    // Closing the handles does not end the started program; it only gives up this process's hold
    // on it.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

int LoadModuleString(uint32_t id, char* buffer, int size) { return LoadStringA(ThisModule(), id, buffer, size); }

void InstallStringTableLoader() { SetStringTableLoader(LoadModuleString); }
