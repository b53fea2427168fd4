/*
 * Writes scene values to a file or into a fixed memory block; WriteBytes picks the one by whether
 * file is set. Numbers go out in the machine's byte order. Chunks need a file, since OpenChunk
 * leaves a zero length that CloseChunk seeks back to fill in.
 */
#include "scene_file_stream.h"

#include <cstring>

#include "file_position.h"
#include "scene_file_chunks.h"

SceneTarget SceneTarget::OnFile(FILE* file) { return SceneTarget{file, nullptr, nullptr}; }

SceneTarget SceneTarget::OnMemory(uint8_t* block, uint32_t size) { return SceneTarget{nullptr, block, block + size}; }

bool WriteBytes(SceneTarget& target, const void* data, uint32_t size) {
    if (target.file) return std::fwrite(data, 1, size, target.file) == size;
    // Compares the room left, so that no pointer past end is formed.
    if (!target.cursor || uint64_t(target.end - target.cursor) < size) return false;
    if (size > 0) std::memcpy(target.cursor, data, size);
    target.cursor += size;
    return true;
}

bool WriteString(SceneTarget& target, const char* text) {
    // Null and an empty string both become a single zero byte.
    if (!text) return WriteU8(target, 0);
    size_t length = std::strlen(text) + 1;
    return length <= UINT32_MAX && WriteBytes(target, text, uint32_t(length));
}

bool WriteU8(SceneTarget& target, uint8_t value) { return WriteBytes(target, &value, 1); }
bool WriteU32(SceneTarget& target, uint32_t value) { return WriteBytes(target, &value, 4); }
bool WriteI32(SceneTarget& target, int32_t value) { return WriteBytes(target, &value, 4); }
bool WriteFloat(SceneTarget& target, float value) { return WriteBytes(target, &value, 4); }

bool WriteFloats(SceneTarget& target, const float* values, uint32_t count) {
    // A larger count would wrap in count * 4.
    return count <= UINT32_MAX / 4 && WriteBytes(target, values, count * 4);
}

bool OpenChunk(SceneTarget& target, uint32_t tag, int64_t& lengthPosition) {
    if (!target.file || !WriteU32(target, tag)) return false;
    lengthPosition = FileTell(target.file);
    return lengthPosition >= 0 && WriteU32(target, 0);
}

bool CloseChunk(SceneTarget& target, int64_t lengthPosition) {
    if (!target.file) return false;
    int64_t end = FileTell(target.file);
    // The length field itself is not counted: a field at 100 and an end at 120 give 16.
    int64_t length = end - lengthPosition - 4;
    if (end < 0 || length < 0 || length > int64_t(UINT32_MAX)) return false;
    return FileSeek(target.file, lengthPosition) && WriteU32(target, uint32_t(length)) && FileSeek(target.file, end);
}

bool WriteSceneEnd(SceneTarget& target, int64_t start) {
    if (!target.file || !WriteU32(target, EndChunkTag) || !WriteU32(target, 0)) return false;
    // Counts the end chunk's 8 bytes but not this size field; a failed FileTell makes it negative
    // and is refused below.
    int64_t size = FileTell(target.file) - start;
    return start >= 0 && size > 0 && size <= int64_t(UINT32_MAX) && WriteU32(target, uint32_t(size));
}
