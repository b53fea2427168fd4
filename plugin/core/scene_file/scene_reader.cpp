/*
 * Serves bytes from an open file or a memory block through one set of functions, which branch on
 * whether `file` is set. Numbers, strings and chunk heads all come down to ReadBytes or
 * ReadCharacters, and both refuse once `failed` is set. The reader does not hold its own position:
 * that lives in the FILE or in the caller's cursor, so whoever shares it sees it move. OnFile and
 * OnMemory mark an unusable source failed from the start.
 */
#include "scene_reader.h"

#include <cstdlib>
#include <cstring>

#include "file_position.h"

SceneReader SceneReader::OnFile(FILE* file) {
    SceneReader reader = {};
    reader.file = file;
    reader.fileEnd = FileSize(file);
    if (reader.fileEnd < 0) reader.failed = 1;
    return reader;
}

SceneReader SceneReader::OnMemory(const uint8_t** cursor, const uint8_t* end) {
    SceneReader reader = {};
    reader.cursor = cursor;
    reader.end = end;
    if (!cursor || !*cursor || end < *cursor) reader.failed = 1;
    return reader;
}

uint64_t SceneReader::Remaining() const {
    if (failed) return 0;
    if (!file) return (cursor && *cursor && end > *cursor) ? uint64_t(end - *cursor) : 0;
    int64_t position = FileTell(file);
    // A position past the recorded end counts as nothing left; the negative difference would
    // otherwise become a huge number in the cast to unsigned.
    if (position < 0 || position > fileEnd) return 0;
    return uint64_t(fileEnd - position);
}

bool SceneReader::Has(uint64_t n) {
    if (failed) return false;
    return n <= Remaining() || Fail();
}

bool SceneReader::Fail() {
    failed = 1;
    return false;
}

bool ReadBytes(SceneReader& reader, void* buffer, uint32_t size) {
    if (reader.failed) return false;
    if (reader.file) {
        return std::fread(buffer, 1, size, reader.file) == size || reader.Fail();
    }
    // fread reports a short file by itself, but memcpy checks nothing, so the memory form has to
    // ask first.
    if (!reader.Has(size)) return false;
    if (size > 0) std::memcpy(buffer, *reader.cursor, size);
    *reader.cursor += size;
    return true;
}

bool ReadU8(SceneReader& reader, uint8_t& value) { return ReadBytes(reader, &value, 1); }
bool ReadU32(SceneReader& reader, uint32_t& value) { return ReadBytes(reader, &value, 4); }
bool ReadI32(SceneReader& reader, int32_t& value) { return ReadBytes(reader, &value, 4); }
bool ReadFloat(SceneReader& reader, float& value) { return ReadBytes(reader, &value, 4); }

bool ReadFloats(SceneReader& reader, float* values, uint32_t count) {
    // The product is taken in 64 bits: a count of 0x40000001 needs 4294967300 bytes, where 32 bits
    // would wrap to 4 and pass the check.
    return reader.Has(uint64_t(count) * 4) && ReadBytes(reader, values, count * 4);
}

bool SkipBytes(SceneReader& reader, uint32_t size) {
    // Files are checked too, because a seek beyond the end can succeed and the shortage would show
    // only at a later read.
    if (!reader.Has(size)) return false;
    if (reader.file) {
        int64_t position = FileTell(reader.file);
        return FileSeek(reader.file, position + size) || reader.Fail();
    }
    *reader.cursor += size;
    return true;
}

bool ReadCount(SceneReader& reader, uint32_t& count, uint32_t bytesEach) {
    return ReadU32(reader, count) && reader.Has(uint64_t(count) * bytesEach);
}

bool ReadLength(SceneReader& reader, uint32_t& length) { return ReadCount(reader, length, 1); }

namespace {

// The string's characters up to its NUL, which is consumed; false when the
// source ends first. Calls take(c) for every character.
template <typename Take>
bool ReadCharacters(SceneReader& reader, Take take) {
    if (reader.failed) return false;
    if (!reader.file) {
        const uint8_t* start = *reader.cursor;
        const void* nul = std::memchr(start, 0, size_t(reader.end - start));
        if (!nul) {
            *reader.cursor = reader.end;
            return reader.Fail();
        }
        for (const uint8_t* p = start; p != nul; ++p) take(char(*p));
        *reader.cursor = static_cast<const uint8_t*>(nul) + 1;
        return true;
    }
    for (;;) {
        int c = std::fgetc(reader.file);
        if (c == EOF) return reader.Fail();
        if (c == 0) return true;
        take(char(c));
    }
}

}  // namespace

bool ReadString(SceneReader& reader, char** text) {
    char* block = nullptr;
    size_t length = 0, capacity = 0;
    bool outOfMemory = false;
    bool ok = ReadCharacters(reader, [&](char c) {
        if (outOfMemory) return;
        // Keeps room for the character and its NUL: 16 bytes hold 15 characters, and the 16th
        // doubles the block to 32.
        if (length + 1 >= capacity) {
            capacity = capacity ? capacity * 2 : 16;
            char* grown = static_cast<char*>(std::realloc(block, capacity));
            if (!grown) {
                outOfMemory = true;
                return;
            }
            block = grown;
        }
        block[length++] = c;
        block[length] = '\0';
    });
    if (outOfMemory) ok = reader.Fail();
    if (!ok || length == 0) {
        std::free(block);
        return ok;
    }
    // Trims the doubled block to the text and its NUL. A failed realloc leaves the old block
    // valid, so that one is handed over instead.
    char* exact = static_cast<char*>(std::realloc(block, length + 1));
    *text = exact ? exact : block;
    return true;
}

bool ReadString(SceneReader& reader, char* buffer, uint32_t capacity) {
    uint32_t length = 0;
    if (capacity > 0) buffer[0] = '\0';
    return ReadCharacters(reader, [&](char c) {
        // Written as an addition so that capacity 0 stores nothing; capacity - 1 would wrap to a
        // huge limit.
        if (length + 1 >= capacity) return;
        buffer[length++] = c;
        buffer[length] = '\0';
    });
}

bool ReadChunkHead(SceneReader& reader, ChunkHead& head) {
    return ReadU32(reader, head.tag) && ReadU32(reader, head.length);
}
