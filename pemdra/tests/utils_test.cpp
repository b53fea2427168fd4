// The conversions: hexadecimal text, angles, the ACIS text decoding, and
// decimal numbers read and written the same whatever the process locale.
#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "oc_string.h"
#include "utils.h"

namespace {

// A character that is no hex digit adds nothing and does not end the number: 1G2 reads as 0x12,
// which is 18. Nine digits keep the low 32 bits, so FFFFFFFF1 gives 0xFFFFFFF1. Null reads as 0,
// like empty text.
TEST(Utils, HextoiReadsHexDigitsSkippingOthers) {
    const struct {
        const char* text;
        unsigned expected;
    } cases[] = {{"1A2", 418}, {"1a2", 418}, {"1G2", 18}, {"", 0}, {"FFFFFFFF1", 4294967281u}, {"7ffF", 0x7FFF}};
    for (const auto& c : cases) EXPECT_EQ(Utils::Hextoi(c.text), c.expected) << c.text;
    EXPECT_EQ(Utils::Hextoi(nullptr), 0u);
}

// The result is one byte: three characters of 1A2 make 0x1A2, or 418, and the low eight bits leave
// 162. A count of 0 or less reads nothing and gives 0.
TEST(Utils, HextobyteReadsExactlyNCharacters) {
    const struct {
        const char* text;
        int n;
        unsigned expected;
    } cases[] = {{"7f", 2, 127}, {"1A2", 3, 162}, {"zz", 2, 0}, {"AB", 1, 10}, {"AB", 0, 0}, {"AB", -1, 0}};
    for (const auto& c : cases) EXPECT_EQ(Utils::Hextobyte(c.text, c.n), c.expected) << c.text << " " << c.n;
}

// AcadAngle turns degrees into radians and AngleToAcad goes the other way.
TEST(Utils, AnglesBetweenDegreesAndRadians) {
    EXPECT_DOUBLE_EQ(Utils::AcadAngle(180.0), std::numbers::pi);
    EXPECT_DOUBLE_EQ(Utils::AngleToAcad(std::numbers::pi), 180.0);
}

// A character above the blank becomes 159 minus its code, so 2 (50) becomes m (109) and m becomes
// 2 again. The caret becomes A and takes a blank after it along, which is why "x^ y" gives three
// characters and not four; a caret at the end of the text still gives A.
TEST(Utils, DecryptACIS) {
    const struct {
        std::string in, out;
    } cases[] = {{"2", "m"}, {"m", "2"}, {" ", " "}, {"^ ", "A"}, {"^", "A"}, {"x^ y", "'A&"}, {"@", "_"}};
    for (const auto& c : cases) {
        OCString text;
        text = c.in.c_str();
        Utils::DecryptACIS(&text);
        EXPECT_STREQ(text.buffer, c.out.c_str()) << c.in;
    }
    // A NUL byte is decoded like any byte below the blank: kept, with the
    // text after it.
    OCString withNul;
    withNul = "2";
    // The NUL has to be appended as a single character, because a C string would end at it.
    withNul += '\0';
    withNul += "m^ ";
    Utils::DecryptACIS(&withNul);
    ASSERT_EQ(withNul.length, 4);
    // The literal is split after the NUL because \02 would otherwise be read as one octal escape.
    EXPECT_EQ(std::string(withNul.buffer, 4), std::string("m\0"
                                                          "2A",
                                                          4));
}

// The integer stops at the decimal point or exponent, so 1.5e3 gives 1 beside the real 1500, and
// it is held at INT_MAX or INT_MIN when the digits go beyond them. A real out of range, such as
// 1e999, reads as 0, and so do nan and inf.
TEST(Utils, TextToIntAndReal) {
    const struct {
        const char* text;
        int integer;
        double real;
    } cases[] = {
        {"  -5", -5, -5.0},
        {"+7", 7, 7.0},
        {"1.5e3", 1, 1500.0},
        {"\t 42abc", 42, 42.0},
        {"abc", 0, 0.0},
        {"", 0, 0.0},
        {"99999999999", INT_MAX, 99999999999.0},
        {"-99999999999", INT_MIN, -99999999999.0},
        {".25", 0, 0.25},
        {"nan", 0, 0.0},
        {"inf", 0, 0.0},
        {"1e999", 1, 0.0},
        {"-0.5", 0, -0.5},
        {"-0", 0, -0.0},
        {"5.", 5, 5.0},
        {"12E2", 12, 1200.0},
        {"007 ", 7, 7.0},
        {"123456789", 123456789, 123456789.0},
        {"1234567890", 1234567890, 1234567890.0},
        {"+-5", 0, 0.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utils::TextToInt(c.text), c.integer) << c.text;
        EXPECT_EQ(Utils::TextToReal(c.text), c.real) << c.text;
        // Both at once give the same, bit for bit (the sign of zero too).
        double real = 99.0;
        // The real starts at 99.0, a value no case expects, so a call that leaves it unset fails.
        EXPECT_EQ(Utils::TextToNumbers(c.text, &real), c.integer) << c.text;
        // Zero and minus zero compare equal, so the sign needs its own check.
        EXPECT_EQ(std::signbit(real), std::signbit(c.real)) << c.text;
        EXPECT_EQ(real, c.real) << c.text;
    }
}

// The reals of a drawing's pairs: every way of writing a decimal, near the
// ends of the exact range (2^53, 22 decimals) too, read by TextToNumbers
// bit for bit as the general parse reads it.
TEST(Utils, TextToNumbersReadsDecimalsAsTheGeneralParse) {
    // 9007199254740993 is 2^53 + 1, which no double holds: it lies halfway between two neighbours,
    // so a wrong rounding shows here.
    std::vector<std::string> texts = {"0.1",
                                      "0.3",
                                      "-0.0",
                                      "+.5",
                                      "-.5",
                                      ".",
                                      "-.",
                                      "1.5e",
                                      "1.5x",
                                      "12.5 ",
                                      "9007199254740992.0",
                                      "9007199254740993.0",
                                      "0.9007199254740993",
                                      "1.0000000000000000000001",
                                      "1.00000000000000000000001",
                                      "0.0000000000000000000001",
                                      "00000000000000000000000000012.75",
                                      "123456.789012",
                                      "-98765.4321e-2",
                                      "LEVEL_01"};
    // The fixed start value gives the same texts on every run, so a failure can be repeated.
    uint64_t state = 67;
    // The product wraps at 64 bits. The low bits of such a generator repeat after short periods,
    // so most draws below shift the high bits down.
    const auto next = [&state] { return state = state * 6364136223846793005u + 1442695040888963407u; };
    for (int i = 0; i < 20000; ++i) {
        // The top five bits give 0 to 31, and the remainder makes that 0 to 19 decimals.
        const int decimals = int(next() >> 59) % 20;
        std::string text = (next() >> 63) ? "-" : "";
        // The shift runs from 11 to 63, so the whole part has anything from one bit to 53 and
        // stays below 2^53. The decimals added after it can take the digits as a whole past that
        // limit.
        text += std::to_string(next() >> (11 + next() % 53));
        // With no decimals the point is still added half the time, to cover texts such as "12." as
        // well.
        if (decimals > 0 || (next() >> 63)) text += '.';
        for (int d = 0; d < decimals; ++d) text += char('0' + (next() >> 33) % 10);
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        const double expected = Utils::TextToReal(text.c_str());
        double real = 99.0;
        Utils::TextToNumbers(text.c_str(), &real);
        ASSERT_EQ(std::signbit(real), std::signbit(expected)) << text;
        ASSERT_EQ(real, expected) << text;
    }
}

// Blanks may stand around the number but not inside it. A number too large for an int is refused
// here, where TextToInt would give INT_MAX.
TEST(Utils, TextToCodeTakesOnlyAWholeNumber) {
    const struct {
        const char* text;
        bool ok;
        int code;
    } cases[] = {{"  0", true, 0},     {"999", true, 999}, {" 10 ", true, 10}, {"-1", true, -1},
                 {"+5", true, 5},      {"", false, 0},     {"  ", false, 0},   {"abc", false, 0},
                 {"1x", false, 0},     {"1 2", false, 0},  {"1.0", false, 0},  {"99999999999", false, 0},
                 {"SECTION", false, 0}};
    for (const auto& c : cases) {
        int code = -77;
        EXPECT_EQ(Utils::TextToCode(c.text, &code), c.ok) << c.text;
        // What a refused text leaves in code is not checked, so callers should go by the answer
        // alone.
        if (c.ok) {
            EXPECT_EQ(code, c.code) << c.text;
        }
    }
}

// A precision below 0 counts as 0: 1.0 with -4 is written as 1, without a point.
TEST(Utils, FormatRealWithPrecision) {
    const struct {
        double value;
        int precision;
        const char* expected;
    } cases[] = {{15.0, 6, "15.000000"}, {-0.5, 2, "-0.50"}, {2.0 / 3.0, 3, "0.667"}, {7.0, 0, "7"}, {1.0, -4, "1"}};
    for (const auto& c : cases) {
        char out[64];
        ASSERT_TRUE(Utils::FormatReal(out, sizeof(out), c.value, c.precision));
        EXPECT_STREQ(out, c.expected);
    }
    // 12345.00 needs nine bytes with its NUL; a buffer too small makes the call answer false.
    char small[4];
    EXPECT_FALSE(Utils::FormatReal(small, sizeof(small), 12345.0, 2));
}

// A locale whose decimal separator is a comma, where the system has one.
bool SetCommaLocale() {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "German", "French"}) {
        // Locale names differ between systems, and a name that is accepted may still use a point,
        // so the separator itself is checked. On success the locale stays set, and the caller has
        // to put it back.
        if (std::setlocale(LC_ALL, name) && std::localeconv()->decimal_point[0] == ',') return true;
    }
    // A name tried above may have been set without having a comma, so the locale goes back to C
    // before giving up.
    std::setlocale(LC_ALL, "C");
    return false;
}

TEST(Utils, NumbersIgnoreTheProcessLocale) {
    if (!SetCommaLocale()) GTEST_SKIP() << "no locale with a decimal comma on this system";
    const double read = Utils::TextToReal("1.5");
    char written[32];
    const bool formatted = Utils::FormatReal(written, sizeof(written), 2.25, 2);
    // The locale belongs to the whole process. It is put back before the checks, since a failing
    // ASSERT leaves the test at once and later tests would run with the comma.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(read, 1.5);
    ASSERT_TRUE(formatted);
    EXPECT_STREQ(written, "2.25");
}

}  // namespace
