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
    if (n == 0 || overflow) return;
    const uint64_t end = position + uint64_t(n);
    if ((end + 7) / 8 > bytes.size()) {
        overflow = true;
        return;
    }
    // The n bits placed below the bits of the current byte already
    // written, in a word whose top byte is that byte.
    const int skip = int(position & 7);
    const uint64_t bits = (uint64_t(value) << (64 - n)) >> skip;
    uint8_t* out = bytes.data() + position / 8;
    const int touched = (skip + n + 7) / 8;
    for (int i = 0; i < touched; ++i) out[i] |= uint8_t(bits >> (56 - 8 * i));
    position = end;
}
