// User settings kept in memory: the native stand-in for the current user's
// registry. Keys and value names are compared without regard to case, as the
// registry does. The store lives as long as the process.
#include <cctype>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "user_settings.h"
#include "user_settings_text.h"

namespace {

using ValueMap = std::map<std::string, std::vector<uint8_t>>;

// One lock guards the outer map and every value map inside it, because open keys point straight
// into this shared store.
struct SettingsStore {
    std::mutex lock;
    std::map<std::string, ValueMap> keys;
};

// Built on the first call, so a key opened while other globals are still being constructed finds a
// finished store.
SettingsStore& Store() {
    static SettingsStore store;
    return store;
}

// A null name folds to the empty string, so null and "" reach the same entry. The cast to unsigned
// char is needed because tolower is undefined for negative char values.
std::string Folded(const char* text) {
    std::string folded(text ? text : "");
    for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

// The handle is the address of a map inside the store: callers check it for null and hold the
// store's lock while they use the result.
ValueMap& Values(void* handle) { return *static_cast<ValueMap*>(handle); }

}  // namespace

UserSettingsKey::UserSettingsKey(const char* path) : handle(nullptr) {
    if (!path) return;
    SettingsStore& store = Store();
    std::lock_guard<std::mutex> guard(store.lock);
    // std::map keeps its elements in place, so the value map's address
    // stays valid while other keys come and go.
    handle = &store.keys[Folded(path)];
}

// The handle owns nothing, so the values stay for the next key opened on the same path.
UserSettingsKey::~UserSettingsKey() {}

bool UserSettingsKey::IsOpen() const { return handle != nullptr; }

int UserSettingsKey::ReadDword(const char* name, uint32_t* value) const {
    if (!handle || !value) return 0;
    SettingsStore& store = Store();
    std::lock_guard<std::mutex> guard(store.lock);
    ValueMap& values = Values(handle);
    auto found = values.find(Folded(name));
    if (found == values.end() || found->second.size() > sizeof(uint32_t)) return 0;
    uint32_t read = 0;
    // The size check above keeps this copy inside read. A single stored byte 05 gives 5 on a
    // little-endian machine, the other three bytes staying 0.
    std::memcpy(&read, found->second.data(), found->second.size());
    *value = read;
    return 1;
}

int UserSettingsKey::ReadString(const char* name, char* buffer, uint32_t size) const {
    if (!handle || !buffer || size == 0) return 0;
    SettingsStore& store = Store();
    std::lock_guard<std::mutex> guard(store.lock);
    ValueMap& values = Values(handle);
    auto found = values.find(Folded(name));
    if (found == values.end()) return 0;
    // Copied while the lock is held, since the bytes still belong to the store.
    return CopyStoredText(found->second, buffer, size);
}

int UserSettingsKey::ReadBinary(const char* name, void* buffer, uint32_t size) const {
    if (!handle || !buffer) return 0;
    SettingsStore& store = Store();
    std::lock_guard<std::mutex> guard(store.lock);
    ValueMap& values = Values(handle);
    auto found = values.find(Folded(name));
    if (found == values.end() || found->second.size() != size) return 0;
    std::memcpy(buffer, found->second.data(), size);
    return 1;
}

int UserSettingsKey::WriteString(const char* name, const char* text) {
    if (!text) return 0;
    // "abc" is stored as 4 bytes. The lock is left to WriteBinary: std::mutex is not recursive, so
    // taking it here as well would be an error.
    return WriteBinary(name, text, uint32_t(std::strlen(text) + 1));
}

int UserSettingsKey::WriteDword(const char* name, uint32_t value) {
    return WriteBinary(name, &value, sizeof(value));
}

int UserSettingsKey::WriteBinary(const char* name, const void* bytes, uint32_t size) {
    if (!handle || (!bytes && size != 0)) return 0;
    SettingsStore& store = Store();
    std::lock_guard<std::mutex> guard(store.lock);
    const uint8_t* first = static_cast<const uint8_t*>(bytes);
    // Creates the value or replaces it whole, so a shorter write leaves no tail of the old bytes.
    Values(handle)[Folded(name)].assign(first, first + size);
    return 1;
}

int UserSettingsKey::DeleteValue(const char* name) {
    if (!handle) return 0;
    SettingsStore& store = Store();
    std::lock_guard<std::mutex> guard(store.lock);
    return Values(handle).erase(Folded(name)) == 1 ? 1 : 0;
}
