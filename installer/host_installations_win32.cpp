/*
 * Turns the subkeys of one registry key into a list of installation directories.
 * FindHostInstallations walks the subkeys by index and passes each one's full path to
 * ReadRegistryString, which opens that subkey afresh, reads a single value and closes it again. No
 * error is reported: a key that cannot be opened gives an empty list, and a subkey that cannot be
 * read gives an entry without a location.
 */
#include "host_installations_win32.h"

namespace {

constexpr char kAcadKey[] = "SOFTWARE\\Zerizidu\\AutoCAD\\R15.0";

}  // namespace

std::optional<std::string> ReadRegistryString(HKEY root, const std::string& subkey, const char* valueName) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, subkey.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return std::nullopt;
    std::string value;
    DWORD size = 0;
    LONG status = RegQueryValueExA(key, valueName, nullptr, nullptr, nullptr, &size);
    // The value may grow between the two calls: ask again until it fits.
    while (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
        // The spare byte is not offered to the query, since got starts at size. For "C:\ACAD"
        // stored with its zero, size is 8, the buffer 9 bytes, and the text is cut to 8 and then,
        // at the zero, to 7.
        value.assign(size + 1, '\0');
        DWORD got = size;
        status = RegQueryValueExA(key, valueName, nullptr, nullptr, reinterpret_cast<BYTE*>(value.data()), &got);
        if (status == ERROR_SUCCESS) {
            value.resize(got);
            break;
        }
        // After ERROR_MORE_DATA got holds the size needed now, which the next round allocates;
        // another error ends the loop.
        size = got;
    }
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) return std::nullopt;
    // A string value usually carries its terminating zero; the text ends at
    // the first one.
    const size_t zero = value.find('\0');
    if (zero != std::string::npos) value.resize(zero);
    return value;
}

std::vector<HostInstallation> FindHostInstallations() {
    std::vector<HostInstallation> installations;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kAcadKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return installations;
    DWORD count = 0;
    DWORD longestName = 0;
    if (RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &count, &longestName, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr) == ERROR_SUCCESS) {
        // Sized up front, so a subkey that fails below keeps its place as an entry without a
        // location.
        installations.resize(count);
        std::string name;
        for (DWORD index = 0; index < count; ++index) {
            // The longest name is counted without its terminating zero, hence the extra byte. The
            // buffer is refilled each round because the resize below shortens it.
            name.assign(longestName + 1, '\0');
            DWORD length = static_cast<DWORD>(name.size());
            if (RegEnumKeyExA(key, index, name.data(), &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
                continue;
            }
            name.resize(length);
            std::optional<std::string> location =
                ReadRegistryString(HKEY_LOCAL_MACHINE, std::string(kAcadKey) + "\\" + name, "AcadLocation");
            // An empty location would put the list at the root of the
            // current drive.
            if (location && !location->empty()) installations[index].location = std::move(location);
        }
    }
    RegCloseKey(key);
    return installations;
}
