// One field list for both directions of a scene file record, and the
// chunk frame of the record writers.
//
// A record's fields are listed once, in file order, in a function template
// over an Io: FieldWriter writes each field, FieldReader reads it into the
// record, so that the writer and the reader of a chunk cannot drift apart.
// The template takes the record const when writing and mutable when
// reading.
#pragma once

#include <cstdint>
#include <cstring>

#include "scene_file_stream.h"
#include "scene_reader.h"

struct FieldWriter {
    SceneTarget& target;
    static constexpr bool Reading = false;

    bool U8(uint8_t value) { return WriteU8(target, value); }
    bool U32(uint32_t value) { return WriteU32(target, value); }
    bool I32(int32_t value) { return WriteI32(target, value); }
    bool Float(float value) { return WriteFloat(target, value); }
    bool Floats(const float* values, uint32_t count) { return WriteFloats(target, values, count); }
    bool Bytes(const void* data, uint32_t size) { return WriteBytes(target, data, size); }
    // A string field of a fixed-size array: at most capacity - 1 characters,
    // so that a field filled to its end is still written as a string.
    bool Text(const char* text, uint32_t capacity) {
        uint32_t length = uint32_t(strnlen(text, capacity - 1));
        return WriteBytes(target, text, length) && WriteU8(target, 0);
    }
    // A heap string, absent for null.
    bool HeapText(char* const& text) { return WriteString(target, text); }
};

struct FieldReader {
    SceneReader& reader;
    static constexpr bool Reading = true;

    bool U8(uint8_t& value) { return ReadU8(reader, value); }
    bool U32(uint32_t& value) { return ReadU32(reader, value); }
    bool I32(int32_t& value) { return ReadI32(reader, value); }
    bool Float(float& value) { return ReadFloat(reader, value); }
    bool Floats(float* values, uint32_t count) { return ReadFloats(reader, values, count); }
    bool Bytes(void* data, uint32_t size) { return ReadBytes(reader, data, size); }
    // At most capacity - 1 characters are kept; the rest is read and dropped.
    bool Text(char* text, uint32_t capacity) { return ReadString(reader, text, capacity); }
    // A new malloc block for a non-empty string; the field must hold none.
    bool HeapText(char*& text) { return ReadString(reader, &text); }
};

// Writes a whole chunk: its tag, its body by body() and its length.
template <typename Body>
bool WriteChunk(SceneTarget& target, uint32_t tag, Body body) {
    int64_t position;
    return OpenChunk(target, tag, position) && body() && CloseChunk(target, position);
}
