// The recent files: up to five scene paths, newest first, kept in the
// viewer's settings as "Last File Open0" .. "Last File Open4".
#pragma once

#include <cstdint>

constexpr int RecentFileCount = 5;
constexpr int RecentPathSize = 260;

struct RecentFiles {
    char paths[RecentFileCount][RecentPathSize] = {};
    int32_t count = 0;
};

// The stored list, read in order up to the first value that is missing (or
// does not fit a path).
RecentFiles ReadRecentFiles();
// Puts path first (letters compared without case), dropping the oldest of
// five, and writes the list back. A path that does not fit is not added.
void AddRecentFile(const char* path);
