#include "vrml_scanner.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "oc_string.h"
#include "vrml_node.h"

namespace {

// What ends a token, looked up in one step: a blank, ',', '[', ']', '{',
// '}' or NUL end both words and numbers (bits 1 and 2), '|' only words.
struct TokenEnds {
    uint8_t of[256] = {};
    constexpr TokenEnds() {
        for (char c : {' ', ',', '[', ']', '{', '}', '\0'}) of[static_cast<unsigned char>(c)] = 3;
        of[static_cast<unsigned char>('|')] = 1;
    }
};
constexpr TokenEnds tokenEnds;

bool EndsWord(char c) { return tokenEnds.of[static_cast<unsigned char>(c)] & 1; }
bool EndsNumber(char c) { return tokenEnds.of[static_cast<unsigned char>(c)] & 2; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The value of c as a digit of base, -1 when it is none.
int DigitValue(char c, int base) {
    int v = -1;
    if (IsDigit(c)) v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    return v < base ? v : -1;
}

constexpr double PowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

enum class RealRead { Ok, NotNumber, OutOfRange };

// The decimal real that s starts with (n characters are there), as VRML
// writes it: [sign] digits [. digits] [e [sign] digits], with digits on at
// least one side of the point; *used is set to its length, and the caller
// checks that the token ends there. Hexadecimal, "inf" and "nan" are not
// VRML numbers. The value is the one
// strtod gives: computed straight from the digits when they fit a double
// exactly, with a power of ten that is exact too (one operation on two
// exact doubles, rounded once, where the arithmetic rounds each operation
// to double), and through strtod otherwise.
RealRead ReadDecimalReal(const char* s, size_t n, size_t* used, double* out) {
    size_t i = 0;
    bool negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    uint64_t mantissa = 0;
    int32_t significant = 0;  // digits in the mantissa from its first non-zero one
    bool exact = true;        // no digit was left out of the mantissa
    int64_t exponent = 0;     // the power of ten the mantissa is scaled by
    size_t digits = 0;
    auto take = [&](char c, bool fraction) {
        ++digits;
        if (mantissa == 0 && c == '0') {
            if (fraction) --exponent;
            return;
        }
        if (significant == 19) {
            exact = false;
            if (!fraction) ++exponent;
            return;
        }
        mantissa = mantissa * 10 + uint64_t(c - '0');
        ++significant;
        if (fraction) --exponent;
    };
    // The common case in one plain pass: at most 19 digits, which the
    // mantissa holds whole, so that none is left out or counted apart.
    // Longer runs (whose sum here wraps and is dropped) are read again
    // digit by digit.
    uint64_t whole = 0;
    size_t at = i, wholeDigits = 0, fractionDigits = 0;
    for (; at < n && IsDigit(s[at]); ++at, ++wholeDigits) whole = whole * 10 + uint64_t(s[at] - '0');
    if (at < n && s[at] == '.')
        for (++at; at < n && IsDigit(s[at]); ++at, ++fractionDigits) whole = whole * 10 + uint64_t(s[at] - '0');
    if (wholeDigits + fractionDigits <= 19) {
        mantissa = whole;
        digits = wholeDigits + fractionDigits;
        exponent = -int64_t(fractionDigits);
        i = at;
    } else {
        while (i < n && IsDigit(s[i])) take(s[i++], false);
        if (i < n && s[i] == '.') {
            ++i;
            while (i < n && IsDigit(s[i])) take(s[i++], true);
        }
    }
    if (digits == 0) return RealRead::NotNumber;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool below = false;
        if (i < n && (s[i] == '+' || s[i] == '-')) below = s[i++] == '-';
        size_t exponentDigits = 0;
        int64_t written = 0;
        while (i < n && IsDigit(s[i])) {
            // Held far beyond any double's range, so that it cannot
            // overflow; such a value goes through strtod.
            if (written < 1000000) written = written * 10 + (s[i] - '0');
            ++i, ++exponentDigits;
        }
        if (exponentDigits == 0) return RealRead::NotNumber;
        exponent += below ? -written : written;
    }
    *used = i;
    // Only where each operation rounds to double (not on an x87 stack that
    // keeps more bits and rounds twice).
    constexpr bool roundsEachOperation = FLT_EVAL_METHOD == 0;
    if (roundsEachOperation && exact && mantissa <= (uint64_t(1) << 53) &&
        (mantissa == 0 || (exponent >= -22 && exponent <= 22))) {
        double v = double(mantissa);
        if (mantissa != 0) v = exponent < 0 ? v / PowersOfTen[-exponent] : v * PowersOfTen[exponent];
        *out = negative ? -v : v;
        return RealRead::Ok;
    }
    const std::string token(s, i);
    double v = std::strtod(token.c_str(), nullptr);
    if (!std::isfinite(v)) return RealRead::OutOfRange;
    *out = v;
    return RealRead::Ok;
}

}  // namespace

VrmlScanner::VrmlScanner(const char* text_, size_t length_, int32_t version_)
    : text(text_), length(length_), version(version_) {
    // A NUL inside the text ends it there, so that no reader looks past it.
    length = std::strlen(text);
    if (length_ < length) length = length_;
}

bool VrmlScanner::LooksAt(const char* prefix) const {
    size_t n = std::strlen(prefix);
    return length - position >= n && std::memcmp(text + position, prefix, n) == 0;
}

void VrmlScanner::Advance(size_t n) {
    PassTo(n < length - position ? position + n : length);
    SkipBlanks();
}

void VrmlScanner::PassTo(size_t at) {
    for (; position < at; ++position) {
        if (text[position] == '{') ++braceDepth;
        else if (text[position] == '}') --braceDepth;
    }
}

size_t VrmlScanner::StringEnd(size_t at) const {
    // As PassWord reads a string: \" and \\ do not end it.
    size_t i = at + 1;
    while (i < length) {
        const char c = text[i++];
        if (c == '"') return i;
        if (c == '\\' && i < length && (text[i] == '"' || text[i] == '\\')) ++i;
    }
    return length;
}

void VrmlScanner::PassGroups(size_t at, char close, int64_t open) {
    // A string starts only where a token may start, as the readers take it.
    const char opener = close == '}' ? '{' : '[';
    bool tokenStart = true;
    while (at < length && open > 0) {
        const char c = text[at];
        if (c == '"' && tokenStart) {
            at = StringEnd(at);
            tokenStart = false;
            continue;
        }
        if (c == '{') ++braceDepth;
        else if (c == '}') --braceDepth;
        if (c == opener) ++open;
        else if (c == close) --open;
        tokenStart = EndsWord(c);
        ++at;
    }
    position = at;
    SkipSeparators();
}

void VrmlScanner::SkipToDepth(int64_t depth) {
    if (braceDepth > depth) PassGroups(position, '}', braceDepth - depth);
}

void VrmlScanner::SkipGroup() {
    if (position >= length || (text[position] != '{' && text[position] != '[')) return;
    const char close = text[position] == '{' ? '}' : ']';
    PassTo(position + 1);
    PassGroups(position, close, 1);
}

bool VrmlScanner::ReadWord(OCString& out) {
    out = "";
    const char* start = nullptr;
    size_t count = 0;
    if (!PassWord(&start, &count)) return false;
    // The token is taken whole, in one assignment; a string without its
    // quotes, \" and \\ read as " and \.
    std::string word;
    if (count > 0 && start[0] == '"') {
        for (size_t i = 1; i + 1 < count; ++i) {
            if (start[i] == '\\' && i + 2 < count && (start[i + 1] == '"' || start[i + 1] == '\\')) ++i;
            word += start[i];
        }
    } else {
        word.assign(start, count);
    }
    out = word.c_str();
    return true;
}

bool VrmlScanner::PassWord(const char** start, size_t* count) {
    const size_t from = position;
    if (position < length && text[position] == '"') {
        ++position;
        for (;;) {
            if (position >= length) {
                position = from;
                return Fail("a string is not closed before the end of the text");
            }
            char c = text[position++];
            if (c == '"') break;
            if (c == '\\' && position < length && (text[position] == '"' || text[position] == '\\')) ++position;
        }
    } else {
        size_t at = position;
        while (at < length && !EndsWord(text[at])) ++at;
        position = at;
    }
    *start = text + from;
    *count = position - from;
    SkipSeparators();
    return true;
}

void VrmlScanner::ReadBareWord(OCString& out, const char* stops) {
    out = "";
    while (position < length && !EndsWord(text[position]) && !std::strchr(stops, text[position]))
        out += text[position++];
    SkipSeparators();
}

size_t VrmlScanner::NumberEnd() const {
    size_t end = position;
    while (end < length && !EndsNumber(text[end])) ++end;
    return end;
}

bool VrmlScanner::FailToken(size_t start, size_t end, const char* empty, const char* wrong) {
    if (start == end) return Fail(empty);
    std::string why(1, '\'');
    why.append(text + start, end - start).append("' ").append(wrong);
    return Fail(why);
}

bool VrmlScanner::ReadFloat(double* out) {
    // The token is read where it lies: no copy, unless strtod must see it.
    size_t used = 0;
    double v = 0;
    RealRead read = ReadDecimalReal(text + position, length - position, &used, &v);
    if (read == RealRead::Ok && position + used < length && !EndsNumber(text[position + used]))
        read = RealRead::NotNumber;
    if (read == RealRead::NotNumber) return FailToken(position, NumberEnd(), "a number is missing", "is not a number");
    if (read == RealRead::OutOfRange) return FailToken(position, NumberEnd(), "a number is missing", "is out of range");
    position += used;
    SkipSeparators();
    *out = v;
    return true;
}

bool VrmlScanner::ReadInt(int32_t* out) {
    // A plain decimal of at most nine digits, as indices are written, is
    // read in one pass; anything else by the full rules below.
    {
        size_t i = position;
        const bool negative = i < length && text[i] == '-';
        if (negative) ++i;
        const size_t first = i;
        uint32_t value = 0;
        while (i < length && i - first < 9 && IsDigit(text[i])) value = value * 10 + uint32_t(text[i++] - '0');
        const bool octal = i - first > 1 && text[first] == '0';
        if (i > first && !octal && (i == length || EndsNumber(text[i]))) {
            position = i;
            SkipSeparators();
            *out = negative ? -int32_t(value) : int32_t(value);
            return true;
        }
    }
    const size_t start = position, end = NumberEnd();
    const char* token = text + start;
    const size_t n = end - start;
    size_t i = 0;
    bool negative = false;
    if (i < n && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
    int base = 10;
    if (i + 1 < n && token[i] == '0' && (token[i + 1] == 'x' || token[i + 1] == 'X')) {
        base = 16;
        i += 2;
    } else if (i + 1 < n && token[i] == '0') {
        base = 8;
    }
    // Decimal values hold a 32-bit signed integer; hexadecimal and octal
    // ones any 32-bit pattern (the image pixels are written 0xRRGGBBAA).
    uint64_t value = 0;
    const uint64_t limit = base == 10 ? (negative ? 0x80000000u : 0x7FFFFFFFu) : 0xFFFFFFFFu;
    bool ok = i < n;
    for (; ok && i < n; ++i) {
        int d = DigitValue(token[i], base);
        value = value * uint64_t(base) + uint64_t(d);
        ok = d >= 0 && value <= limit;
    }
    if (!ok) return FailToken(start, end, "an integer is missing", "is not a 32-bit integer");
    position = end;
    SkipSeparators();
    uint32_t bits = uint32_t(value);
    if (negative) bits = 0u - bits;
    *out = int32_t(bits);
    return true;
}

bool VrmlScanner::ReadBool(uint8_t* out) {
    const size_t end = NumberEnd();
    const char* token = text + position;
    auto is = [&](const char* word) {
        const size_t n = std::strlen(word);
        if (end - position != n) return false;
        for (size_t i = 0; i < n; ++i)
            if (token[i] != word[i] && token[i] != word[i] - 'A' + 'a') return false;
        return true;
    };
    if (is("TRUE") || is("FALSE")) {
        *out = is("TRUE") ? 1 : 0;
        position = end;
        SkipSeparators();
        return true;
    }
    int32_t v = 0;
    if (position < length && !IsDigit(text[position]) && text[position] != '-' && text[position] != '+') {
        return FailToken(position, NumberEnd(), "a boolean is missing", "is not TRUE or FALSE");
    }
    if (!ReadInt(&v)) return false;
    *out = v != 0;
    return true;
}

bool VrmlScanner::SkipBracketList() {
    if (position >= length || text[position] != '[') return Fail("a '[' is missing");
    const char* close = static_cast<const char*>(std::memchr(text + position, ']', length - position));
    if (!close) return Fail("a '[' is not closed before the end of the text");
    PassTo(size_t(close - text));
    Advance(1);
    return true;
}

bool VrmlScanner::Fail(const std::string& why) {
    if (!failed) {
        failed = true;
        // The line of the original file is gone with its line ends: the
        // byte offset says where instead (the header keeps its bytes).
        reason = why + " (at byte " + std::to_string(position) + ")";
    }
    return false;
}

std::string VrmlScanner::TakeFailure() {
    std::string why = reason;
    if (!refused) {
        failed = false;
        reason.clear();
    }
    return why;
}

bool VrmlScanner::Charge(uint64_t bytes) {
    if (!refused && bytes <= memoryLeft) {
        memoryLeft -= bytes;
        return true;
    }
    if (!refused) {
        // This reason replaces any other: the read stops here.
        failed = false;
        Fail("the file's nodes take more than the import's memory budget");
        refused = true;
    }
    return false;
}

VrmlNode* VrmlScanner::ReadNestedNode(OCString& word) {
    if (!factory) {
        Fail(std::string("the node '") + (word.buffer ? word.buffer : "") + "' cannot be read here");
        return nullptr;
    }
    ++nodeDepth;
    VrmlNode* made = factory->CreateNode(word, *this);
    --nodeDepth;
    return made;
}

bool VrmlScanner::ReadStatement(OCString& word) {
    if (!factory)
        return Fail(std::string("the statement '") + (word.buffer ? word.buffer : "") + "' cannot be read here");
    ++nodeDepth;
    bool ok = factory->ReadStatement(word, *this);
    --nodeDepth;
    return ok;
}

void VrmlNodeFactory::Retire(std::unique_ptr<VrmlNode>& node) { node.reset(); }

void VrmlScanner::Retire(std::unique_ptr<VrmlNode>& node) {
    if (!node) return;
    if (factory) factory->Retire(node);
    node.reset();
}
