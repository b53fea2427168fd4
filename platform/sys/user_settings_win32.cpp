// User settings in the registry, under HKEY_CURRENT_USER.
#include <windows.h>
#include <cstring>
#include <vector>

#include "user_settings.h"
#include "user_settings_text.h"

namespace {

HKEY Key(void* handle) { return static_cast<HKEY>(handle); }

}  // namespace

UserSettingsKey::UserSettingsKey(const char* path) : handle(nullptr) {
    HKEY key = nullptr;
    // A null path or a failed call leaves handle null, which the other methods test before they
    // touch the registry.
    if (path && RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                &key, nullptr) == ERROR_SUCCESS) {
        handle = key;
    }
}

UserSettingsKey::~UserSettingsKey() {
    // Each object owns the handle it opened; copying is disabled in the class, so it is closed
    // once.
    if (handle) RegCloseKey(Key(handle));
}

bool UserSettingsKey::IsOpen() const { return handle != nullptr; }

int UserSettingsKey::ReadDword(const char* name, uint32_t* value) const {
    if (!handle || !value) return 0;
    uint32_t read = 0;
    // Goes in as the room available: a longer value makes the query fail with ERROR_MORE_DATA.
    // Reading into a local keeps the caller's value untouched then.
    DWORD size = sizeof(read);
    // No type check: any value of at most four bytes is taken as a number.
    if (RegQueryValueExA(Key(handle), name, nullptr, nullptr, reinterpret_cast<BYTE*>(&read),
                         &size) != ERROR_SUCCESS) {
        return 0;
    }
    *value = read;
    return 1;
}

namespace {

// The whole value, at most limit bytes; false when missing or larger.
bool ReadValue(HKEY key, const char* name, std::vector<uint8_t>& bytes, DWORD limit, DWORD* type) {
    DWORD size = 0;
    // With no data buffer the call only reports the size, so an oversized value is turned away
    // before any memory is taken for it.
    if (RegQueryValueExA(key, name, nullptr, type, nullptr, &size) != ERROR_SUCCESS || size > limit) return false;
    bytes.resize(size);
    // An empty vector may have a null data pointer, which would turn the second call into another
    // size query.
    if (size == 0) return true;
    // The value can change between the two calls: a longer one fails the query, a shorter one
    // fails the size comparison.
    return RegQueryValueExA(key, name, nullptr, type, bytes.data(), &size) == ERROR_SUCCESS && size == bytes.size();
}

}  // namespace

int UserSettingsKey::ReadString(const char* name, char* buffer, uint32_t size) const {
    std::vector<uint8_t> bytes;
    DWORD type = 0;
    // The limit is 1,048,576 bytes rather than size, because a stored value longer than the buffer
    // may still hold a text that ends early enough to fit. The type is fetched but not tested.
    if (!handle || !buffer || size == 0 || !ReadValue(Key(handle), name, bytes, 1u << 20, &type)) return 0;
    return CopyStoredText(bytes, buffer, size);
}

int UserSettingsKey::ReadBinary(const char* name, void* buffer, uint32_t size) const {
    std::vector<uint8_t> bytes;
    DWORD type = 0;
    // Passing size as the limit refuses longer values; the comparison after it refuses shorter
    // ones.
    if (!handle || !buffer || !ReadValue(Key(handle), name, bytes, size, &type) || bytes.size() != size) return 0;
    std::memcpy(buffer, bytes.data(), size);
    return 1;
}

int UserSettingsKey::WriteString(const char* name, const char* text) {
    if (!handle || !text) return 0;
    return RegSetValueExA(Key(handle), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                          DWORD(std::strlen(text) + 1)) == ERROR_SUCCESS;
}

int UserSettingsKey::WriteDword(const char* name, uint32_t value) {
    if (!handle) return 0;
    return RegSetValueExA(Key(handle), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                          sizeof(value)) == ERROR_SUCCESS;
}

int UserSettingsKey::WriteBinary(const char* name, const void* bytes, uint32_t size) {
    // Null bytes are accepted only with size 0, which stores an empty value.
    if (!handle || (!bytes && size != 0)) return 0;
    return RegSetValueExA(Key(handle), name, 0, REG_BINARY, static_cast<const BYTE*>(bytes),
                          size) == ERROR_SUCCESS;
}

int UserSettingsKey::DeleteValue(const char* name) {
    if (!handle) return 0;
    return RegDeleteValueA(Key(handle), name) == ERROR_SUCCESS;
}
