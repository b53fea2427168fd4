// File operations of the installer. A file it writes is written whole into a
// work file beside it and only then moved over the old one, so a failed write
// (a full disk, a folder without write access) leaves the old file as it was.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct FileFailure {
    enum Stage { WritingWorkFile, ReplacingFile } stage = WritingWorkFile;
    std::string path;    // the file that could not be written
    uint32_t error = 0;  // GetLastError() of the failing call
};

// The whole file; false with the error (ERROR_FILE_NOT_FOUND and
// ERROR_PATH_NOT_FOUND for a missing file) when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& bytes, uint32_t& error);

// Writes the bytes into workPath, then moves it over path. On failure the
// work file is gone and path is untouched.
bool WriteFileThenReplace(const std::string& workPath, const std::string& path, std::string_view bytes,
                          FileFailure& failure);

bool FileExists(const std::string& path);

// The system's text for an error code, without its line end.
std::string SystemErrorText(uint32_t error);

// The folder of the running program, without a trailing backslash.
std::string OwnFolder();

// True when both name the same folder (letter case, "." and trailing
// backslashes aside).
bool SameFolder(const std::string& a, const std::string& b);
