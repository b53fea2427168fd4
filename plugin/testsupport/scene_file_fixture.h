// Helpers of the scene file tests: scratch files, whole-file reads and
// writes, and a minimal scene as the scene writer frames one.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// A fresh path in the temporary folder, removed (with what lies below it)
// when the object goes.
struct ScratchPath {
    std::string path;
    explicit ScratchPath(const char* name);
    ~ScratchPath();
    ScratchPath(const ScratchPath&) = delete;
    ScratchPath& operator=(const ScratchPath&) = delete;
};

std::vector<uint8_t> ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes);
bool FileExists(const std::string& path);
uint32_t U32At(const std::vector<uint8_t>& bytes, size_t offset);

// A scene holding only its file header and the end: a FileVersionTag chunk
// with the version tag, the end chunk and the scene size, written from the
// file's current position.
bool WriteMinimalScene(FILE* file);
