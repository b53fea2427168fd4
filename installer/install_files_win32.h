// File operations of the installer. A file it rewrites is written whole into
// a work file beside it and only then moved over the old one, so a failed
// write (a full disk, a folder without write access) leaves the old file as
// it was; an append that fails is taken back.
#pragma once

#include <string>
#include <string_view>

// The whole file; false when it is missing or cannot be read.
bool ReadWholeFile(const std::string& path, std::string& bytes);

enum class ReplaceResult {
    Replaced,
    WorkFileNotWritten,  // the work file could not be created or written: it is gone, path untouched
    NotReplaced,         // the work file could not be moved over path: it is gone, path untouched
};

// Writes the bytes into workPath, then moves it over path.
ReplaceResult WriteFileThenReplace(const std::string& workPath, const std::string& path, std::string_view bytes);

// Adds the bytes at the end of the file, creating it when it is missing.
// False when it cannot be opened or written; the file is then as it was (and
// gone again if this call created it).
bool AppendToFile(const std::string& path, std::string_view bytes);
