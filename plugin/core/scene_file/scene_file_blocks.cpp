/*
 * Turns records into compressed blocks and back. SerialiseBlock runs the caller's writer over
 * memory of a size worked out beforehand, and WritePackedBlock compresses such bytes and stores
 * them behind two lengths. ReadPackedBlock takes the lengths in the same order and leaves the
 * bytes to ReadCompressed.
 */
#include "scene_file_blocks.h"

#include "resize_or_fail.h"
#include "scene_file_stream.h"
#include "scene_file_zlib.h"
#include "scene_reader.h"

bool SerialiseBlock(uint64_t length, const std::function<bool(SceneTarget&)>& write, std::vector<uint8_t>& block) {
    if (length > UINT32_MAX) return false;
    block.clear();
    if (!ResizeOrFail(block, size_t(length))) return false;
    SceneTarget target = SceneTarget::OnMemory(block.data(), uint32_t(length));
    // Too many bytes already fail in WriteBytes; the cursor test catches a writer that fills too
    // few.
    return write(target) && target.cursor == target.end;
}

bool WritePackedBlock(SceneTarget& target, const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> block;
    return payload.size() <= UINT32_MAX && CompressBlock(payload.data(), uint32_t(payload.size()), block) &&
           WriteU32(target, uint32_t(payload.size())) && WriteU32(target, uint32_t(block.size())) &&
           WriteBytes(target, block.data(), uint32_t(block.size()));
}

bool ReadPackedBlock(SceneReader& reader, std::vector<uint8_t>& payload) {
    uint32_t expanded, compressed;
    return ReadU32(reader, expanded) && ReadU32(reader, compressed) &&
           ReadCompressed(reader, expanded, compressed, payload);
}

bool ReadCompressed(SceneReader& reader, uint32_t expandedLength, uint32_t compressedLength,
                    std::vector<uint8_t>& payload) {
    // Checked before the allocation, so that a damaged length cannot ask for memory beyond the
    // data left.
    if (!reader.Has(compressedLength)) return false;
    std::vector<uint8_t> block;
    if (!ResizeOrFail(block, compressedLength)) return reader.Fail();
    if (!ReadBytes(reader, block.data(), compressedLength)) return false;
    return UncompressBlock(block.data(), compressedLength, expandedLength, payload) || reader.Fail();
}
