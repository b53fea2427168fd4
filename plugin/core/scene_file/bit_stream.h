// Bit streams of the scene file's geometry coding.
//
// Bits fill each byte from its most significant bit down: bit index i of
// the current byte has the value 1 << (7 - i). A value of n bits is written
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
    uint32_t byteIndex = 0;
    int bitIndex = 0;
    bool overflow = false;  // a write went past the buffer (a miscounted size)

    BitWriter() = default;  // no buffer: the caller sizes bytes
    explicit BitWriter(uint32_t size) : bytes(size, 0) {}
    // Appends the low n bits of value (n from 0 to 32).
    void WriteBits(uint32_t value, int n);
    uint32_t Length() const { return byteIndex + 1; }
};

class BitReader {
public:
    const uint8_t* data;
    uint32_t size;
    uint32_t byteIndex = 0;
    int bitIndex = 0;
    bool failed = false;  // the stream ended before a read was served

    BitReader(const uint8_t* data_, uint32_t size_) : data(data_), size(size_) {}
    // Sets value to 0, then reads n bits (0 to 32) into it; false (and
    // failed) when the stream ends first.
    bool ReadBits(uint32_t& value, int n);
};
