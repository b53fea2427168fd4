#include "utils.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <span>
#include <string>

#include "oc_string.h"

namespace {

// The value of one hexadecimal digit, or -1 for any other character.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Index of the first character after the leading blanks.
size_t SkipBlanks(const char* text, size_t i) {
    while (IsBlank(text[i])) ++i;
    return i;
}

// Sign and digits from text[i]: the value held at the 32-bit range's ends,
// the index after the last digit, and whether there was any digit.
struct IntScan {
    int value = 0;
    size_t end = 0;
    bool digits = false;
};

IntScan ScanInt(const char* text, size_t i) {
    IntScan scan;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
    int64_t value = 0;
    while (text[i] >= '0' && text[i] <= '9') {
        scan.digits = true;
        if (value <= int64_t(INT_MAX) + 1) value = value * 10 + (text[i] - '0');
        ++i;
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    if (value < INT_MIN) value = INT_MIN;
    scan.value = int(value);
    scan.end = i;
    return scan;
}

}  // namespace

Utils::~Utils() {}

unsigned char Utils::Hextobyte(const char* text, int n) {
    unsigned value = 0;
    for (int i = 0; i < n && text; ++i) {
        const int digit = HexDigit(text[i]);
        if (digit >= 0) value = (value * 16 + unsigned(digit)) & 0xFF;
    }
    return static_cast<unsigned char>(value);
}

unsigned int Utils::Hextoi(const char* text) {
    uint32_t value = 0;
    for (size_t i = 0; text && text[i]; ++i) {
        const int digit = HexDigit(text[i]);
        if (digit >= 0) value = value * 16u + uint32_t(digit);
    }
    return value;
}

void Utils::DecryptACIS(OCString* text) {
    if (!text || !text->buffer) return;
    // Decoded in place: every byte gives at most one, so the text only
    // shrinks. A NUL byte is text like any other (copied, as every byte up
    // to a blank is), so the whole length is decoded and kept.
    const std::span<char> bytes(text->buffer, size_t(text->length));
    size_t out = 0;
    for (size_t at = 0; at < bytes.size(); ++at) {
        const unsigned char c = static_cast<unsigned char>(bytes[at]);
        if (c <= 0x20) {
            bytes[out++] = char(c);
        } else if (c == 0x5E) {
            ++at;  // the byte after the caret stands for nothing of its own
            bytes[out++] = 'A';
        } else if (c >= 0x40 && c <= 0x5F) {
            bytes[out++] = char(c ^ 0x1F);
        } else {
            bytes[out++] = char(c ^ 0x5F);
        }
    }
    text->length = int32_t(out);
    text->buffer[out] = '\0';
}

int Utils::TextToInt(const char* text) {
    if (!text) return 0;
    return ScanInt(text, SkipBlanks(text, 0)).value;
}

double Utils::TextToReal(const char* text) {
    if (!text) return 0.0;
    size_t i = SkipBlanks(text, 0);
    if (text[i] == '+' && text[i + 1] != '-') ++i;  // from_chars takes no plus sign
    const char* first = text + i;
    const char* last = first + std::strlen(first);
    double value = 0.0;
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    if (result.ec != std::errc() || !std::isfinite(value)) return 0.0;
    return value;
}

namespace {

// The decimal reals most files hold (digits, a point, digits; no exponent)
// read without the general parse: with at most 2^53 as the digits' whole
// number and at most 22 decimals, both it and the power of ten are exact
// doubles, and one correctly rounded division gives the correctly rounded
// value, bit for bit what the general parse gives. False for anything
// else, which the general parse then reads; a text without a digit is
// 0.0, as the general parse makes it (it finds no number, or one that is
// not finite). Where doubles are computed in a wider format the division
// would round twice, so the general parse does it all.
bool ReadPlainDecimal(const char* text, size_t i, double* real) {
#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD == 0
    static constexpr double PowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr uint64_t MostExact = uint64_t(1) << 53;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
    uint64_t digits = 0;
    size_t count = 0, decimals = 0;
    const auto take = [&](size_t* counter) {
        for (; text[i] >= '0' && text[i] <= '9'; ++i, ++count, ++*counter) {
            digits = digits * 10 + uint64_t(text[i] - '0');
            if (digits > MostExact) return false;
        }
        return true;
    };
    size_t whole = 0;
    if (!take(&whole)) return false;
    if (text[i] == '.') {
        ++i;
        if (!take(&decimals)) return false;
    }
    if (count == 0) {
        *real = 0.0;
        return true;
    }
    if (text[i] == 'e' || text[i] == 'E' || decimals >= sizeof(PowersOfTen) / sizeof(PowersOfTen[0])) return false;
    const double value = double(digits) / PowersOfTen[decimals];
    *real = negative ? -value : value;
    return true;
#else
    (void)text, (void)i, (void)real;
    return false;
#endif
}

}  // namespace

int Utils::TextToNumbers(const char* text, double* real) {
    if (!text) {
        *real = 0.0;
        return 0;
    }
    const size_t start = SkipBlanks(text, 0);
    const IntScan scan = ScanInt(text, start);
    const size_t digitsFrom = start + ((text[start] == '+' || text[start] == '-') ? 1 : 0);
    const char next = text[scan.end];
    if (scan.digits && scan.end - digitsFrom <= 9 && next != '.' && next != 'e' && next != 'E') {
        // Exactly what the real parse gives, the sign of a negative zero too.
        *real = text[start] == '-' && scan.value == 0 ? -0.0 : double(scan.value);
    } else if (!ReadPlainDecimal(text, start, real)) {
        *real = TextToReal(text);
    }
    return scan.value;
}

bool Utils::TextToCode(const char* text, int* code) {
    if (!text) return false;
    // Nearly every code line of a file: blanks, one to four digits, the
    // end.
    size_t i = SkipBlanks(text, 0);
    int value = 0;
    size_t digits = 0;
    for (; digits < 5 && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) value = value * 10 + (text[i] - '0');
    if (digits > 0 && digits < 5 && text[i] == '\0') {
        *code = value;
        return true;
    }
    const IntScan scan = ScanInt(text, SkipBlanks(text, 0));
    if (!scan.digits || scan.value == INT_MAX || scan.value == INT_MIN) return false;
    if (text[SkipBlanks(text, scan.end)] != '\0') return false;
    *code = scan.value;
    return true;
}

bool Utils::FormatReal(char* out, size_t size, double value, int precision) {
    if (!out || size == 0) return false;
    if (precision < 0) precision = 0;
    if (precision > 20) precision = 20;
    const auto result = std::to_chars(out, out + size - 1, value, std::chars_format::fixed, precision);
    if (result.ec != std::errc()) {
        out[0] = '\0';
        return false;
    }
    *result.ptr = '\0';
    return true;
}

void Utils::SetLinetype(OCString& linetype, const char* text) {
    static const char* const shared[] = {"BYLAYER", "BYBLOCK", "CONTINUOUS"};
    for (const char* name : shared) {
        if (text && std::strcmp(text, name) == 0) {
            linetype.ShareStatic(name);
            return;
        }
    }
    linetype = text;
}
