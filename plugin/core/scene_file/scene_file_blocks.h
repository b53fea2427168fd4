// Records packed into zlib blocks: the texts of a layer, the entities of a
// primitives layer and the attributes of a group are serialised into one
// block in memory, compressed, and stored as the block's length before
// compression, its compressed length and the compressed bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

struct SceneReader;
struct SceneTarget;

// A block of exactly length bytes filled by write; false when the block
// cannot be had or write fails or fills another number of bytes.
bool SerialiseBlock(uint64_t length, const std::function<bool(SceneTarget&)>& write, std::vector<uint8_t>& block);

// The payload's length, the compressed length and the compressed bytes.
bool WritePackedBlock(SceneTarget& target, const std::vector<uint8_t>& payload);
bool ReadPackedBlock(SceneReader& reader, std::vector<uint8_t>& payload);

// Reads compressedLength bytes (checked against what remains) and expands
// them into payload, at most expandedLength bytes.
bool ReadCompressed(SceneReader& reader, uint32_t expandedLength, uint32_t compressedLength,
                    std::vector<uint8_t>& payload);
