// zlib blocks of the scene file: vertex payloads, texts, primitive
// entities and group attributes are stored compressed with zlib's
// `compress` and expanded with `uncompress`.
#pragma once

#include <cstdint>
#include <vector>

// Compresses length bytes at zlib's default level into out. The output
// buffer is sized with compressBound, so a payload that does not shrink
// still fits. False on a zlib failure.
bool CompressBlock(const void* data, uint32_t length, std::vector<uint8_t>& out);

// Expands a zlib block of length bytes into out, which ends up holding
// the bytes the block expands to. capacity is the size the chunk states
// (or its record count implies); no room is made beyond what length bytes
// of zlib data can expand to, so a false length cannot force a huge
// buffer. The expanded bytes are charged to the load budget
// (load_budget.h), and no room is made beyond what it has left. False on a
// zlib failure, when the data does not fit, or when memory runs out.
bool UncompressBlock(const uint8_t* data, uint32_t length, uint64_t capacity, std::vector<uint8_t>& out);

// The most bytes a zlib block of length bytes can expand to (deflate
// encodes at most 258 bytes in two bits, about 1032 to 1).
uint64_t MaxInflatedLength(uint32_t length);
