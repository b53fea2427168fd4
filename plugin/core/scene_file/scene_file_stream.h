// The writing side of the scene file: field writers that put their bytes
// into an open file or into a block in memory, and the chunk framing.
//
// Fields are written in the machine's little-endian order; a string is
// written with its NUL, an absent one as a single 0 byte. Chunks are written
// to files only: OpenChunk writes the tag and a 0 length, CloseChunk comes
// back to put the body's length there. Records serialised into a memory
// block (to be compressed) are bare fields.
#pragma once

#include <cstdint>
#include <cstdio>

struct SceneTarget {
    FILE* file;       // open file, or null
    uint8_t* cursor;  // when file is null: the next free byte, advanced by every write
    uint8_t* end;     // memory form: one past the last byte of the block

    static SceneTarget OnFile(FILE* file);
    static SceneTarget OnMemory(uint8_t* block, uint32_t size);
};

// False when the file does not take the whole block, or when the memory
// block has no room left for it (the writers size their blocks first, so
// this means a miscount, never an overrun).
bool WriteBytes(SceneTarget& target, const void* data, uint32_t size);
bool WriteString(SceneTarget& target, const char* text);
bool WriteU8(SceneTarget& target, uint8_t value);
bool WriteU32(SceneTarget& target, uint32_t value);
bool WriteI32(SceneTarget& target, int32_t value);
bool WriteFloat(SceneTarget& target, float value);
bool WriteFloats(SceneTarget& target, const float* values, uint32_t count);

// Writes tag and a 0 length and gives the position of the length field.
bool OpenChunk(SceneTarget& target, uint32_t tag, int64_t& lengthPosition);
// Writes the length of everything after the length field into it and
// returns to the end.
bool CloseChunk(SceneTarget& target, int64_t lengthPosition);

// The end of a scene: the end chunk (its tag and a 0 length), then the
// number of bytes from start, the scene's first byte, to the end chunk's
// last byte.
bool WriteSceneEnd(SceneTarget& target, int64_t start);
