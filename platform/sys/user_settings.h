// Values of the current user's settings (HKEY_CURRENT_USER on Windows).
//
// Portable code reads its settings through this seam. On Windows it is the
// registry; natively the values live in memory for the life of the process,
// so that tests can set them, remove them and look at what is there.
// Key paths use backslashes, as in "Software\\HastrelTechnologies\\Common".
#pragma once

#include <cstdint>

class UserSettingsKey {
public:
    // Opens the key, creating it when it is missing (as RegCreateKeyExA with
    // all access does). IsOpen tells whether that worked.
    explicit UserSettingsKey(const char* path);
    ~UserSettingsKey();
    UserSettingsKey(const UserSettingsKey&) = delete;
    UserSettingsKey& operator=(const UserSettingsKey&) = delete;

    bool IsOpen() const;

    // Reads a value of at most four bytes, whatever its type, into *value
    // (bytes it does not fill are 0). 1 when read, 0 when the value is
    // missing, longer than four bytes or the key is not open; *value is then
    // left as it was.
    int ReadDword(const char* name, uint32_t* value) const;

    // Reads a text value into buffer (size bytes): 1 when the value exists
    // and fits, and then the buffer holds it terminated within its size,
    // whether or not the stored text carried its terminator; 0 otherwise,
    // the buffer left as it was.
    int ReadString(const char* name, char* buffer, uint32_t size) const;
    // Reads a value of exactly size bytes, whatever its type; 0 and the
    // buffer left as it was when it is missing or of another size.
    int ReadBinary(const char* name, void* buffer, uint32_t size) const;
    // Stores a text value, its terminator counted. 1 on success.
    int WriteString(const char* name, const char* text);

    // Stores a four-byte number value. 1 on success, 0 on failure.
    int WriteDword(const char* name, uint32_t value);
    // Stores raw bytes as a binary value. 1 on success, 0 on failure.
    int WriteBinary(const char* name, const void* bytes, uint32_t size);
    // Removes a value. 1 when it was there and is gone, 0 otherwise.
    int DeleteValue(const char* name);

private:
    void* handle;  // the open key (HKEY), null when not open
};
