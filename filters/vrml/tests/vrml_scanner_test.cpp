// The scanner's tokens: words and strings, the number forms VRML writes,
// booleans, and the refusals of tokens that are no value. The scan
// position never passes the end of the text.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "oc_string.h"
#include "scanner_text.h"

namespace {

TEST(VrmlScannerTest, WordsAndStrings) {
    struct Case {
        const char* text;
        const char* word;
        const char* rest;
    } cases[] = {
        {"Box{ }", "Box", "{ }"},
        {"\"two words\" , next", "two words", "next"},
        {"\"a \\\"quote\\\" and \\\\ b\" x", "a \"quote\" and \\ b", "x"},
        {"\"other \\n escape\"", "other \\n escape", ""},
        {"\"line\nbreak\"", "line\nbreak", ""},
        {"TOP|BOTTOM", "TOP", "|BOTTOM"},
        {",, word", "", "word"},
        {"] x", "", "] x"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        ScannerText t(c.text);
        OCString word;
        EXPECT_TRUE(t.scanner.ReadWord(word)) << c.text;
        EXPECT_STREQ(word.buffer, c.word) << c.text;
        EXPECT_EQ(t.Rest(), c.rest) << c.text;
    }
    // Unlike a missing word, a string without its closing quote is a failure and sets the reason.
    ScannerText open("\"never closed");
    OCString word;
    EXPECT_FALSE(open.scanner.ReadWord(word));
    EXPECT_NE(open.scanner.Reason().find("string is not closed"), std::string::npos);
}

TEST(VrmlScannerTest, RealNumbers) {
    struct Case {
        const char* text;
        double value;
        const char* rest;
    } cases[] = {
        {"1", 1, ""},          {"-1.5 x", -1.5, "x"}, {"+2", 2, ""},         {".5", 0.5, ""}, {"5.", 5, ""},
        {"1e3, 4", 1000, "4"}, {"1E-3", 0.001, ""},   {"-.5e+2]", -50, "]"}, {"0 0", 0, "0"}, {"7{", 7, "{"},
    };
    for (const Case& c : cases) {
        ScannerText t(c.text);
        // No case holds -99, so a read that returns true without storing a value shows up here.
        double v = -99;
        EXPECT_TRUE(t.scanner.ReadFloat(&v)) << c.text << ": " << t.scanner.Reason();
        EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        EXPECT_EQ(t.Rest(), c.rest) << c.text;
    }
    // A number must be whole and end at a delimiter, so "1.5abc" is refused rather than read as
    // 1.5. strtod itself would take "0x10", "inf" and "nan", and would turn "1e999" into infinity;
    // ReadFloat must refuse all four.
    for (const char* bad : {"abc", "", "]", "1.5abc", "e3", "1e", "-", ".", "0x10", "inf", "nan", "1e999"}) {
        ScannerText t(bad);
        double v = -99;
        EXPECT_FALSE(t.scanner.ReadFloat(&v)) << bad;
        // A refused read changes neither the caller's value nor the scan position.
        EXPECT_EQ(v, -99) << bad;
        EXPECT_EQ(t.scanner.Position(), 0u) << bad;
        EXPECT_FALSE(t.scanner.Reason().empty());
    }
}

// Reals are read from their digits when that is exact and through strtod
// otherwise: either way the value is strtod's to the last bit, on both
// sides of every limit of the quick road (19 digits, 2^53, 10^22).
TEST(VrmlScannerTest, RealsAreStrtodsToTheBit) {
    // Neighbours straddle the limits: 9007199254740992 is 2^53 and the number after it has no
    // exact double; 1234567890123456789 has 19 digits and the next entry 20. Unlike "1e999", the
    // underflowing "1e-400" must be accepted.
    std::vector<std::string> texts = {
        "0.1",
        "-0",
        "-0.0",
        "0.3",
        "123.4567",
        "9007199254740992",
        "9007199254740993",
        "9007199254740993.0",
        "1234567890123456789",
        "12345678901234567890",
        "0.1234567890123456789",
        "1.50000000000000000000001",
        "1e22",
        "1e23",
        "3e-22",
        "3e-23",
        "000000000000000000000001.5",
        "0.000000000000000000000015",
        "4.9e-324",
        "1e-400",
        "1.7976931348623157e308",
        "2.2250738585072011e-308",
        "1e+0",
        ".9999999999999999999",
        "9999999999999999999",
        "999999999.9999999999",
        "0.000000000000000001",
        "-00000000000000000.01",
    };
    // A sweep of values as exporters write them: fixed, shortest and full
    // precision.
    uint64_t seed = 12345;
    // The seed is fixed and the unsigned product wraps by definition, so each run tests the same
    // 3000 texts, 750 in each format.
    for (int i = 0; i < 3000; ++i) {
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        // The shift leaves 53 bits, so the numerator lies between -2^52 and 2^52 - 1 and fits a
        // double exactly. Dividing by a power of two up to 2^59 adds no rounding and spreads the
        // magnitudes.
        double v = double(int64_t(seed >> 11) - (int64_t(1) << 52)) / double(uint64_t(1) << (seed % 60));
        char text[64];
        const char* formats[] = {"%.4f", "%.9g", "%.17g", "%.6e"};
        std::snprintf(text, sizeof text, formats[i % 4], v);
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        // The added separators must be consumed along with the number, or AtEnd below would be
        // false.
        ScannerText t(text + " ,");
        double v = -99;
        ASSERT_TRUE(t.scanner.ReadFloat(&v)) << text << ": " << t.scanner.Reason();
        const double expected = std::strtod(text.c_str(), nullptr);
        // Comparing bytes tells -0 from 0, which == would treat as equal.
        EXPECT_EQ(std::memcmp(&v, &expected, sizeof v), 0) << text << ": " << v << " against " << expected;
        EXPECT_TRUE(t.scanner.AtEnd()) << text;
    }
}

// A number ends where the text's length says, even where the characters
// behind it would go on.
TEST(VrmlScannerTest, NumbersEndAtTheLength) {
    const std::string text = "12345 6";
    // Only "123" belongs to this text; a conversion that ran on to the space would give 12345.
    VrmlScanner reals(text.c_str(), 3, 2);
    double v = 0;
    EXPECT_TRUE(reals.ReadFloat(&v));
    EXPECT_EQ(v, 123);
    VrmlScanner integers(text.c_str(), 3, 2);
    int32_t i = 0;
    EXPECT_TRUE(integers.ReadInt(&i));
    EXPECT_EQ(i, 123);
    EXPECT_TRUE(integers.AtEnd());
}

// A leading 0 means octal, so "017" is 15 and "08" is refused. Hexadecimal may fill all 32 bits
// and wraps into the sign, making 0xFFFFFFFF -1, while decimal must fit int32_t: 2147483648 is
// refused.
TEST(VrmlScannerTest, Integers) {
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {
        {"12", 12},
        {"-5", -5},
        {"+7", 7},
        {"0", 0},
        {"-0", 0},
        {"123456789", 123456789},
        {"-987654321,", -987654321},
        {"1234567890", 1234567890},
        {"007", 7},
        {"0x10", 16},
        {"0X1f", 31},
        {"017", 15},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"0xFFFFFFFF", -1},
        {"0xFF00FF80", int32_t(0xFF00FF80)},
    };
    for (const Case& c : cases) {
        ScannerText t(c.text);
        int32_t v = -99;
        EXPECT_TRUE(t.scanner.ReadInt(&v)) << c.text << ": " << t.scanner.Reason();
        EXPECT_EQ(v, c.value) << c.text;
    }
    // A real such as "1.5" is refused whole, not cut to 1.
    for (const char* bad : {"1.5", "abc", "", "}", "2147483648", "0x100000000", "08", "0x", "12a", "--1", "-",
                            "-2147483649", "99999999999"}) {
        ScannerText t(bad);
        int32_t v = -99;
        EXPECT_FALSE(t.scanner.ReadInt(&v)) << bad;
        EXPECT_EQ(v, -99) << bad;
    }
}

// Words match in either case, and a number other than 0 gives 1, as "7" does.
TEST(VrmlScannerTest, Booleans) {
    struct Case {
        const char* text;
        bool ok;
        uint8_t value;
    } cases[] = {
        {"TRUE", true, 1}, {"FALSE, x", true, 0}, {"1", true, 1},      {"0", true, 0}, {"7", true, 1},
        {"true", true, 1}, {"False", true, 0},    {"TRUEX", false, 0}, {"", false, 0},
    };
    for (const Case& c : cases) {
        ScannerText t(c.text);
        // 9 is neither result, so a value that was never stored fails the check below.
        uint8_t v = 9;
        EXPECT_EQ(t.scanner.ReadBool(&v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    ScannerText t("FALSE, x");
    uint8_t v = 9;
    t.scanner.ReadBool(&v);
    EXPECT_EQ(t.Rest(), "x");
}

TEST(VrmlScannerTest, NeverPassesTheEnd) {
    ScannerText t("ab");
    // Advance stops at the length: 100 steps over two characters give position 2, where Current
    // returns NUL.
    t.scanner.Advance(100);
    EXPECT_TRUE(t.scanner.AtEnd());
    EXPECT_EQ(t.scanner.Position(), 2u);
    EXPECT_EQ(t.scanner.Current(), '\0');
    t.scanner.Advance(1);
    EXPECT_EQ(t.scanner.Position(), 2u);

    ScannerText list("[ SFFloat a ] rest");
    // The skip takes the closing bracket too; without one it fails, still within the text.
    EXPECT_TRUE(list.scanner.SkipBracketList());
    EXPECT_EQ(list.Rest(), "rest");
    ScannerText open("[ SFFloat a");
    EXPECT_FALSE(open.scanner.SkipBracketList());
    EXPECT_LE(open.scanner.Position(), open.scanner.Length());
    // A NUL inside the text ends it there.
    std::string embedded("ab\0cd", 5);
    // Five bytes are passed in, but the length becomes 2.
    VrmlScanner s(embedded.c_str(), embedded.size(), 2);
    EXPECT_EQ(s.Length(), 2u);
}

TEST(VrmlScannerTest, FirstFailureHoldsWithItsPlace) {
    ScannerText t("1 x 2");
    double v;
    EXPECT_TRUE(t.scanner.ReadFloat(&v));
    // The first read leaves the position at 'x', byte 2. The failure there records that place, and
    // the later Fail must not replace it, so the reason names the original cause.
    EXPECT_FALSE(t.scanner.ReadFloat(&v));
    t.scanner.Fail("later");
    EXPECT_EQ(t.scanner.Reason(), "'x' is not a number (at byte 2)");
}

}  // namespace
