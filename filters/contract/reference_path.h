// Finding a file that another file names (a drawing's external reference,
// a design's reference attachment). The stored name is a Windows path,
// with backslashes or slashes: relative to the folder of the file that
// names it, or full ("C:\plans\pump.dxf", "\\server\share\pump.dxf",
// "\plans\pump.dxf"). Natively a backslash is a separator too, and a path
// on a drive cannot be opened. The name is looked for as stored first,
// then by its file part in the folders the caller gives.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// The folder part of a path, up to and including its last separator;
// empty when it has none.
inline std::string PathFolder(const std::string& path) {
    const size_t at = path.find_last_of("\\/");
    return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

// The file part of a path: after its last separator, or after the colon of
// a drive ("D:pump.dxf").
inline std::string PathFileName(const std::string& path) {
    const size_t at = path.find_last_of("\\/:");
    return at == std::string::npos ? path : path.substr(at + 1);
}

inline bool HasDrive(const std::string& path) {
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

inline bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// A full path: on a drive from its root, or from the root of the current
// drive or a share.
inline bool IsFullPath(const std::string& path) {
    if (HasDrive(path)) return path.size() >= 3 && IsSeparator(path[2]);
    return !path.empty() && IsSeparator(path[0]);
}

// The path as this system opens it; empty when it cannot name a file here
// (a drive's path natively).
inline std::string OpenablePath(const std::string& path) {
#if defined(_WIN32)
    return path;
#else
    if (HasDrive(path)) return std::string();
    std::string out = path;
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
#endif
}

// Where a stored name is looked for, in order: the stored path itself when
// it is full, else joined to the first folder (a name relative to a drive's
// own current folder, "D:pump.dxf", is not joined); then its file part in
// each folder (each ends with its separator). A name whose file part is
// empty, "." or ".." gives no file part to look for.
inline std::vector<std::string> ReferenceCandidates(const std::string& stored,
                                                    const std::vector<std::string>& folders) {
    std::vector<std::string> out;
    auto add = [&out](const std::string& path) {
        const std::string openable = OpenablePath(path);
        if (openable.empty()) return;
        for (const std::string& known : out)
            if (known == openable) return;
        out.push_back(openable);
    };
    if (stored.empty()) return out;
    if (IsFullPath(stored)) add(stored);
    else if (!HasDrive(stored) && !folders.empty()) add(folders[0] + stored);
    const std::string name = PathFileName(stored);
    if (name.empty() || name == "." || name == "..") return out;
    for (const std::string& folder : folders) add(folder + name);
    return out;
}

// The first candidate that is a file (not a folder of that name); empty
// when none is.
inline std::string FindReferenceFile(const std::string& stored, const std::vector<std::string>& folders) {
    for (const std::string& candidate : ReferenceCandidates(stored, folders)) {
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
    return std::string();
}

// True when both paths reach the same file, however they are spelt
// (another case, "..", a link): a file that names itself, or one that names
// a file naming it, would be read without end.
inline bool SameFile(const std::string& a, const std::string& b) {
    if (a == b) return true;
    std::error_code error;
    return std::filesystem::equivalent(OpenablePath(a), OpenablePath(b), error) && !error;
}
