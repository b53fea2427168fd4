/*
 * Reads and writes single named values through a UserSettingsKey that lives for one call; the
 * readers turn the key's result into a bool, while the writers report nothing.
 */
#include "viewer_settings.h"

#include <cstring>

#include "user_settings.h"

bool ReadSettingString(const char* name, char* buffer, uint32_t size) {
    UserSettingsKey key(ViewerSettingsKey);
    return key.ReadString(name, buffer, size) == 1;
}

bool ReadSettingDword(const char* name, void* value) {
    UserSettingsKey key(ViewerSettingsKey);
    uint32_t read = 0;
    if (key.ReadDword(name, &read) != 1) return false;
    // Copied only after a successful read, so a failure leaves the caller's four bytes alone,
    // whatever their type.
    std::memcpy(value, &read, sizeof read);
    return true;
}

void WriteSettingString(const char* name, const char* text) {
    UserSettingsKey key(ViewerSettingsKey);
    key.WriteString(name, text);
}

void WriteSettingDword(const char* name, const void* value) {
    UserSettingsKey key(ViewerSettingsKey);
    key.WriteBinary(name, value, 4);
}

bool ReadSettingBytes(const char* name, void* buffer, uint32_t size) {
    UserSettingsKey key(ViewerSettingsKey);
    return key.ReadBinary(name, buffer, size) == 1;
}

void WriteSettingBytes(const char* name, const void* bytes, uint32_t size) {
    UserSettingsKey key(ViewerSettingsKey);
    key.WriteBinary(name, bytes, size);
}
