// Linked into every Windows test program: the program's HKEY_CURRENT_USER
// is a key of its own for as long as it runs. The test programs run side by
// side in one Wine prefix, and the viewer's settings live under the current
// user: without this, one program's settings tests would change what
// another program's scenes and windows read in the middle of its checks.
#include <windows.h>
#include <cstdio>

namespace {

struct PrivateUserKey {
    char name[64] = "";
    HKEY key = nullptr;

    PrivateUserKey() {
        std::snprintf(name, sizeof name, "Software\\HastrelTests\\%lu", GetCurrentProcessId());
        // A key left by an earlier program of the same id is cleared first.
        RegDeleteTreeA(HKEY_CURRENT_USER, name);
        if (RegCreateKeyExA(HKEY_CURRENT_USER, name, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
            ERROR_SUCCESS) {
            key = nullptr;
            return;
        }
        if (RegOverridePredefKey(HKEY_CURRENT_USER, key) != ERROR_SUCCESS) {
            RegCloseKey(key);
            key = nullptr;
        }
    }
    ~PrivateUserKey() {
        if (!key) return;
        RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
        RegCloseKey(key);
        RegDeleteTreeA(HKEY_CURRENT_USER, name);
    }
};

PrivateUserKey privateUserKey;

}  // namespace
