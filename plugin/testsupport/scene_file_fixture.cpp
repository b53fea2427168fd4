/*
 * Gives the scene file tests scratch folders, whole-file byte access and a small scene written
 * through the chunk functions. A test names a file with ScratchPath, writes it by either writer
 * here, then checks it with ReadWholeFile and U32At.
 */
#include "scene_file_fixture.h"

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "file_position.h"
#include "scene_file_chunks.h"
#include "scene_file_stream.h"

namespace fs = std::filesystem;

ScratchPath::ScratchPath(const char* name) {
    // Test programs may run side by side: the folder's name is drawn at
    // random, then numbered within the program.
    static const unsigned run = std::random_device{}();
    static std::atomic<int> serial{0};
    fs::path folder = fs::temp_directory_path() / ("hv_scene_" + std::to_string(run) + "_" + std::to_string(serial++));
    // Clears whatever an earlier run may have left under the same name, so the folder starts
    // empty.
    fs::remove_all(folder);
    fs::create_directories(folder);
    path = (folder / name).string();
}

ScratchPath::~ScratchPath() {
    std::error_code ignored;
    // The error_code overload reports failure without throwing, which a destructor must not do.
    fs::remove_all(fs::path(path).parent_path(), ignored);
}

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

bool FileExists(const std::string& path) { return fs::exists(path); }

uint32_t U32At(const std::vector<uint8_t>& bytes, size_t offset) {
    uint32_t value = 0;
    // A value that does not fit whole reads as 0: of 10 bytes, offset 6 is the last that works.
    if (offset + 4 <= bytes.size()) std::memcpy(&value, &bytes[offset], 4);
    return value;
}

bool WriteMinimalScene(FILE* file) {
    SceneTarget target = SceneTarget::OnFile(file);
    // Taken before anything is written, since WriteSceneEnd needs the scene's start, which may lie
    // past the file's beginning.
    int64_t start = FileTell(file), position;
    const char versionTag[16] = "qz_010909______";
    return OpenChunk(target, ChunkTag(FileVersionTag, FileVersion), position) &&
           WriteBytes(target, versionTag, sizeof(versionTag)) && CloseChunk(target, position) &&
           WriteSceneEnd(target, start);
}
