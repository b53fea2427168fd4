// Binary DXF pairs: the code width found from the first code, each value
// read by the type of its group code with the widths real binary files
// use, doubles kept whatever their size, non-finite doubles and codes
// without a type refused; and pairs written back in both forms.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "dxf_file.h"
#include "pemdra_test_support.h"

namespace {

using pemdra_test::BinaryDxf;
using pemdra_test::Written;

// The same two pairs are built with one-byte and with two-byte codes, and the reader has to tell
// the form from the bytes of the opening code 0. Code 1001 does not fit in one byte, so in the
// narrow form it also exercises the escape: 255, then E9 03.
TEST(DxfBinaryPairs, CodeWidthFromTheFirstCode) {
    for (bool twoByte : {false, true}) {
        BinaryDxf dxf(twoByte);
        dxf.Code(0).String("SECTION").Code(1001).String("ACAD");
        DxfFile file;
        ASSERT_TRUE(file.OpenMemory(dxf.bytes));
        EXPECT_TRUE(file.binary);
        EXPECT_EQ(file.twoByteCodes, twoByte);
        DxfPair* pair = nullptr;
        ASSERT_TRUE(file.GetNextPair(&pair));
        EXPECT_EQ(pair->code, 0);
        EXPECT_STREQ(pair->text, "SECTION");
        ASSERT_TRUE(file.GetNextPair(&pair));
        EXPECT_EQ(pair->code, 1001);
        EXPECT_STREQ(pair->text, "ACAD");
        // The bytes stop right after the second value. With no code left to read the call returns
        // false, and no EOF pair is needed for that.
        EXPECT_FALSE(file.GetNextPair(&pair));
    }
}

TEST(DxfBinaryPairs, ShortOrForeignStartIsText) {
    // This matches the start of the binary sentinel but stops before its closing bytes 1A 00, so a
    // match on the readable words alone must not count as binary. Opening still succeeds, as text.
    const std::string shortFile = "AutoCAD Binary DXF\r\n";  // 20 bytes
    DxfFile file;
    ASSERT_TRUE(file.OpenMemory(pemdra_test::ToBytes(shortFile)));
    EXPECT_FALSE(file.binary);
}

// A binary file's first pair is always code 0: it is what tells the code
// width. Fixtures start with it; Opened reads past it.
BinaryDxf Started(bool twoByte) {
    BinaryDxf dxf(twoByte);
    dxf.Code(0).String("SECTION");
    return dxf;
}

// Leaves the file placed at the second pair, the one under test. The order of the conditions
// matters: pair stays null until a read succeeds, so its code may only be looked at last.
bool Opened(DxfFile& file, const BinaryDxf& dxf) {
    DxfPair* pair = nullptr;
    return file.OpenMemory(dxf.bytes) && file.GetNextPair(&pair) && pair->code == 0;
}

struct ValueCase {
    int code;
    // The list only refers to its elements. They live as long as the array of cases because each
    // case is brace-initialised in place, so keep this struct an aggregate without constructors.
    std::initializer_list<int> bytes;
    const char* text;
    int integer;
    double real;
};

TEST(DxfBinaryPairs, ValuesByTheTypeOfTheirCode) {
    // Integers are little-endian: F9 FF is 0xFFF9, or -7 as a signed 16-bit value. Code 160 fills
    // two fields: 2^32 is kept exactly in the text, while the integer stops at the largest int.
    // Codes 310 and 1004 start with a length byte, so 03 01 AB 00 gives "01AB00" and a lone 00
    // gives an empty text.
    const ValueCase cases[] = {
        {62, {0xF9, 0xFF}, "", -7, 0.0},
        {70, {0x01, 0x00}, "", 1, 0.0},
        {90, {0xFE, 0xFF, 0xFF, 0xFF}, "", -2, 0.0},
        {1071, {0x00, 0x00, 0x00, 0x80}, "", std::numeric_limits<int>::min(), 0.0},
        {420, {0x01, 0x02, 0x03, 0x00}, "", 0x030201, 0.0},
        {290, {0x01}, "", 1, 0.0},
        {299, {0x00}, "", 0, 0.0},
        {160, {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "-2", -2, 0.0},
        {160, {0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00}, "4294967296", std::numeric_limits<int>::max(), 0.0},
        {310, {0x03, 0x01, 0xAB, 0x00}, "01AB00", 0, 0.0},
        {1004, {0x00}, "", 0, 0.0},
        {5, {'1', 'A', 0}, "1A", 0, 0.0},
    };
    for (bool twoByte : {false, true}) {
        for (const auto& c : cases) {
            BinaryDxf dxf = Started(twoByte);
            // The value goes in as raw bytes, so its width is fixed by the table above and not by
            // a helper that might share a mistake with the reader.
            dxf.Code(c.code).Raw(c.bytes).Code(0).String("EOF");
            DxfFile file;
            ASSERT_TRUE(Opened(file, dxf));
            DxfPair* pair = nullptr;
            ASSERT_TRUE(file.GetNextPair(&pair)) << c.code;
            EXPECT_EQ(pair->code, c.code);
            EXPECT_STREQ(pair->text, c.text) << c.code;
            EXPECT_EQ(pair->integer, c.integer) << c.code;
            EXPECT_EQ(pair->real, c.real) << c.code;
            ASSERT_TRUE(file.GetNextPair(&pair)) << c.code;  // the value took exactly its bytes
            EXPECT_STREQ(pair->text, "EOF") << c.code;
        }
    }
}

TEST(DxfBinaryPairs, DoublesKeepTheirValueWhateverTheirSize) {
    // The coordinate codes, the UCS codes 110..139, and the others.
    for (int code : {10, 40, 110, 120, 131, 139, 140, 210, 460, 1010, 1040}) {
        // Exact comparison is right here: the eight bytes are stored and read back without passing
        // through decimal text, so nothing is rounded.
        for (double value : {1e10, -1e9, 1e9, 1e300, -2.5e-300, 0.0, 123.456}) {
            BinaryDxf dxf = Started(true);
            dxf.Code(code).Double(value).Code(0).String("EOF");
            DxfFile file;
            ASSERT_TRUE(Opened(file, dxf));
            DxfPair* pair = nullptr;
            ASSERT_TRUE(file.GetNextPair(&pair)) << code;
            EXPECT_EQ(pair->real, value) << code;
            ASSERT_TRUE(file.GetNextPair(&pair));
            EXPECT_STREQ(pair->text, "EOF") << code;
        }
    }
}

// A file that reads one good pair and then fails.
void ExpectFailsAfterOnePair(const BinaryDxf& dxf, const char* what) {
    DxfFile file;
    ASSERT_TRUE(file.OpenMemory(dxf.bytes));
    DxfPair* pair = nullptr;
    // The first pair has to succeed, which pins the failure to the second one and not to the
    // opening or the code width.
    ASSERT_TRUE(file.GetNextPair(&pair)) << what;
    // False is also the answer at a plain end of file, so a fixture must leave at least one byte
    // after its first pair for this check to mean anything.
    EXPECT_FALSE(file.GetNextPair(&pair)) << what;
}

TEST(DxfBinaryPairs, BadFilesAreRefused) {
    const double inf = std::numeric_limits<double>::infinity();
    ExpectFailsAfterOnePair(BinaryDxf(true).Code(0).String("S").Code(10).Double(std::nan("")), "NaN");
    ExpectFailsAfterOnePair(BinaryDxf(true).Code(0).String("S").Code(10).Double(inf), "+inf");
    ExpectFailsAfterOnePair(BinaryDxf(false).Code(0).String("S").Code(40).Double(-inf), "-inf");
    // Nine zero bytes follow each code, enough for a value of any type: eight for a double, one
    // for an empty string or chunk. Only the code itself can then cause the refusal.
    for (int code : {80, 89, 150, 159, 180, 209, 240, 269, 482, 998}) {
        ExpectFailsAfterOnePair(BinaryDxf(true).Code(0).String("S").Code(code).Raw({0, 0, 0, 0, 0, 0, 0, 0, 0}),
                                "code without a type");
    }
    // Each value type cut short.
    ExpectFailsAfterOnePair(BinaryDxf(true).Code(0).String("S").Code(10).Raw({0, 0, 0, 0, 0, 0, 0}), "short double");
    ExpectFailsAfterOnePair(BinaryDxf(true).Code(0).String("S").Code(70).Raw({0}), "short int16");
    ExpectFailsAfterOnePair(BinaryDxf(true).Code(0).String("S").Code(90).Raw({0, 0, 0}), "short int32");
    ExpectFailsAfterOnePair(BinaryDxf(true).Code(0).String("S").Code(160).Raw({0, 0, 0, 0}), "short int64");
    ExpectFailsAfterOnePair(BinaryDxf(true).Code(0).String("S").Code(290), "short bool");
    // The length byte promises three bytes and two follow.
    ExpectFailsAfterOnePair(BinaryDxf(true).Code(0).String("S").Code(310).Raw({3, 1, 2}), "short chunk");
    ExpectFailsAfterOnePair(BinaryDxf(true).Code(0).String("S").Code(1).Raw({'a', 'b'}), "string without NUL");
    // 255 announces a two-byte code, of which only the low byte is there.
    ExpectFailsAfterOnePair(BinaryDxf(false).Code(0).String("S").Raw({255, 0xE9}), "short escaped code");
    ExpectFailsAfterOnePair(BinaryDxf(true).Code(0).String("S").Raw({0}), "short 2-byte code");
}

TEST(DxfBinaryPairs, LongStringsAreReadWhole) {
    const std::string value(10000, 'x');
    BinaryDxf dxf = Started(true);
    dxf.Code(1).String(value).Code(0).String("EOF");
    DxfFile file;
    ASSERT_TRUE(Opened(file, dxf));
    DxfPair* pair = nullptr;
    ASSERT_TRUE(file.GetNextPair(&pair));
    // Comparing whole strings checks the length as well as the content, so a value cut at some
    // buffer size would show.
    EXPECT_EQ(std::string(pair->text), value);
    ASSERT_TRUE(file.GetNextPair(&pair));
    EXPECT_STREQ(pair->text, "EOF");
}

// Builds the expected file: the sentinel, then the given bytes. The explicit length keeps the
// sentinel's NUL, and taking ints lets a list hold values such as 0xE9 without a narrowing error.
std::string Bin(std::initializer_list<int> bytes) {
    std::string s(reinterpret_cast<const char*>(DxfBinarySentinel), sizeof(DxfBinarySentinel));
    for (int b : bytes) s += char(b);
    return s;
}

TEST(DxfWritePairs, TextLinesEndInCrLfWithCodesRightAligned) {
    const auto written = Written(3, false, [](DxfFile& f) {
        return f.WritePair(0, "SECTION") && f.WritePair(5, "1A") && f.WritePair(10, "1.5") && f.WritePair(1000, "x") &&
               f.WritePair(2, nullptr);
    });
    // The codes follow the "% 3i" form: 5 is padded to three places, and 1000, already wider,
    // still gets the blank that stands for its sign. A null value is written as an empty line, so
    // codes and values keep alternating.
    EXPECT_EQ(written, "  0\r\nSECTION\r\n  5\r\n1A\r\n 10\r\n1.5\r\n 1000\r\nx\r\n  2\r\n\r\n");
}

// Version 1 writes one-byte codes and version 2 two-byte ones. Code 290 is 0x122, hence 255, 22,
// 01 in the first; 310 is 0x136, hence 36 01 in the second. Values arrive as text and are
// converted by the type of their code: "2.5" becomes the double 0x4004000000000000, low byte
// first.
TEST(DxfWritePairs, BinaryCodesAndValues) {
    const struct {
        int version;
        int code;
        const char* value;
        std::string expected;
    } cases[] = {
        {1, 5, "1A", Bin({5, '1', 'A', 0})},
        {2, 5, "1A", Bin({5, 0, '1', 'A', 0})},
        {1, 1001, "A", Bin({255, 0xE9, 0x03, 'A', 0})},
        {1, 290, "1", Bin({255, 0x22, 0x01, 1})},
        {2, 1001, "A", Bin({0xE9, 0x03, 'A', 0})},
        {2, 62, "-7", Bin({62, 0, 0xF9, 0xFF})},
        {2, 90, "-2", Bin({90, 0, 0xFE, 0xFF, 0xFF, 0xFF})},
        {2, 160, "-2", Bin({160, 0, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
        {2, 310, "01AB00", Bin({0x36, 0x01, 3, 0x01, 0xAB, 0x00})},
        {2, 120, "2.5", Bin({120, 0, 0, 0, 0, 0, 0, 0, 0x04, 0x40})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Written(c.version, true, [&](DxfFile& f) { return f.WritePair(c.code, c.value); }), c.expected)
            << c.version << " " << c.code;
    }
    // 512 hex digits make 256 bytes, one more than the single length byte of a chunk can state.
    const std::string oversized(2 * 256, 'A');
    EXPECT_TRUE(Written(2, true, [&](DxfFile& f) {
                    return f.WritePair(310, oversized.c_str());
                }).starts_with("<write failed>"));
    // A code without a type is refused in writing just as it is in reading.
    EXPECT_TRUE(Written(2, true, [](DxfFile& f) { return f.WritePair(80, "1"); }).starts_with("<write failed>"));
}

TEST(DxfWritePairs, BinaryWrittenReadsBack) {
    for (int version : {1, 2}) {
        const std::string path = pemdra_test::TempPath("back.dxf");
        {
            // The inner scope destroys this writer before the same path is opened for reading.
            DxfFile out;
            ASSERT_TRUE(out.Create(path.c_str(), version, true));
            ASSERT_TRUE(out.WritePair(0, "SECTION") && out.WritePair(120, "-3.25") && out.WritePair(290, "1") &&
                        out.WritePair(1071, "123456") && out.WritePair(1004, "DEAD") && out.WritePair(0, "EOF"));
        }
        DxfFile in;
        ASSERT_TRUE(in.Open(path.c_str()));
        EXPECT_EQ(in.twoByteCodes, version >= 2);
        DxfPair* p = nullptr;
        // The read comes first in each condition, so p is looked at only after a pair was
        // delivered.
        ASSERT_TRUE(in.GetNextPair(&p) && p->code == 0);
        ASSERT_TRUE(in.GetNextPair(&p) && p->code == 120);
        EXPECT_EQ(p->real, -3.25);
        ASSERT_TRUE(in.GetNextPair(&p) && p->code == 290);
        EXPECT_EQ(p->integer, 1);
        ASSERT_TRUE(in.GetNextPair(&p) && p->code == 1071);
        EXPECT_EQ(p->integer, 123456);
        ASSERT_TRUE(in.GetNextPair(&p) && p->code == 1004);
        EXPECT_STREQ(p->text, "DEAD");
        ASSERT_TRUE(in.GetNextPair(&p) && p->code == 0);
        EXPECT_STREQ(p->text, "EOF");
        // EOF is handed out like any other pair; the reading ends only because no bytes follow it.
        EXPECT_FALSE(in.GetNextPair(&p));
        // Closed before the removal, since Windows does not normally delete a file that is still
        // open.
        in.Close();
        std::remove(path.c_str());
    }
}

}  // namespace
