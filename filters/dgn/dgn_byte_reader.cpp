/*
 * Each read asks Take for its whole width before it touches data and moves position only on
 * success, so a failed read leaves both position and output alone. Once Fail has kept its first
 * reason, Take refuses further reads.
 */
#include "dgn_byte_reader.h"

#include <cstring>

bool DgnByteReader::Fail(const std::string& why) {
    if (!failed) {
        failed = true;
        reason = why;
    }
    return false;
}

bool DgnByteReader::TakeFails(const char* what) { return Fail(std::string("the element ends inside its ") + what); }

bool DgnByteReader::ReadByte(uint8_t* v) {
    if (!Take(1, "data")) return false;
    *v = data[position++];
    return true;
}

bool DgnByteReader::ReadWord(uint16_t* v) {
    if (!Take(2, "data")) return false;
    *v = uint16_t(data[position] | data[position + 1] << 8);
    position += 2;
    return true;
}

bool DgnByteReader::ReadReal(double* v) {
    if (!Take(8, "data")) return false;
    *v = DgnVaxToDouble(data + position);
    position += 8;
    return true;
}

bool DgnByteReader::Skip(size_t n) {
    if (!Take(n, "data")) return false;
    position += n;
    return true;
}

double DgnVaxToDouble(const uint8_t* p) {
    // Words in file order, most significant first, each little-endian.
    uint64_t vax = 0;
    for (int w = 0; w < 4; ++w) vax = vax << 16 | uint64_t(p[2 * w] | p[2 * w + 1] << 8);
    const uint64_t sign = vax >> 63;
    const uint64_t exponent = (vax >> 55) & 0xFF;
    const uint64_t fraction = vax & ((uint64_t(1) << 55) - 1);
    uint64_t ieee = sign << 63;
    if (exponent != 0) {
        // The D-float exponent of 1.0 is 129, the IEEE one 1023, hence 894. An exponent of 0 skips
        // this and leaves a zero.
        ieee |= (exponent + 894) << 52;
        ieee |= fraction >> 3;
        // Marks in the lowest bit that the three dropped bits were not all 0.
        if (fraction & 7) ieee |= 1;
    }
    double d;
    std::memcpy(&d, &ieee, sizeof d);
    return d;
}
