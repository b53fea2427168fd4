// SceneReader: the source of every read of a scene file, and the one way
// the scene readers take bytes that came from outside.
//
// It reads from an open file or from a block in memory (a decompressed
// payload, or a scene held in memory). Every read is checked against what
// remains of the source; the first read that cannot be served sets `failed`,
// and every later read fails too, so a reader may read a run of fields and
// test once. Counts, lengths and offsets taken from the data are checked
// with Has or ReadCount before anything is allocated for them.
#pragma once

#include <cstdint>
#include <cstdio>

#include "scene_file_chunks.h"

struct SceneReader {
    FILE* file;              // open file, or null
    const uint8_t** cursor;  // when file is null: the next unread byte, advanced by each read
    const uint8_t* end;      // memory form: one past the last byte of the block
    int64_t fileEnd;         // file form: the file's size when the reader was made
    uint8_t failed;          // a read could not be served

    static SceneReader OnFile(FILE* file);
    static SceneReader OnMemory(const uint8_t** cursor, const uint8_t* end);

    // Bytes left in the source (0 once failed).
    uint64_t Remaining() const;
    // True when at least n bytes remain; otherwise the reader fails.
    bool Has(uint64_t n);
    // Marks the reader failed and returns false.
    bool Fail();
};

// True when size bytes were read into buffer.
bool ReadBytes(SceneReader& reader, void* buffer, uint32_t size);
bool ReadU8(SceneReader& reader, uint8_t& value);
bool ReadU32(SceneReader& reader, uint32_t& value);
bool ReadI32(SceneReader& reader, int32_t& value);
bool ReadFloat(SceneReader& reader, float& value);
bool ReadFloats(SceneReader& reader, float* values, uint32_t count);
// Skips size bytes.
bool SkipBytes(SceneReader& reader, uint32_t size);

// Reads a count of records that take at least bytesEach bytes of the
// source each, and fails unless that many bytes remain.
bool ReadCount(SceneReader& reader, uint32_t& count, uint32_t bytesEach);

// Reads a length of bytes that follow in the source and fails unless they
// remain.
bool ReadLength(SceneReader& reader, uint32_t& length);

// Allocating mode: a non-empty string becomes a new malloc block in *text;
// an empty one allocates nothing and leaves *text as it was. True when the
// terminating NUL was read.
bool ReadString(SceneReader& reader, char** text);
// Fixed-buffer mode: buffer (capacity bytes) receives the string's first
// capacity - 1 characters and a NUL; the rest is read and dropped.
bool ReadString(SceneReader& reader, char* buffer, uint32_t capacity);

bool ReadChunkHead(SceneReader& reader, ChunkHead& head);
