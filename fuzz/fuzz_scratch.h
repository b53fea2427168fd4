// Where the fuzz targets put the files they write between steps: in a
// folder held in memory when the system has one (/dev/shm), so that a
// target runs its thousands of inputs without waiting on a disk, else in
// the temporary folder. The name carries the process id, so that several
// targets, and several runs of one, share the folder; what was written
// under the name (a file, or a folder when the extension is "/") is
// removed when the process exits normally, as a fuzzing run of limited
// time does.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

inline std::vector<std::string>& FuzzScratchPaths() {
    static std::vector<std::string> paths;
    return paths;
}

inline std::string FuzzScratchPath(const std::string& stem, const std::string& extension) {
    std::error_code error;
    std::filesystem::path folder = "/dev/shm";
    if (!std::filesystem::is_directory(folder, error) || access(folder.c_str(), W_OK) != 0) {
        folder = std::filesystem::temp_directory_path(error);
    }
    const std::string path = (folder / (stem + "_" + std::to_string(getpid()) + extension)).string();
    if (FuzzScratchPaths().empty()) {
        std::atexit([] {
            std::error_code ignored;
            for (const std::string& p : FuzzScratchPaths()) std::filesystem::remove_all(p, ignored);
        });
    }
    FuzzScratchPaths().push_back(path);
    return path;
}
