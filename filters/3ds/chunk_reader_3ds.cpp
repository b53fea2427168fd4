/*
 * Decodes little-endian values from a byte buffer while a stack of end offsets says how far the
 * current chunk reaches. OpenChunk pushes an end and CloseChunk pops it, so the caller must pair
 * the two. The value readers pass through Take or TakeRun before touching the data, while ReadName
 * bounds its own search by Left(). After a failure they return false without moving until Recover
 * clears it.
 */
#include "chunk_reader_3ds.h"

#include <cstdio>
#include <cstring>

namespace {

std::string Hex(uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", unsigned(v));
    return text;
}

}  // namespace

std::string ChunkPlace3ds(uint16_t id, size_t start) {
    return "chunk " + Hex(id) + " at byte " + std::to_string(start);
}

ChunkReader3ds::ChunkReader3ds(const uint8_t* data_, size_t size_) : data(data_), size(size_), limit(size_) {
    // limits[d] is the end of the chunk opened at depth d, with the end of the data at the bottom;
    // between calls limit equals limits[depth].
    limits[0] = size_;
}

bool ChunkReader3ds::Fail(const std::string& why) {
    if (!failed) {
        failed = true;
        reason = why;
    }
    return false;
}

bool ChunkReader3ds::Take(size_t n, const char* what) {
    if (failed) return false;
    if (n > Left())
        return Fail(std::string(what) + " at byte " + std::to_string(position) + " runs past the end of its chunk");
    return true;
}

// A run that is too long asks Take for one byte more than is left, which is sure to fail with the
// usual message. With 10 bytes left, two floats pass and three do not.
bool ChunkReader3ds::TakeRun(size_t n, size_t width, const char* what) {
    // n x width compared without the product, which could wrap.
    return n <= Left() / width ? Take(n * width, what) : Take(Left() + 1, what);
}

bool ChunkReader3ds::OpenChunk(ChunkHead3ds* head) {
    if (failed) return false;
    const size_t at = position;
    if (Left() < 6) return Fail("a chunk head at byte " + std::to_string(at) + " runs past the end of the data");
    ReadU16(&head->id);
    ReadU32(&head->claimed);
    head->start = uint32_t(at);
    head->length = head->claimed;
    head->cut = false;
    auto where = [&] { return ChunkPlace3ds(head->id, at); };
    if (head->claimed < 6)
        return Fail(where() + " has length " + std::to_string(head->claimed) + ", shorter than its head");
    // Compared as sizes, so that no sum wraps.
    if (head->claimed > limit - at) {
        // In a parent ending at 130, a chunk at 100 claiming 50 keeps 30. Only at depth 0 does a
        // cut mean that the data itself ran out.
        head->length = uint32_t(limit - at);
        head->cut = true;
        truncated = truncated || depth == 0;
    }
    // Must come before the push: limits has MaxDepth + 1 slots, the last of them for depth 64.
    if (depth >= MaxDepth) return Fail(where() + " is nested deeper than " + std::to_string(MaxDepth) + " chunks");
    limits[++depth] = at + head->length;
    limit = at + head->length;
    return true;
}

void ChunkReader3ds::CloseChunk() {
    if (depth == 0) return;
    // Jumps to the chunk's end however much of its payload was read, so unread content is passed
    // over.
    position = limits[depth];
    limit = limits[--depth];
}

void ChunkReader3ds::Recover(int chunkDepth) {
    // limits[chunkDepth] still holds that chunk's end, as deeper chunks only write higher slots.
    // Depth 0 is refused, so a failure outside any chunk stands.
    if (chunkDepth < 1 || chunkDepth > depth) return;
    failed = false;
    reason.clear();
    depth = chunkDepth;
    limit = limits[depth];
    position = limit;
}

bool ChunkReader3ds::ReadU8(uint8_t* v) {
    if (!Take(1, "a byte")) return false;
    *v = data[position++];
    return true;
}

bool ChunkReader3ds::ReadU16(uint16_t* v) { return ReadU16s(v, 1); }

bool ChunkReader3ds::ReadU16s(uint16_t* v, size_t n) {
    if (!TakeRun(n, 2, "a run of 16-bit values")) return false;
    for (size_t i = 0; i < n; ++i, position += 2) v[i] = uint16_t(data[position] | data[position + 1] << 8);
    return true;
}

bool ChunkReader3ds::ReadU32(uint32_t* v) {
    if (!Take(4, "a 32-bit value")) return false;
    *v = uint32_t(data[position]) | uint32_t(data[position + 1]) << 8 | uint32_t(data[position + 2]) << 16 |
         uint32_t(data[position + 3]) << 24;
    position += 4;
    return true;
}

bool ChunkReader3ds::ReadFloat(float* v) { return ReadFloats(v, 1); }

bool ChunkReader3ds::ReadFloats(float* v, size_t n) {
    if (!TakeRun(n, 4, "a run of floats")) return false;
    for (size_t i = 0; i < n; ++i) {
        uint32_t bits = uint32_t(data[position]) | uint32_t(data[position + 1]) << 8 |
                        uint32_t(data[position + 2]) << 16 | uint32_t(data[position + 3]) << 24;
        std::memcpy(&v[i], &bits, 4);
        position += 4;
    }
    return true;
}

bool ChunkReader3ds::ReadName(std::string* text) {
    if (failed) return false;
    const void* end = std::memchr(data + position, 0, Left());
    if (!end) return Fail("a name at byte " + std::to_string(position) + " has no end within its chunk");
    size_t n = size_t(static_cast<const uint8_t*>(end) - (data + position));
    // A name of 300 characters keeps 255, but the position moves 301 bytes, so the next read
    // starts after the NUL.
    text->assign(reinterpret_cast<const char*>(data + position), n < MaxNameLength ? n : MaxNameLength);
    position += n + 1;
    return true;
}

bool ChunkReader3ds::Skip(size_t n) {
    if (!Take(n, "a skipped run")) return false;
    position += n;
    return true;
}
