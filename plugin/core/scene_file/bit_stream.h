// Bit streams of the scene file's geometry coding.
//
// Bits fill each byte from its most significant bit down: bit i of the
// stream is bit 7 - i % 8 of byte i / 8. A value of n bits is written
// from its bit n - 1 down to its bit 0. An encoded stream's length is the
// index of the byte holding the position plus one, so a stream ending on a
// byte boundary counts one more, zero, byte.
#pragma once

#include <cstdint>
#include <vector>

// Bits needed for x: 1 + the index of its highest set bit; 0 for 0.
int BitLength(uint32_t x);

class BitWriter {
public:
    std::vector<uint8_t> bytes;  // zero-filled at the start
    uint64_t position = 0;       // bits written
    bool overflow = false;       // a write went past the buffer (a miscounted size)

    BitWriter() = default;  // no buffer: the caller sizes bytes
    explicit BitWriter(uint32_t size) : bytes(size, 0) {}
    // Appends the low n bits of value (n from 0 to 32). A write that does
    // not fit the buffer writes nothing, and neither does any after it.
    void WriteBits(uint32_t value, int n);
    uint32_t Length() const { return uint32_t(position / 8) + 1; }
};

class BitReader {
public:
    const uint8_t* data;
    uint32_t size;
    uint64_t position = 0;  // bits read
    bool failed = false;    // the stream ended before a read was served

    BitReader(const uint8_t* data_, uint32_t size_) : data(data_), size(size_) {}
    // Sets value to 0, then reads n bits (0 to 32) into it; false (and
    // failed) when the stream ends first. The bits are taken a word at a
    // time, not one by one.
    bool ReadBits(uint32_t& value, int n) {
        value = 0;
        if (failed || position + uint64_t(n) > uint64_t(size) * 8) return Fail();
        if (n == 0) return true;
        const uint64_t at = position >> 3;
        const int skip = int(position & 7);
        position += uint64_t(n);
        uint64_t word = 0;
        if (at + 8 <= size) {
            for (int i = 0; i < 8; ++i) word = word << 8 | data[at + uint64_t(i)];
        } else {
            for (int i = 0; i < 8; ++i) word = word << 8 | (at + uint64_t(i) < size ? data[at + uint64_t(i)] : 0);
        }
        value = uint32_t((word << skip) >> (64 - n));
        return true;
    }

private:
    bool Fail() {
        failed = true;
        return false;
    }
};
