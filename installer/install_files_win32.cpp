/*
 * Reads, replaces and appends to files through Win32 handles, reporting failure by return value.
 * FileHandle owns each handle, so an early return still closes it, and WriteAll does the writing
 * for both the replacement and the append. Both writers flush and close the file before they
 * report success, because a write may fail as late as that.
 */
#include "install_files_win32.h"

#include <windows.h>

namespace {

// Closes a file handle when it goes out of scope.
struct FileHandle {
    HANDLE handle;
    explicit FileHandle(HANDLE h) : handle(h) {}
    ~FileHandle() {
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    // Closes early so that the caller learns whether it worked, which the destructor cannot tell.
    // The handle is marked invalid either way, so a second Close or the destructor does nothing.
    bool Close() {
        if (handle == INVALID_HANDLE_VALUE) return true;
        const BOOL closed = CloseHandle(handle);
        handle = INVALID_HANDLE_VALUE;
        return closed != 0;
    }
};

bool WriteAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        // At most 1 MiB goes out per call, so the length always fits a DWORD: 2,500,000 bytes go
        // as two chunks of 1,048,576 and one of 402,848, if each is written whole.
        const DWORD chunk = bytes.size() > 1u << 20 ? 1u << 20 : static_cast<DWORD>(bytes.size());
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) return false;
        // A call that succeeds without writing anything would keep this loop running forever, so
        // it counts as a failure.
        if (written == 0) {
            SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

// The list is opened as the C library opens files, sharing reading and
// writing, so that a list another program holds open for writing (and
// shares) is still read and added to.
constexpr DWORD kShareAsTheCLibrary = FILE_SHARE_READ | FILE_SHARE_WRITE;

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, kShareAsTheCLibrary, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.handle == INVALID_HANDLE_VALUE) return false;
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.handle, buffer, sizeof buffer, &got, nullptr)) return false;
        if (got == 0) return true;
        bytes.append(buffer, got);
    }
}

ReplaceResult WriteFileThenReplace(const std::string& workPath, const std::string& path, std::string_view bytes) {
    {
        FileHandle work(
            CreateFileA(workPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (work.handle == INVALID_HANDLE_VALUE) return ReplaceResult::WorkFileNotWritten;
        if (!WriteAll(work.handle, bytes) || !FlushFileBuffers(work.handle) || !work.Close()) {
            // The work file is opened without sharing, so it must be closed before it can be
            // deleted. This does nothing if the failure came from Close itself.
            work.Close();
            DeleteFileA(workPath.c_str());
            return ReplaceResult::WorkFileNotWritten;
        }
    }
    // Without MOVEFILE_COPY_ALLOWED a move to another volume fails, so workPath must be on the
    // same volume as path.
    if (!MoveFileExA(workPath.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileA(workPath.c_str());
        return ReplaceResult::NotReplaced;
    }
    return ReplaceResult::Replaced;
}

bool AppendToFile(const std::string& path, std::string_view bytes) {
    FileHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, kShareAsTheCLibrary, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.handle == INVALID_HANDLE_VALUE) return false;
    // OPEN_ALWAYS reports an existing file through the last error even on success; read it before
    // another call overwrites it.
    const bool created = GetLastError() != ERROR_ALREADY_EXISTS;
    LARGE_INTEGER end = {};
    // Moves to the end for the append and keeps the old length in end, the point to cut back to on
    // failure.
    if (!SetFilePointerEx(file.handle, LARGE_INTEGER{}, &end, FILE_END)) return false;
    if (WriteAll(file.handle, bytes) && FlushFileBuffers(file.handle) && file.Close()) return true;
    // A part of the text may have reached the file: cut it off again.
    if (file.handle != INVALID_HANDLE_VALUE && SetFilePointerEx(file.handle, end, nullptr, FILE_BEGIN)) {
        SetEndOfFile(file.handle);
    }
    file.Close();
    if (created) DeleteFileA(path.c_str());
    return false;
}
