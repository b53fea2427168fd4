// User settings in the registry, under HKEY_CURRENT_USER.
#include <windows.h>

#include "user_settings.h"

namespace {

HKEY Key(void* handle) { return static_cast<HKEY>(handle); }

}  // namespace

UserSettingsKey::UserSettingsKey(const char* path) : handle(nullptr) {
    HKEY key = nullptr;
    if (path && RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                &key, nullptr) == ERROR_SUCCESS) {
        handle = key;
    }
}

UserSettingsKey::~UserSettingsKey() {
    if (handle) RegCloseKey(Key(handle));
}

bool UserSettingsKey::IsOpen() const { return handle != nullptr; }

int UserSettingsKey::ReadDword(const char* name, uint32_t* value) const {
    if (!handle || !value) return 0;
    uint32_t read = 0;
    DWORD size = sizeof(read);
    // No type check: any value of at most four bytes is taken as a number.
    if (RegQueryValueExA(Key(handle), name, nullptr, nullptr, reinterpret_cast<BYTE*>(&read),
                         &size) != ERROR_SUCCESS) {
        return 0;
    }
    *value = read;
    return 1;
}

int UserSettingsKey::WriteDword(const char* name, uint32_t value) {
    if (!handle) return 0;
    return RegSetValueExA(Key(handle), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                          sizeof(value)) == ERROR_SUCCESS;
}

int UserSettingsKey::WriteBinary(const char* name, const void* bytes, uint32_t size) {
    if (!handle || (!bytes && size != 0)) return 0;
    return RegSetValueExA(Key(handle), name, 0, REG_BINARY, static_cast<const BYTE*>(bytes),
                          size) == ERROR_SUCCESS;
}

int UserSettingsKey::DeleteValue(const char* name) {
    if (!handle) return 0;
    return RegDeleteValueA(Key(handle), name) == ERROR_SUCCESS;
}
