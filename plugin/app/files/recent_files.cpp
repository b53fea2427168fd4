/*
 * Keeps the recent scene paths in numbered settings values. Adding a path reads the stored list,
 * reorders it in memory and writes every entry back under its new number, so the values stay
 * without gaps and reading can stop at the first one missing.
 */
#include "recent_files.h"

#include <cstdio>
#include <cstring>

#include "file_paths.h"
#include "viewer_settings.h"

namespace {

void ValueName(int32_t index, char* name, size_t size) { std::snprintf(name, size, "%s%i", "Last File Open", index); }

}  // namespace

RecentFiles ReadRecentFiles() {
    RecentFiles list;
    char name[32];
    while (list.count < RecentFileCount) {
        ValueName(list.count, name, sizeof name);
        if (!ReadSettingString(name, list.paths[list.count], RecentPathSize)) break;
        ++list.count;
    }
    return list;
}

void AddRecentFile(const char* path) {
    if (!path || !*path || std::strlen(path) >= size_t(RecentPathSize)) return;
    RecentFiles list = ReadRecentFiles();
    int32_t found = 0;
    while (found < list.count && !EqualsNoCase(list.paths[found], path)) ++found;
    // A new path lengthens the list until it is full; after that the last entry is overwritten.
    if (found == list.count && list.count < RecentFileCount) ++list.count;
    // Entries before the path's old place (or all, dropping the last) move
    // one place down.
    int32_t last = found < list.count ? found : list.count - 1;
    // Runs from the end so that no entry is overwritten before it is copied: adding C to A, B, C
    // gives C, A, B.
    for (int32_t i = last; i > 0; --i) std::memcpy(list.paths[i], list.paths[i - 1], RecentPathSize);
    std::memcpy(list.paths[0], path, std::strlen(path) + 1);
    char name[32];
    for (int32_t i = 0; i < list.count; ++i) {
        ValueName(i, name, sizeof name);
        WriteSettingString(name, list.paths[i]);
    }
}
