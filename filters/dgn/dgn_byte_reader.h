// DgnByteReader: the checked reader under the design-file parse. It reads
// the words, longs (two words, high word first) and VAX reals of a file held
// in memory, never past the end of the data nor past the limit of the
// element being read. Its first failure is sticky, with a one-line reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class DgnByteReader {
public:
    DgnByteReader(const uint8_t* data, size_t size) : data(data), size(size), limit(size) {}

    bool ReadByte(uint8_t* v);
    bool ReadWord(uint16_t* v);
    // Two words, the more significant first. Here, where the compiler can
    // fold it into the point reads that call it millions of times.
    bool ReadLong(int32_t* v) {
        if (!Take(4, "data")) return false;
        const uint8_t* p = data + position;
        *v = int32_t(uint32_t(p[2]) | uint32_t(p[3]) << 8 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 24);
        position += 4;
        return true;
    }
    // A VAX D-float of four words, as an IEEE double.
    bool ReadReal(double* v);
    bool Skip(size_t n);

    size_t Position() const { return position; }
    void Seek(size_t p) { position = p < limit ? p : limit; }
    // Reads are held within [position, end): an element's own bytes.
    void SetLimit(size_t end) { limit = end < size ? end : size; }
    size_t Limit() const { return limit; }
    size_t Size() const { return size; }
    size_t Left() const { return limit - position; }
    const uint8_t* Data() const { return data; }

    bool Failed() const { return failed; }
    const std::string& Reason() const { return reason; }
    bool Fail(const std::string& why);

private:
    bool Take(size_t n, const char* what) {
        if (failed) return false;
        return n <= limit - position || TakeFails(what);
    }
    bool TakeFails(const char* what);

    const uint8_t* data;
    size_t size;
    size_t position = 0;
    size_t limit;
    bool failed = false;
    std::string reason;
};

// The VAX D-float of the 8 bytes at p (four little-endian words, most
// significant word first) as an IEEE double.
double DgnVaxToDouble(const uint8_t* p);
