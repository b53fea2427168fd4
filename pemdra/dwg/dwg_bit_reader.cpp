/*
 * Decodes the packed fields of a DWG stream from one bit cursor, position_, which can stand
 * anywhere within a byte. Bits and RawLittle check the length, take the bits and advance the
 * cursor; the typed getters build on them, most reading a short code first that says how the value
 * is stored. Once failed_ is set, reads, skips and seeks refuse, so a run of fields can be tested
 * once at its end. The caller sets version before GetBE or GetBT, and calls DwgCountsFit before
 * looping over a count taken from the data.
 */
#include "dwg_bit_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>

// With a size of 0, any read of one bit or more fails. Both constructors leave version at 0, so
// GetBE and GetBT expect no flag bit until the caller sets 15.
DwgBitReader::DwgBitReader() : version(0), data_(nullptr), size_(0), position_(0), failed_(false) {}

DwgBitReader::DwgBitReader(std::span<const unsigned char> data)
    : version(0), data_(data.data()), size_(data.size()), position_(0), failed_(false) {}

bool DwgBitReader::Seek(uint64_t bitPosition) {
    // The position just past the last bit is accepted; a read from there then fails. A seek does
    // not clear an earlier failure.
    if (failed_ || bitPosition > uint64_t(size_) * 8) return failed_ = true, false;
    position_ = bitPosition;
    return true;
}

bool DwgBitReader::Skip(uint64_t bits) {
    // Comparing with what is left, rather than adding to position_ first, keeps a huge count from
    // wrapping round.
    if (failed_ || bits > BitsLeft()) return failed_ = true, false;
    position_ += bits;
    return true;
}

namespace {

// Up to eight bytes from p as one big-endian number, the first byte in the
// top bits; bytes past the end (count below 8) read as 0.
uint64_t BigEndianWord(const unsigned char* p, size_t count) {
    unsigned char bytes[8] = {};
    // The copy stops at the end of the data, and the zeroed array supplies the missing bytes.
    std::memcpy(bytes, p, count < 8 ? count : 8);
    uint64_t word = 0;
    std::memcpy(&word, bytes, 8);
    if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
    return word;
}

}  // namespace

// The bits come a word at a time: the eight bytes from the current one hold
// the current bit and at least 57 after it.
bool DwgBitReader::Bits(int n, uint64_t* out) {
    // The sign is tested before the cast, which would turn a negative n into a huge count.
    if (failed_ || n < 0 || uint64_t(n) > BitsLeft()) return failed_ = true, false;
    // Handled apart because the shift by 64 - n below would be a shift by 64, which is undefined
    // for a 64-bit value.
    if (n == 0) {
        *out = 0;
        return true;
    }
    // Up to 7 bits of the loaded word may lie before the current position, leaving 57 that are
    // certain. Longer reads are split in two; the check above covered both halves, so their
    // results need no test.
    if (n > 57) {
        uint64_t high = 0, low = 0;
        Bits(n - 32, &high);
        Bits(32, &low);
        *out = high << 32 | low;
        return true;
    }
    const size_t byte = size_t(position_ >> 3);
    // The left shift drops the bits already consumed and the right shift brings the n wanted ones
    // to the bottom. At position 13 with n = 5, byte is 1, and the word goes left by 5, then right
    // by 59.
    const uint64_t word = BigEndianWord(data_ + byte, size_ - byte);
    *out = (word << (position_ & 7)) >> (64 - n);
    position_ += uint64_t(n);
    return true;
}

// Raw values are little-endian: on a byte boundary their bytes are taken as
// they lie, elsewhere the bits that hold them are read as one number and
// their bytes turned round.
bool DwgBitReader::RawLittle(int n, uint64_t* out) {
    if (failed_ || n < 0 || n > 8 || uint64_t(n) * 8 > BitsLeft()) return failed_ = true, false;
    if (n == 0) {
        *out = 0;
        return true;
    }
    // For example the bytes 34 12 (hex) give 0x1234 by either path.
    if ((position_ & 7) == 0) {
        unsigned char bytes[8] = {};
        std::memcpy(bytes, data_ + (position_ >> 3), size_t(n));
        uint64_t value = 0;
        for (int i = n - 1; i >= 0; --i) value = value << 8 | bytes[i];
        *out = value;
        position_ += uint64_t(n) * 8;
        return true;
    }
    // Off a byte boundary, 64 bits are more than one Bits word can be sure to hold, so the value
    // is read as two halves, the low one first as it is stored.
    if (n == 8) {
        uint64_t low = 0, high = 0;
        RawLittle(4, &low);
        RawLittle(4, &high);
        *out = high << 32 | low;
        return true;
    }
    uint64_t stream = 0;
    Bits(8 * n, &stream);
    uint64_t value = 0;
    // The first byte read sits highest in stream, so taking bytes from the bottom and pushing them
    // up leaves that first byte lowest in value.
    for (int i = 0; i < n; ++i, stream >>= 8) value = value << 8 | (stream & 0xFF);
    *out = value;
    return true;
}

bool DwgBitReader::GetB(unsigned char* out, int n) {
    if (n > 8) return failed_ = true, false;
    uint64_t value = 0;
    if (n > 0 && !Bits(n, &value)) return false;
    // With n of 0 nothing is read, so an earlier failure has to be tested here.
    if (failed_) return false;
    *out = static_cast<unsigned char>(value);
    return true;
}

bool DwgBitReader::GetBB(unsigned char* out) { return GetB(out, 2); }

bool DwgBitReader::Get3B(unsigned char* out) {
    unsigned char value = 0;
    for (int i = 0; i < 3; ++i) {
        unsigned char bit = 0;
        if (!GetB(&bit)) return false;
        value = static_cast<unsigned char>((value << 1) | bit);
        // The 0 that ends the code is already part of value: bits 1, 0 give 2 and use only two
        // bits.
        if (bit == 0) break;
    }
    *out = value;
    return true;
}

bool DwgBitReader::GetRC(unsigned char* out) { return GetB(out, 8); }

bool DwgBitReader::GetRS(int16_t* out) {
    uint64_t value = 0;
    // The value goes through a local, so a failed read leaves the destination untouched.
    if (!RawLittle(2, &value)) return false;
    *out = static_cast<int16_t>(static_cast<uint16_t>(value));
    return true;
}

bool DwgBitReader::GetRL(int32_t* out) {
    uint64_t value = 0;
    if (!RawLittle(4, &value)) return false;
    *out = static_cast<int32_t>(static_cast<uint32_t>(value));
    return true;
}

bool DwgBitReader::GetRD(double* out) {
    uint64_t value = 0;
    if (!RawLittle(8, &value)) return false;
    *out = std::bit_cast<double>(value);
    return true;
}

bool DwgBitReader::GetBS(int16_t* out) {
    unsigned char code = 0;
    if (!GetBB(&code)) return false;
    uint64_t value = 0;
    switch (code) {
    case 0: return GetRS(out);
    case 1:
        // The byte is not sign-extended: 0xFF gives 255, not -1.
        if (!RawLittle(1, &value)) return false;
        *out = static_cast<int16_t>(value);
        return true;
    case 2: *out = 0; return true;
    default: *out = 256; return true;
    }
}

bool DwgBitReader::GetBL(int32_t* out) {
    unsigned char code = 0;
    if (!GetBB(&code)) return false;
    uint64_t value = 0;
    switch (code) {
    case 0: return GetRL(out);
    case 1:
        if (!RawLittle(1, &value)) return false;
        *out = static_cast<int32_t>(value);
        return true;
    case 2: *out = 0; return true;
    // Succeeds without storing anything, so a caller must give the destination a value beforehand.
    default: return true;
    }
}

bool DwgBitReader::GetBLL(uint64_t* out) {
    uint64_t count = 0;
    if (!Bits(3, &count)) return false;
    // The count is 0 to 7; a count of 0 yields the value 0.
    return RawLittle(static_cast<int>(count), out);
}

bool DwgBitReader::GetBD(double* out) {
    unsigned char code = 0;
    if (!GetBB(&code)) return false;
    switch (code) {
    case 0: return GetRD(out);
    case 1: *out = 1.0; return true;
    case 2: *out = 0.0; return true;
    default: return true;
    }
}

bool DwgBitReader::GetDD(double* out) {
    unsigned char code = 0;
    if (!GetBB(&code)) return false;
    // The default is patched as a bit pattern, not as a number. With 1.0, which is
    // 0x3FF0000000000000, code 1 and a low part of 1 give 0x3FF0000000000001.
    uint64_t value = std::bit_cast<uint64_t>(*out);
    uint64_t low = 0;
    uint64_t middle = 0;
    switch (code) {
    case 0: return true;
    case 1:
        if (!RawLittle(4, &low)) return false;
        value = (value & ~uint64_t(0xFFFFFFFF)) | low;
        break;
    case 2:
        // The two middle bytes come before the four low ones in the stream, so this order matters.
        // The top two bytes of the default stay.
        if (!RawLittle(2, &middle) || !RawLittle(4, &low)) return false;
        value = (value & 0xFFFF000000000000ull) | (middle << 32) | low;
        break;
    default: return GetRD(out);
    }
    *out = std::bit_cast<double>(value);
    return true;
}

bool DwgBitReader::Get2RD(OCPoint2D* out) {
    // Both coordinates are read before either is stored, so a failure on the second leaves the
    // point whole.
    double x = 0, y = 0;
    if (!GetRD(&x) || !GetRD(&y)) return false;
    out->x = x;
    out->y = y;
    return true;
}

bool DwgBitReader::Get3RD(OCPoint3D* out) {
    double x = 0, y = 0, z = 0;
    if (!GetRD(&x) || !GetRD(&y) || !GetRD(&z)) return false;
    out->x = x;
    out->y = y;
    out->z = z;
    return true;
}

bool DwgBitReader::Get2BD(OCPoint2D* out) {
    // Starting from the current values matters, since GetBD leaves its argument alone on code 3.
    double x = out->x, y = out->y;
    if (!GetBD(&x) || !GetBD(&y)) return false;
    out->x = x;
    out->y = y;
    return true;
}

// Three coordinates each read over its own value, stored only when all
// three were read.
bool DwgBitReader::Get3(OCPoint3D* out, bool (DwgBitReader::*read)(double*)) {
    double x = out->x, y = out->y, z = out->z;
    if (!(this->*read)(&x) || !(this->*read)(&y) || !(this->*read)(&z)) return false;
    out->x = x;
    out->y = y;
    out->z = z;
    return true;
}

bool DwgBitReader::Get3BD(OCPoint3D* out) { return Get3(out, &DwgBitReader::GetBD); }

bool DwgBitReader::Get3DD(OCPoint3D* out) { return Get3(out, &DwgBitReader::GetDD); }

bool DwgBitReader::GetMC(int32_t* out) {
    uint64_t value = 0;
    for (int shift = 0;; shift += 7) {
        // Past 32 bits no byte can add to a 32-bit value.
        if (shift > 28) return failed_ = true, false;
        unsigned char byte = 0;
        if (!GetRC(&byte)) return false;
        // A set top bit means more bytes follow, lower groups first. The bytes 82 41 (hex) give 2,
        // then 1 << 7 with the sign bit set: -130.
        if (byte & 0x80) {
            value |= uint64_t(byte & 0x7F) << shift;
            continue;
        }
        value |= uint64_t(byte & 0x3F) << shift;
        // The magnitude is held to 31 bits, so neither the cast nor the negation can overflow.
        if (value > 0x7FFFFFFF) return failed_ = true, false;
        *out = (byte & 0x40) ? -static_cast<int32_t>(value) : static_cast<int32_t>(value);
        return true;
    }
}

bool DwgBitReader::GetUMC(uint32_t* out) {
    uint64_t value = 0;
    for (int shift = 0;; shift += 7) {
        if (shift > 28) return failed_ = true, false;
        unsigned char byte = 0;
        if (!GetRC(&byte)) return false;
        value |= uint64_t(byte & 0x7F) << shift;
        // The fifth byte can carry bits past the 32nd, which the limit on shift alone would let
        // through.
        if (value > 0xFFFFFFFF) return failed_ = true, false;
        if (!(byte & 0x80)) break;
    }
    *out = static_cast<uint32_t>(value);
    return true;
}

bool DwgBitReader::GetMS(int32_t* out) {
    uint64_t value = 0;
    for (int shift = 0;; shift += 15) {
        if (shift > 30) return failed_ = true, false;
        uint64_t word = 0;
        if (!RawLittle(2, &word)) return false;
        // The raw shorts 0x8005 and 0x0001 give 5 + (1 << 15) = 32773.
        value |= (word & 0x7FFF) << shift;
        if (value > 0x7FFFFFFF) return failed_ = true, false;
        if (!(word & 0x8000)) break;
    }
    *out = static_cast<int32_t>(value);
    return true;
}

bool DwgBitReader::GetHandleCode(unsigned char* code, uint32_t* value) {
    uint64_t header = 0;
    if (!Bits(8, &header)) return false;
    const unsigned char c = static_cast<unsigned char>(header >> 4);
    const int counter = static_cast<int>(header & 0x0F);
    uint32_t number = 0;
    // Codes 6 and 8 step from the reference and carry no bytes; codes the
    // format does not define carry none either.
    const bool hasBytes = c == 0 || c == 2 || c == 3 || c == 4 || c == 5 || c == 10 || c == 12;
    if (hasBytes) {
        for (int i = 0; i < counter; ++i) {
            uint64_t byte = 0;
            if (!Bits(8, &byte)) return false;
            // Handle bytes come most significant first, unlike the raw values.
            number = (number << 8) | static_cast<uint32_t>(byte);
        }
    }
    *code = c;
    *value = number;
    return true;
}

bool DwgBitReader::GetH(uint32_t reference, uint32_t* out) {
    unsigned char code = 0;
    uint32_t value = 0;
    if (!GetHandleCode(&code, &value)) return false;
    switch (code) {
    case 0:
    case 2:
    case 3:
    case 4:
    case 5: *out = value; break;
    // Codes 6 to 12 are relative. With reference 0x20, the bytes A1 05 (hex) are code 10 with one
    // byte of value 5, so the handle is 0x25.
    case 6: *out = reference + 1; break;
    case 8: *out = reference - 1; break;
    case 10: *out = reference + value; break;
    case 12: *out = reference - value; break;
    default: break;
    }
    return true;
}

bool DwgBitReader::GetT(char* out, size_t capacity) {
    int16_t length = 0;
    if (!GetBS(&length)) return false;
    // Checking the whole length first rejects a negative one before the casts below, and means the
    // copy and the skip cannot run short.
    if (!DwgCountFits(*this, length, 8)) return false;
    // The bytes kept, then the rest passed over.
    const size_t kept = capacity > 0 ? std::min(size_t(length), capacity - 1) : 0;
    GetBytes(reinterpret_cast<unsigned char*>(out), kept);
    // The cursor must land after the full text even when it is cut: length 300 with capacity 256
    // keeps 255 bytes and skips 45, or 360 bits.
    Skip((uint64_t(length) - kept) * 8);
    if (capacity > 0) out[kept] = '\0';
    return true;
}

bool DwgBitReader::GetT(OCString* out) {
    char text[256];
    if (!GetT(text, sizeof(text))) return false;
    *out = text;
    return true;
}

bool DwgBitReader::GetBE(OCPoint3D* out) {
    if (version == 15) {
        unsigned char standard = 0;
        if (!GetB(&standard)) return false;
        if (standard) {
            *out = OCPoint3D(0.0, 0.0, 1.0);
            return true;
        }
    }
    // A clear flag bit is followed by the three coordinates in full; earlier versions start with
    // them directly.
    return Get3BD(out);
}

bool DwgBitReader::GetBT(double* out) {
    if (version == 15) {
        unsigned char zero = 0;
        if (!GetB(&zero)) return false;
        if (zero) {
            *out = 0.0;
            return true;
        }
    }
    return GetBD(out);
}

bool DwgBitReader::GetBytes(unsigned char* out, size_t n) {
    if (failed_ || uint64_t(n) * 8 > BitsLeft()) return failed_ = true, false;
    // With shift 3, an output byte takes the low 5 bits of one source byte and the high 3 of the
    // next.
    const unsigned shift = unsigned(position_ & 7);
    const unsigned char* from = data_ + (position_ >> 3);
    if (shift == 0) {
        if (n > 0) std::memcpy(out, from, n);
    } else {
        // Each byte straddles two: the last one's low bits and the next
        // one's high bits (which lie within the data, n bytes being left).
        for (size_t i = 0; i < n; ++i)
            out[i] = static_cast<unsigned char>(from[i] << shift | from[i + 1] >> (8 - shift));
    }
    position_ += uint64_t(n) * 8;
    return true;
}

bool DwgCountsFit(DwgBitReader& in, std::initializer_list<DwgCount> counts) {
    // Each count is held below 2^32 and each size of entry is a few hundred
    // bits at most, so the sum cannot overflow.
    uint64_t bits = 0;
    for (const DwgCount& c : counts) {
        if (c.count < 0 || c.count > int64_t(UINT32_MAX) || c.minBits < 0 || c.minBits > 4096) {
            in.Fail();
            return false;
        }
        bits += uint64_t(c.count) * uint64_t(c.minBits);
    }
    // The total is compared, not each count alone: 10 entries of 8 bits and 5 of 16 need 160 bits,
    // and fail with 159 left.
    if (bits > in.BitsLeft()) {
        in.Fail();
        return false;
    }
    // Counts of zero need no bits and would pass the test above even on a failed reader, so the
    // sticky state decides here.
    return !in.Failed();
}
