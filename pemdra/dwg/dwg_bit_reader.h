// DwgBitReader: the one checked reader under every DWG parse. It reads the
// DWG bit codes (B, BB, 3B, BS, BL, BLL, BD, DD, RC, RS, RL, RD, MC, MS, H,
// T, CMC, BE, BT) from a block of memory that outlives it, most significant
// bit first, raw values little-endian. A read that would pass the end of
// the data, or a value the destination cannot hold, fails; the failure is
// sticky, so a caller may read a run of fields and check Failed() once.
// A failed read leaves its destination as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "oc_point.h"
#include "oc_string.h"
#include "pemdra_api.h"

class PEMDRA_API DwgBitReader {
public:
    DwgBitReader();
    explicit DwgBitReader(std::span<const unsigned char> data);

    // The version switches BE and BT: 15 (R2000) reads their leading flag
    // bit, earlier versions do not.
    int version;

    // Position in bits from the first byte; false (and failed) beyond the
    // end of the data.
    bool Seek(uint64_t bitPosition);
    bool SeekByte(uint64_t byteOffset) { return Seek(byteOffset * 8); }
    uint64_t Position() const { return position_; }
    uint64_t BitsLeft() const { return Failed() ? 0 : size_ * 8 - position_; }
    size_t Size() const { return size_; }
    bool Failed() const { return failed_; }
    // Failure reported by a caller that found the data wrong.
    void Fail() { failed_ = true; }

    // n bits (n at most 8) as one number, first bit most significant.
    bool GetB(unsigned char* out, int n = 1);
    bool GetBB(unsigned char* out);
    // Up to three bits, stopping at the first 0: 0, 2, 6 or 7.
    bool Get3B(unsigned char* out);
    bool GetRC(unsigned char* out);
    bool GetRS(int16_t* out);
    bool GetRL(int32_t* out);
    bool GetRD(double* out);
    // Code 0 a raw short, 1 a raw byte (0 to 255), 2 the value 0, 3 256.
    bool GetBS(int16_t* out);
    // Code 0 a raw long, 1 a raw byte, 2 the value 0; code 3 leaves out.
    bool GetBL(int32_t* out);
    // A 3-bit byte count, then that many bytes, least significant first.
    bool GetBLL(uint64_t* out);
    // Code 0 a raw double, 1 the value 1.0, 2 the value 0.0; 3 leaves out.
    bool GetBD(double* out);
    // out holds the default on entry: code 0 keeps it, 1 replaces its four
    // low bytes, 2 its bytes 4 and 5 and then its four low bytes, 3 all.
    bool GetDD(double* out);
    bool Get2RD(OCPoint2D* out);
    bool Get3RD(OCPoint3D* out);
    bool Get2BD(OCPoint2D* out);
    bool Get3BD(OCPoint3D* out);
    bool Get3DD(OCPoint3D* out);
    // Modular char: 7 bits a byte while the top bit is set, the last byte
    // giving 6 bits and the sign. Fails beyond 32 bits.
    bool GetMC(int32_t* out);
    // Unsigned modular char: 7 bits a byte, the last byte too. Fails
    // beyond 32 bits.
    bool GetUMC(uint32_t* out);
    // Modular short: 15 bits a raw short while the top bit is set. Fails
    // beyond 31 bits, so the value always fits an int32_t.
    bool GetMS(int32_t* out);
    // A handle reference, made absolute against reference (the object's
    // own handle, 0 for the object's handle itself). Codes that name no
    // handle leave out as it was and succeed.
    bool GetH(uint32_t reference, uint32_t* out);
    // A handle reference as stored: code and the raw value of its bytes.
    bool GetHandleCode(unsigned char* code, uint32_t* value);
    // Text: a bit short length, then that many bytes. The whole text is
    // passed over; out receives at most capacity - 1 of its bytes and a
    // terminating zero. A negative length or one past the data fails.
    bool GetT(char* out, size_t capacity);
    bool GetTV(char* out, size_t capacity) { return GetT(out, capacity); }
    // A text into a string, cut to the readers' 255 characters.
    bool GetT(OCString* out);
    // A colour: its index as a bit short in R13 to R2000.
    bool GetCMC(int16_t* out) { return GetBS(out); }
    // Extrusion: version 15 gives (0, 0, 1) by one bit; else three BD.
    bool GetBE(OCPoint3D* out);
    // Thickness: version 15 gives 0.0 by one bit; else one BD.
    bool GetBT(double* out);
    // n raw bytes, each as 8 bits from the current position.
    bool GetBytes(unsigned char* out, size_t n);
    bool Skip(uint64_t bits);

private:
    bool Get3(OCPoint3D* out, bool (DwgBitReader::*read)(double*));
    // n bits (n at most 64) as one number, first bit most significant.
    bool Bits(int n, uint64_t* out);
    // n raw bytes as one little-endian number (n at most 8).
    bool RawLittle(int n, uint64_t* out);

    const unsigned char* data_;
    size_t size_;
    uint64_t position_;
    bool failed_;
};

// One count read from a file and the fewest bits each of its entries takes.
struct DwgCount {
    int64_t count;
    int64_t minBits;
};

// The one check of counts against the data: true when the entries of all
// the counts together fit in what the reader has left. A negative count,
// or counts the data cannot hold, fail the reader (sticky) and answer
// false, before anything is allocated or looped over.
PEMDRA_API bool DwgCountsFit(DwgBitReader& in, std::initializer_list<DwgCount> counts);
inline bool DwgCountFits(DwgBitReader& in, int64_t count, int64_t minBits) {
    return DwgCountsFit(in, {{count, minBits}});
}
