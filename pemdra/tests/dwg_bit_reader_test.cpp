// The DWG bit codes read from hand-made bit strings with known values,
// each at its edges, and every read that would pass the end refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "dwg_bit_reader.h"
#include "dwg_crc.h"
#include "dwg_test_bits.h"

namespace {

using Bytes = std::vector<unsigned char>;

// "0101 1..." to bytes, most significant bit first, the last byte padded
// with zeros; blanks are for the reader of the test.
Bytes BitString(const std::string& bits) {
    Bytes bytes;
    int n = 0;
    for (char c : bits) {
        if (c != '0' && c != '1') continue;
        // Each new byte starts as zero, which supplies the padding: "101" becomes 0xA0.
        if (n % 8 == 0) bytes.push_back(0);
        if (c == '1') bytes.back() |= static_cast<unsigned char>(0x80 >> (n % 8));
        ++n;
    }
    return bytes;
}

// The bits of a byte, most significant first.
std::string Byte(unsigned value) {
    std::string bits;
    for (int i = 7; i >= 0; --i) bits += ((value >> i) & 1) ? '1' : '0';
    // The blank keeps joined strings legible and does no harm, since BitString passes over it.
    return bits + ' ';
}

// The low n bytes, least significant byte first but each with its most significant bit first:
// 0x0102 in two bytes is "00000010 00000001 ".
std::string LittleBytes(uint64_t value, int n) {
    std::string bits;
    for (int i = 0; i < n; ++i) bits += Byte((value >> (8 * i)) & 0xFF);
    return bits;
}

// One code as bits, the value it must give and the number of bits it must use up. The expected
// value is 64 bits wide so that one table type serves the signed and unsigned reads.
struct IntCase {
    const char* name;
    std::string bits;
    int64_t expected;
    uint64_t bitsRead;
};

// Runs each case on a fresh reader at bit 0. The destination starts at initial, which should
// differ from the expected value unless the code is meant to leave it alone. The position is
// checked as well, because a read can give the right value and still leave the next field
// misaligned.
template <typename T, typename Read>
void CheckInts(const std::vector<IntCase>& cases, T initial, Read read) {
    for (const IntCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = BitString(c.bits);
        DwgBitReader reader(bytes);
        T value = initial;
        ASSERT_TRUE(read(reader, &value));
        EXPECT_EQ(int64_t(value), c.expected);
        EXPECT_EQ(reader.Position(), c.bitsRead);
    }
}

// The starting value 9 cannot come from one, two or three bits, so a read that stores nothing is
// noticed.
TEST(DwgBitReader, BitsAndRawBytesAcrossByteBoundaries) {
    CheckInts<unsigned char>({{"B 1", "1", 1, 1}, {"B 0", "0", 0, 1}}, 9,
                             [](DwgBitReader& r, unsigned char* v) { return r.GetB(v); });
    CheckInts<unsigned char>({{"BB 0", "00", 0, 2}, {"BB 2", "10", 2, 2}, {"BB 3", "11", 3, 2}}, 9,
                             [](DwgBitReader& r, unsigned char* v) { return r.GetBB(v); });
    // This code ends at its first 0 or after three ones. In "111 1" the fourth bit belongs to the
    // next field, so the position must be 3.
    CheckInts<unsigned char>(
        {{"3B 0", "0", 0, 1}, {"3B 2", "10", 2, 2}, {"3B 6", "110", 6, 3}, {"3B 7", "111 1", 7, 3}}, 9,
        [](DwgBitReader& r, unsigned char* v) { return r.Get3B(v); });
    // A raw byte need not start on a byte boundary.
    CheckInts<unsigned char>({{"RC at bit 3", "101 11111111", 255, 11}, {"RC 0 at bit 3", "101 00000000", 0, 11}}, 9,
                             [](DwgBitReader& r, unsigned char* v) {
                                 // Passing over three bits makes the raw byte straddle two bytes
                                 // of data; 3 + 8 gives the 11 bits expected.
                                 unsigned char skip = 0;
                                 return r.GetB(&skip, 3) && r.GetRC(v);
                             });
    // 0x0102 has two different bytes and so shows a swapped order, while 0x8000 and 0x7FFF show
    // that the top bit is taken as the sign.
    CheckInts<int16_t>({{"RS 0x8000", LittleBytes(0x8000, 2), -32768, 16},
                        {"RS 0x7FFF", LittleBytes(0x7FFF, 2), 32767, 16},
                        {"RS 0x0102", LittleBytes(0x0102, 2), 0x0102, 16}},
                       9, [](DwgBitReader& r, int16_t* v) { return r.GetRS(v); });
    CheckInts<int32_t>({{"RL -1", LittleBytes(0xFFFFFFFF, 4), -1, 32},
                        {"RL min", LittleBytes(0x80000000, 4), INT32_MIN, 32},
                        {"RL 0x01020304", LittleBytes(0x01020304, 4), 0x01020304, 32}},
                       9, [](DwgBitReader& r, int32_t* v) { return r.GetRL(v); });
}

TEST(DwgBitReader, BitShortAndBitLongCodes) {
    // The two leading bits choose the form: 00 a raw short, 01 one byte, 10 zero, 11 the value
    // 256. The byte form is unsigned, so 0xFF is 255 in 10 bits, whereas the raw form of 0xFFFF is
    // -1 in 18.
    CheckInts<int16_t>({{"BS raw", "00" + LittleBytes(0xFFFF, 2), -1, 18},
                        {"BS byte 0xFF is 255", "01" + Byte(0xFF), 255, 10},
                        {"BS zero", "10", 0, 2},
                        {"BS 256", "11", 256, 2}},
                       9, [](DwgBitReader& r, int16_t* v) { return r.GetBS(v); });
    // The forms match the bit short's except for code 11, which stores nothing and still succeeds;
    // the starting value 77 must survive it.
    CheckInts<int32_t>({{"BL raw", "00" + LittleBytes(0x80000000, 4), INT32_MIN, 34},
                        {"BL byte", "01" + Byte(0xFF), 255, 10},
                        {"BL zero", "10", 0, 2},
                        {"BL code 3 keeps", "11", 77, 2}},
                       77, [](DwgBitReader& r, int32_t* v) { return r.GetBL(v); });
    CheckInts<int16_t>({{"CMC", "01" + Byte(7), 7, 10}}, 9, [](DwgBitReader& r, int16_t* v) { return r.GetCMC(v); });
    // Three bits give the number of bytes, which follow least significant first. Seven bytes use 3
    // + 56 = 59 bits, and a count of zero gives 0 with no bytes read.
    CheckInts<uint64_t>({{"BLL none", "000", 0, 3},
                         {"BLL one", "001" + Byte(0xAB), 0xAB, 11},
                         {"BLL seven", "111" + LittleBytes(0x00FFEEDDCCBBAA99ull, 7), 0x00FFEEDDCCBBAA99ll, 59}},
                        9, [](DwgBitReader& r, uint64_t* v) { return r.GetBLL(v); });
}

TEST(DwgBitReader, ModularCharAndShort) {
    // Seven bits a byte, lowest first, while the top bit is set; the last byte has six bits and
    // the sign at 0x40. So 81 01 is 1 + (1 << 7) = 129 and 41 is -1. For the largest value four
    // bytes give 28 bits and the 07 in the fifth gives the other three.
    CheckInts<int32_t>({{"MC 1", Byte(0x01), 1, 8},
                        {"MC -1", Byte(0x41), -1, 8},
                        {"MC 129", Byte(0x81) + Byte(0x01), 129, 16},
                        {"MC 0", Byte(0x00), 0, 8},
                        {"MC max", Byte(0xFF) + Byte(0xFF) + Byte(0xFF) + Byte(0xFF) + Byte(0x07), 0x7FFFFFFF, 40},
                        {"MC -max", Byte(0xFF) + Byte(0xFF) + Byte(0xFF) + Byte(0xFF) + Byte(0x47), -0x7FFFFFFF, 40}},
                       9, [](DwgBitReader& r, int32_t* v) { return r.GetMC(v); });
    // Fifteen bits a word, with no sign: 0x8001 then 0x0001 is 1 + (1 << 15) = 0x8001. The maximum
    // takes 15 + 15 + 1 bits, so its third word holds just 1.
    CheckInts<int32_t>(
        {{"MS 1", LittleBytes(1, 2), 1, 16},
         {"MS 0x7FFF", LittleBytes(0x7FFF, 2), 0x7FFF, 16},
         {"MS two words", LittleBytes(0x8001, 2) + LittleBytes(0x0001, 2), 0x8001, 32},
         {"MS max", LittleBytes(0xFFFF, 2) + LittleBytes(0xFFFF, 2) + LittleBytes(0x0001, 2), 0x7FFFFFFF, 48}},
        9, [](DwgBitReader& r, int32_t* v) { return r.GetMS(v); });
}

// A modular value that goes on past 32 bits is refused, never shifted past
// the width of its value.
TEST(DwgBitReader, ModularValuesPastTheirWidthFail) {
    // The first case goes on after five bytes. The second has a permitted length, but its last
    // byte puts bit 3 at 28 + 3 = 31, beyond the 31 bits of magnitude.
    const std::vector<std::string> mc = {
        Byte(0xFF) + Byte(0xFF) + Byte(0xFF) + Byte(0xFF) + Byte(0xFF) + Byte(0x01),  // sixth byte
        Byte(0x80) + Byte(0x80) + Byte(0x80) + Byte(0x80) + Byte(0x08),               // bit 31 set
    };
    for (const std::string& bits : mc) {
        // Two spare bytes follow, so the refusal comes from the value's width and not from the
        // data running out.
        const Bytes bytes = BitString(bits + Byte(0) + Byte(0));
        DwgBitReader reader(bytes);
        int32_t value = 5;
        EXPECT_FALSE(reader.GetMC(&value));
        // A refused read must not leave a partial value behind.
        EXPECT_EQ(value, 5);
        EXPECT_TRUE(reader.Failed());
    }
    // The first case has a third word that asks for a fourth, and the data does hold one. In the
    // second the third word's value 2 lands on bit 31, one past the largest value.
    const std::vector<std::string> ms = {
        LittleBytes(0xFFFF, 2) + LittleBytes(0xFFFF, 2) + LittleBytes(0x8001, 2) + LittleBytes(1, 2),
        LittleBytes(0x8000, 2) + LittleBytes(0x8000, 2) + LittleBytes(0x0002, 2),
    };
    for (const std::string& bits : ms) {
        const Bytes bytes = BitString(bits);
        DwgBitReader reader(bytes);
        int32_t value = 5;
        EXPECT_FALSE(reader.GetMS(&value));
        EXPECT_EQ(value, 5);
    }
}

TEST(DwgBitReader, HandleReferences) {
    // A reference handle other than zero keeps results relative to it apart from absolute ones.
    const uint32_t ref = 0x100;
    // The high half of the first byte is the code and the low half the number of value bytes, most
    // significant first. Codes 6 and 8 mean the reference plus and minus one, 10 and 12 add and
    // subtract the value, so A1 05 gives 0x105 and C1 05 gives 0xFB. Code 7 succeeds without
    // storing, which leaves the 99.
    CheckInts<uint32_t>(
        {{"code 4 counter 0", Byte(0x40), 0, 8},
         {"code 5 two bytes, first most significant", Byte(0x52) + Byte(0x12) + Byte(0x34), 0x1234, 24},
         {"code 6 no bytes whatever the counter", Byte(0x62) + Byte(0xFF), ref + 1, 8},
         {"code 8", Byte(0x80), ref - 1, 8},
         {"code 10 counter 0", Byte(0xA0), ref, 8},
         {"code 10", Byte(0xA1) + Byte(0x05), ref + 5, 16},
         {"code 12", Byte(0xC1) + Byte(0x05), ref - 5, 16},
         {"code 7 keeps and reads nothing more", Byte(0x72) + Byte(0xFF), 99, 8},
         {"four bytes", Byte(0x34) + Byte(0xFF) + Byte(0xFF) + Byte(0xFF) + Byte(0xFF), 0xFFFFFFFF, 40}},
        99, [ref](DwgBitReader& r, uint32_t* v) { return r.GetH(ref, v); });
}

TEST(DwgBitReader, DoublesAndDefaults) {
    // Doubles are compared by their bits, so a single wrong bit in a low byte counts as a
    // difference.
    const uint64_t pi = std::bit_cast<uint64_t>(3.141592653589793);
    // The top bytes 40 45 stay recognisable when a default is patched in its lower bytes.
    const uint64_t initial = 0x4045000000000000ull;  // 42.0
    struct Case {
        const char* name;
        std::string bits;
        bool defaulted;
        uint64_t expected;
        uint64_t bitsRead;
    };
    // With a default, 01 replaces the low four bytes, and 10 replaces bytes 4 and 5 first and then
    // the low four. From 0x4045000000000000 the latter gives 4045, AABB, 11223344: just the top
    // two bytes survive, after 2 + 16 + 32 = 50 bits.
    const std::vector<Case> bd = {
        {"BD raw", "00" + LittleBytes(pi, 8), false, pi, 66},
        {"BD 1.0", "01", false, std::bit_cast<uint64_t>(1.0), 2},
        {"BD 0.0", "10", false, 0, 2},
        {"BD code 3 keeps", "11", false, initial, 2},
        {"DD keeps the default", "00", true, initial, 2},
        {"DD four low bytes", "01" + LittleBytes(0x11223344, 4), true, 0x4045000011223344ull, 34},
        {"DD bytes 4 and 5, then the four low", "10" + LittleBytes(0xAABB, 2) + LittleBytes(0x11223344, 4), true,
         0x4045AABB11223344ull, 50},
        {"DD whole", "11" + LittleBytes(pi, 8), true, pi, 66}};
    for (const Case& c : bd) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = BitString(c.bits);
        DwgBitReader reader(bytes);
        double value = std::bit_cast<double>(initial);
        // The same starting value serves both reads: for GetDD it is the default, for GetBD a mark
        // that shows whether anything was stored.
        ASSERT_TRUE(c.defaulted ? reader.GetDD(&value) : reader.GetBD(&value));
        EXPECT_EQ(std::bit_cast<uint64_t>(value), c.expected);
        EXPECT_EQ(reader.Position(), c.bitsRead);
    }
    const Bytes raw = BitString(LittleBytes(pi, 8) + LittleBytes(std::bit_cast<uint64_t>(-2.5), 8));
    DwgBitReader reader(raw);
    OCPoint2D point;
    ASSERT_TRUE(reader.Get2RD(&point));
    EXPECT_EQ(point.x, 3.141592653589793);
    EXPECT_EQ(point.y, -2.5);
}

TEST(DwgBitReader, ExtrusionAndThicknessByVersion) {
    struct Case {
        int version;
        std::string bits;
        OCPoint3D extrusion;
        uint64_t bitsRead;
    };
    // For version 15 a single 1 bit stands for (0, 0, 1), and a 0 bit comes before three bit
    // doubles: 1 + 6 = 7 bits. The versions 14 and 12 have the three doubles without the flag. The
    // reader goes by its version, which must therefore be set before the read.
    const std::vector<Case> cases = {{15, "1", OCPoint3D(0, 0, 1), 1},
                                     {15, "0 10 10 01", OCPoint3D(0, 0, 1), 7},
                                     {14, "01 10 01", OCPoint3D(1, 0, 1), 6},
                                     {12, "10 10 10", OCPoint3D(0, 0, 0), 6}};
    for (const Case& c : cases) {
        const Bytes bytes = BitString(c.bits);
        DwgBitReader reader(bytes);
        reader.version = c.version;
        // No case expects a 7, so a coordinate left unset fails the comparison.
        OCPoint3D value(7, 7, 7);
        ASSERT_TRUE(reader.GetBE(&value));
        EXPECT_TRUE(value == c.extrusion) << c.version << " " << c.bits;
        EXPECT_EQ(reader.Position(), c.bitsRead);
    }
    // For version 15 the flag 1 means a thickness of 0.0 and the flag 0 is followed by a bit
    // double. The 9 in d shows whether that zero is really stored.
    CheckInts<int>({{"BT 15 flag", "1", 0, 1}, {"BT 15 double", "0 01", 1, 3}}, 0, [](DwgBitReader& r, int* v) {
        r.version = 15;
        double d = 9;
        if (!r.GetBT(&d)) return false;
        *v = static_cast<int>(d);
        return true;
    });
    // Before version 15 there is no flag, so the same bits 01 are the double 1.0 itself.
    CheckInts<int>({{"BT 14 double", "01", 1, 2}}, 0, [](DwgBitReader& r, int* v) {
        r.version = 14;
        double d = 9;
        if (!r.GetBT(&d)) return false;
        *v = static_cast<int>(d);
        return true;
    });
}

TEST(DwgBitReader, TextIsCutToItsBufferAndPassedOverWhole) {
    // A length of 5 in the byte form, the five characters, then 0x5A as a mark of where the next
    // field starts.
    std::string bits = "01" + Byte(5);
    for (char c : std::string("ABCDE")) bits += Byte(static_cast<unsigned char>(c));
    bits += Byte(0x5A);
    const Bytes bytes = BitString(bits);
    // 16 leaves room to spare, 6 is an exact fit with the NUL, 3 cuts the text to "AB" and 1
    // leaves room for the NUL alone.
    for (size_t capacity : {size_t(16), size_t(6), size_t(3), size_t(1)}) {
        DwgBitReader reader(bytes);
        char out[20];
        std::memset(out, '#', sizeof(out));
        ASSERT_TRUE(reader.GetTV(out, capacity));
        EXPECT_EQ(std::string(out), std::string("ABCDE").substr(0, capacity - 1));
        // The fill character just past the stated capacity must survive, also in the exact fit.
        EXPECT_EQ(out[capacity], '#') << "wrote past the buffer of " << capacity;
        unsigned char next = 0;
        ASSERT_TRUE(reader.GetRC(&next));
        // The mark is found only if all five characters were passed over, however few were copied.
        EXPECT_EQ(next, 0x5A);
    }
    // Empty text, negative length and a length past the data.
    const Bytes emptyText = BitString("10");
    DwgBitReader empty(emptyText);
    char out[4] = "xyz";
    ASSERT_TRUE(empty.GetT(out, sizeof(out)));
    EXPECT_STREQ(out, "");
    // The raw length 0xFFFF is -1 as a short; the other text announces nine characters and has
    // one. Both must fail before the buffer is touched.
    for (const std::string& badBits : {"00" + LittleBytes(0xFFFF, 2), "01" + Byte(9) + Byte('A')}) {
        const Bytes bad = BitString(badBits);
        DwgBitReader reader(bad);
        char text[4] = "xyz";
        EXPECT_FALSE(reader.GetT(text, sizeof(text)));
        EXPECT_STREQ(text, "xyz");
    }
}

// Every code read from data that ends inside it fails, leaves its
// destination alone and makes every later read fail.
TEST(DwgBitReader, NeverReadsPastTheEnd) {
    using Read = bool (*)(DwgBitReader&);
    // The read function answers true when the code succeeds or, where the case checks it, when the
    // destination changed. The right answer is therefore false.
    struct Case {
        const char* name;
        std::string bits;  // a prefix of the code: the data ends inside it
        Read read;
    };
    const std::vector<Case> cases = {
        {"B", "",
         [](DwgBitReader& r) {
             unsigned char v = 3;
             return r.GetB(&v) || v != 3;
         }},
        {"BB", "1",
         [](DwgBitReader& r) {
             unsigned char v = 3;
             return r.GetBB(&v);
         }},
        {"RC", "1111111",
         [](DwgBitReader& r) {
             unsigned char v;
             return r.GetRC(&v);
         }},
        {"RS", Byte(1),
         [](DwgBitReader& r) {
             int16_t v;
             return r.GetRS(&v);
         }},
        {"RL", Byte(1) + Byte(2) + Byte(3),
         [](DwgBitReader& r) {
             int32_t v;
             return r.GetRL(&v);
         }},
        {"RD", LittleBytes(0, 7),
         [](DwgBitReader& r) {
             double v;
             return r.GetRD(&v);
         }},
        {"BS", "00" + Byte(1),
         [](DwgBitReader& r) {
             int16_t v = 3;
             return r.GetBS(&v) || v != 3;
         }},
        {"BL", "01",
         [](DwgBitReader& r) {
             // The form bits are there but the byte they announce is not.
             int32_t v = 3;
             return r.GetBL(&v) || v != 3;
         }},
        {"BLL", "111" + Byte(1),
         [](DwgBitReader& r) {
             uint64_t v = 3;
             return r.GetBLL(&v) || v != 3;
         }},
        {"BD", "00" + LittleBytes(0, 7),
         [](DwgBitReader& r) {
             double v = 3;
             return r.GetBD(&v) || v != 3;
         }},
        {"DD", "10" + Byte(1),
         [](DwgBitReader& r) {
             double v = 3;
             return r.GetDD(&v) || v != 3;
         }},
        {"MC", Byte(0x80),
         [](DwgBitReader& r) {
             int32_t v = 3;
             return r.GetMC(&v) || v != 3;
         }},
        {"MS", LittleBytes(0x8000, 2),
         [](DwgBitReader& r) {
             int32_t v = 3;
             return r.GetMS(&v) || v != 3;
         }},
        {"H", Byte(0x52) + Byte(1),
         [](DwgBitReader& r) {
             // The first byte announces two value bytes and one is present, so the half-read
             // handle must not be stored.
             uint32_t v = 3;
             return r.GetH(0, &v) || v != 3;
         }},
        {"3BD", "01 01",
         [](DwgBitReader& r) {
             // Two of the three coordinates can be read. The point has to stay (3, 3, 3) as a
             // whole, not take the first two.
             OCPoint3D v(3, 3, 3);
             return r.Get3BD(&v) || !(v == OCPoint3D(3, 3, 3));
         }},
        {"BE", "0 01",
         [](DwgBitReader& r) {
             // The 0 flag promises three doubles, and the data ends after the first.
             r.version = 15;
             OCPoint3D v;
             return r.GetBE(&v);
         }},
        {"BT", "0",
         [](DwgBitReader& r) {
             r.version = 15;
             double v;
             return r.GetBT(&v);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Files hold whole bytes: the code's prefix ends the data, after
        // as many leading pad bits as make it whole.
        const size_t bitCount =
            std::count_if(c.bits.begin(), c.bits.end(), [](char ch) { return ch == '0' || ch == '1'; });
        // The two bits of "01" get six in front, making the byte 00000001. The outer remainder
        // turns 8 into 0 when the bits already fill whole bytes, or when there are none as in case
        // B.
        const size_t pad = (8 - bitCount % 8) % 8;
        const Bytes bytes = BitString(std::string(pad, '0') + c.bits);
        DwgBitReader exact(bytes);
        // After the pad the reader stands on the code's first bit, so the code is what meets the
        // end of the data. A skip of 0 must succeed even on empty data.
        ASSERT_TRUE(exact.Skip(pad));
        EXPECT_FALSE(c.read(exact));
        EXPECT_TRUE(exact.Failed());
        unsigned char bit = 0;
        // Even a request for zero bits is refused once the reader has failed.
        EXPECT_FALSE(exact.GetB(&bit, 0)) << "the failure is sticky";
    }
    DwgBitReader none(std::span<const unsigned char>{});
    // With no data at all, byte 1 lies past the end.
    EXPECT_FALSE(none.SeekByte(1));
}

}  // namespace

// Multi-byte values read a word at a time come out the same at every bit
// offset, also where the value ends on the data's last byte (the word then
// runs past the end).
TEST(DwgBitReader, ValuesAtEveryBitOffsetUpToTheLastByte) {
    // The value has no exact binary form, so its low bytes are filled too and a misplaced bit
    // anywhere shows.
    const double x = -1234.5678e-3;
    for (int offset = 0; offset < 8; ++offset) {
        SCOPED_TRACE(offset);
        pemdra_test::BitWriter w;
        // Writes the low offset bits of 0x55, for example 101 for offset 3, so that what follows
        // starts there. The form bits of BD and of the text's length add two each, which moves the
        // later fields to yet other offsets.
        w.Put(0x55, offset).RD(x).RL(0x89ABCDEF).RS(-2).BD(x).T("walls").Put(0xF00DFACE, 32).RC(0xA5);
        w.RC(1).RC(0x80).RC(0x7F).RD(x);
        // A run of raw bytes on a byte boundary ending on the data's last
        // byte.
        const int pad = int((8 - w.bits % 8) % 8);
        // The fields before this add up to four bits beyond whole bytes, so offset 0 needs a pad
        // of 4 and offset 4 none.
        w.Put(0, pad);
        const Bytes tail = {0xDE, 0xAD, 0xBE, 0xEF, 0x01};
        for (unsigned char b : tail) w.RC(b);
        ASSERT_EQ(w.bits % 8, 0u);
        DwgBitReader r(w.bytes);
        unsigned char skip = 0;
        double rd = 0, bd = 0, last = 0;
        int32_t rl = 0;
        int16_t rs = 0;
        char text[8] = {};
        uint64_t word = 0;
        unsigned char byte = 0, three[3] = {};
        // For offset 0 there is nothing to pass over, and either answer to a read of zero bits is
        // accepted.
        ASSERT_TRUE(r.GetB(&skip, offset) || offset == 0);
        // The reads have to follow the order of the writes above; one wrong width would spoil all
        // the values after it.
        ASSERT_TRUE(r.GetRD(&rd) && r.GetRL(&rl) && r.GetRS(&rs) && r.GetBD(&bd) && r.GetT(text, sizeof text));
        EXPECT_EQ(rd, x);
        EXPECT_EQ(uint32_t(rl), 0x89ABCDEFu);
        EXPECT_EQ(rs, -2);
        EXPECT_EQ(bd, x);
        EXPECT_STREQ(text, "walls");
        // The 32-bit word is skipped, not read; finding 0xA5 next shows that the skip covered
        // exactly its bits.
        ASSERT_TRUE(r.Skip(32) && r.GetRC(&byte));
        EXPECT_EQ(byte, 0xA5);
        // Reads a run of bytes that is off a byte boundary for each offset but 4, then a double
        // behind it.
        ASSERT_TRUE(r.GetBytes(three, 3) && r.GetRD(&last));
        EXPECT_EQ(three[0], 1);
        EXPECT_EQ(three[1], 0x80);
        EXPECT_EQ(three[2], 0x7F);
        EXPECT_EQ(last, x);
        ASSERT_TRUE(r.Skip(uint64_t(pad)));
        unsigned char got[5] = {};
        // Here the run starts on a byte boundary and ends on the data's last byte, so reading
        // ahead by a whole word would pass the end.
        ASSERT_TRUE(r.GetBytes(got, 5));
        EXPECT_EQ(Bytes(got, got + 5), tail);
        EXPECT_EQ(r.BitsLeft(), 0u);
        // Nothing is left for even the three-bit count.
        EXPECT_FALSE(r.GetBLL(&word));
    }
}

// The check value is CRC-16/ARC: its standard check of "123456789", and
// the same as a bit at a time for every length around the eight-byte
// steps, from both seeds the files use.
TEST(DwgCrc, MatchesABitAtATimeCheckForEveryLength) {
    const std::string check = "123456789";
    EXPECT_EQ(DwgCrc(std::span<const unsigned char>(reinterpret_cast<const unsigned char*>(check.data()), 9), 0),
              0xBB3D);
    Bytes data(40);
    // The factor is odd, so the 40 bytes all differ and a byte taken twice or out of order changes
    // the result.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 151 + 7);
    for (uint16_t seed : {uint16_t(0), uint16_t(0xC0C1)}) {
        // From 0, where the answer must be the seed itself, to 40, which is five whole eight-byte
        // steps; the lengths between leave each possible remainder.
        for (size_t n = 0; n <= data.size(); ++n) {
            uint16_t crc = seed;
            for (size_t i = 0; i < n; ++i) {
                // The plain form to compare with: the byte goes into the low end and bits leave to
                // the right, each 1 that leaves applying 0xA001. A single byte 0x01 from seed 0
                // ends as 0xC0C1.
                crc ^= data[i];
                for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
            }
            EXPECT_EQ(DwgCrc(std::span<const unsigned char>(data).first(n), seed), crc) << n << " bytes";
        }
    }
}
