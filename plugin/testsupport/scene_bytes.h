// Scene files put together byte by byte, for the tests that need forms
// the writer never writes: older chunk versions and damaged files.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "scene_file.h"
#include "scene_file_chunks.h"
#include "scene_reader.h"
#include "view_document.h"

struct SceneBytes {
    std::vector<uint8_t> bytes;
    size_t header = 0;

    SceneBytes& Raw(const void* data, size_t size) {
        const auto* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + size);
        return *this;
    }
    SceneBytes& U8(uint8_t v) { return Raw(&v, 1); }
    SceneBytes& U32(uint32_t v) { return Raw(&v, 4); }
    SceneBytes& F32(float v) { return Raw(&v, 4); }
    SceneBytes& Floats(std::initializer_list<float> v) { return Raw(v.begin(), 4 * v.size()); }
    SceneBytes& Str(const char* s) { return Raw(s, std::strlen(s) + 1); }
    SceneBytes& Zeros(size_t n) {
        bytes.insert(bytes.end(), n, 0);
        return *this;
    }
    // A chunk's tag and a length to be set by Close.
    size_t Open(uint32_t tag) {
        U32(tag).U32(0);
        return bytes.size() - 4;
    }
    SceneBytes& Close(size_t at) {
        uint32_t length = uint32_t(bytes.size() - at - 4);
        std::memcpy(&bytes[at], &length, 4);
        return *this;
    }
    SceneBytes& Chunk(uint32_t tag) { return U32(tag).U32(0); }

    // The file header of a version-9 scene: version tag, colour scheme,
    // custom colours, empty author.
    SceneBytes& BeginScene(uint32_t scheme = 1084) {
        header = Open(ChunkTag(FileVersionTag, FileVersion));
        return Raw(SceneVersionTag, sizeof(SceneVersionTag)).U32(scheme).Zeros(12).U8(0);
    }
    // The end chunk and the scene's size.
    std::vector<uint8_t> EndScene() {
        Close(header);
        U32(EndChunkTag).U32(0);
        U32(uint32_t(bytes.size()));
        return bytes;
    }
};

inline uint32_t LoadBytes(ViewDocument& document, const std::vector<uint8_t>& bytes) {
    const uint8_t* cursor = bytes.data();
    SceneReader reader = SceneReader::OnMemory(&cursor, bytes.data() + bytes.size());
    return LoadScene(reader, document, false);
}
