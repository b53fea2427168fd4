// ChunkReader3ds: the checked reader under the 3DS parse. It reads the
// little-endian values of a file held in memory within nested limits: each
// chunk opened narrows the readable bytes to its own extent, so a payload
// cannot read into its neighbour and a chunk cannot claim bytes its parent
// does not have: one that claims more is cut at its parent's end, and the
// top-level chunk of a file cut short at the end of the data. Its first
// failure is sticky, with a one-line reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A chunk's head as opened: where it starts, the length its head claims
// and the length it keeps, which is less when it was cut.
struct ChunkHead3ds {
    uint16_t id = 0;
    uint32_t start = 0;    // offset of the id
    uint32_t length = 0;   // the bytes it keeps, head included
    uint32_t claimed = 0;  // the length its head gives
    bool cut = false;      // length < claimed
};

// "chunk 0x4D4D at byte 0": a chunk as messages name it.
std::string ChunkPlace3ds(uint16_t id, size_t start);

class ChunkReader3ds {
public:
    ChunkReader3ds(const uint8_t* data, size_t size);

    // Opens the chunk at the position: its 6-byte head (u16 id, u32 length
    // counting the head), checked against the current limit, which becomes
    // the chunk's end. A chunk that reaches past its parent's end, or a
    // top-level one past the end of the data, ends there (head->cut), so
    // that its parent ends with it. False (and failed) for a head that does
    // not fit, a length under 6, or nesting deeper than MaxDepth.
    bool OpenChunk(ChunkHead3ds* head);
    // Moves to the end of the innermost open chunk and restores its
    // parent's limit.
    void CloseChunk();
    // Forgets a failure met inside the chunk opened at depth: the chunks
    // opened within it are closed and it stays open, its position at its
    // end, for CloseChunk.
    void Recover(int chunkDepth);

    bool ReadU8(uint8_t* v);
    bool ReadU16(uint16_t* v);
    bool ReadU32(uint32_t* v);
    bool ReadFloat(float* v);
    // n little-endian floats.
    bool ReadFloats(float* v, size_t n);
    // n little-endian u16 values.
    bool ReadU16s(uint16_t* v, size_t n);
    // The bytes up to a NUL within the chunk, NUL passed; the text keeps at
    // most MaxNameLength characters of it.
    bool ReadName(std::string* text);
    // n bytes passed over within the chunk.
    bool Skip(size_t n);

    // Bytes left before the innermost limit.
    size_t Left() const { return limit - position; }
    size_t Position() const { return position; }
    size_t Size() const { return size; }
    int Depth() const { return depth; }
    // Whether the data ends before the top-level chunk it holds.
    bool Truncated() const { return truncated; }
    bool Failed() const { return failed; }
    const std::string& Reason() const { return reason; }
    // Fails the read with the reason, unless it has failed already.
    bool Fail(const std::string& why);

    static constexpr int MaxDepth = 64;
    static constexpr size_t MaxNameLength = 255;

private:
    bool Take(size_t n, const char* what);
    bool TakeRun(size_t n, size_t width, const char* what);

    const uint8_t* data;
    size_t size;
    size_t position = 0;
    size_t limit;
    int depth = 0;
    size_t limits[MaxDepth + 1];
    bool failed = false;
    bool truncated = false;
    std::string reason;
};
