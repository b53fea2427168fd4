#include "bit_stream.h"

int BitLength(uint32_t x) {
    int bits = 0;
    while (x != 0) {
        ++bits;
        x >>= 1;
    }
    return bits;
}

void BitWriter::WriteBits(uint32_t value, int n) {
    for (int i = n - 1; i >= 0; --i) {
        if (byteIndex >= bytes.size()) {
            overflow = true;
            return;
        }
        if ((value >> i) & 1u) bytes[byteIndex] |= uint8_t(0x80u >> bitIndex);
        if (++bitIndex == 8) {
            bitIndex = 0;
            ++byteIndex;
        }
    }
}

bool BitReader::ReadBits(uint32_t& value, int n) {
    value = 0;
    for (int i = 0; i < n; ++i) {
        if (failed || byteIndex >= size) {
            failed = true;
            return false;
        }
        value = (value << 1) | ((data[byteIndex] >> (7 - bitIndex)) & 1u);
        if (++bitIndex == 8) {
            bitIndex = 0;
            ++byteIndex;
        }
    }
    return !failed;
}
