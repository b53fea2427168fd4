// What every filter's importer does the same way: read the file to import
// whole. (The import run itself is in filter_entry.h.)
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

// The whole file in memory; false when it cannot be opened or measured,
// and for a folder, which some systems open as a file of no sensible size.
inline bool ReadWholeFile(const char* path, std::vector<uint8_t>* data) {
    std::error_code error;
    if (!path || !std::filesystem::is_regular_file(path, error)) return false;
    FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    long size = ok ? std::ftell(file) : -1;
    ok = ok && size >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        data->resize(size_t(size));
        ok = std::fread(data->data(), 1, data->size(), file) == data->size();
    }
    std::fclose(file);
    return ok;
}
