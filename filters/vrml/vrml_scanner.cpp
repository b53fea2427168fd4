#include "vrml_scanner.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "oc_string.h"

namespace {

bool EndsWord(char c) {
    return c == ' ' || c == ',' || c == '|' || c == '[' || c == ']' || c == '{' || c == '}' || c == '\0';
}

bool EndsNumber(char c) { return c == ' ' || c == ',' || c == '[' || c == ']' || c == '{' || c == '}' || c == '\0'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The value of c as a digit of base, -1 when it is none.
int DigitValue(char c, int base) {
    int v = -1;
    if (IsDigit(c)) v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    return v < base ? v : -1;
}

// Whether token is a decimal real as VRML writes it: [sign] digits
// [. digits] [e [sign] digits], with digits on at least one side of the
// point. Hexadecimal, "inf" and "nan" are not VRML numbers.
bool IsDecimalReal(const std::string& token) {
    size_t i = 0, n = token.size();
    if (i < n && (token[i] == '+' || token[i] == '-')) ++i;
    size_t digits = 0;
    while (i < n && IsDigit(token[i])) ++i, ++digits;
    if (i < n && token[i] == '.') {
        ++i;
        while (i < n && IsDigit(token[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < n && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        if (i < n && (token[i] == '+' || token[i] == '-')) ++i;
        size_t exponent = 0;
        while (i < n && IsDigit(token[i])) ++i, ++exponent;
        if (exponent == 0) return false;
    }
    return i == n;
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

void VrmlScanner::SkipBlanks() {
    while (position < length && text[position] == ' ') ++position;
}

void VrmlScanner::Advance(size_t n) {
    position = n < length - position ? position + n : length;
    SkipBlanks();
}

void VrmlScanner::SkipSeparators() {
    SkipBlanks();
    while (position < length && text[position] == ',') {
        ++position;
        SkipBlanks();
    }
}

bool VrmlScanner::ReadWord(OCString& out) {
    out = "";
    if (position < length && text[position] == '"') {
        size_t start = position++;
        for (;;) {
            if (position >= length) {
                position = start;
                return Fail("a string is not closed before the end of the text");
            }
            char c = text[position++];
            if (c == '"') break;
            if (c == '\\' && position < length && (text[position] == '"' || text[position] == '\\'))
                c = text[position++];
            out += c;
        }
    } else {
        while (position < length && !EndsWord(text[position])) out += text[position++];
    }
    SkipSeparators();
    return true;
}

void VrmlScanner::ReadBareWord(OCString& out, const char* stops) {
    out = "";
    while (position < length && !EndsWord(text[position]) && !std::strchr(stops, text[position]))
        out += text[position++];
    SkipSeparators();
}

std::string VrmlScanner::ReadNumberToken() {
    std::string token;
    while (position < length && !EndsNumber(text[position])) token += text[position++];
    SkipSeparators();
    return token;
}

bool VrmlScanner::ReadFloat(double* out) {
    size_t start = position;
    std::string token = ReadNumberToken();
    if (!IsDecimalReal(token)) {
        position = start;
        return Fail(token.empty() ? "a number is missing" : "'" + token + "' is not a number");
    }
    double v = std::strtod(token.c_str(), nullptr);
    if (!std::isfinite(v)) {
        position = start;
        return Fail("'" + token + "' is out of range");
    }
    *out = v;
    return true;
}

bool VrmlScanner::ReadInt(int32_t* out) {
    size_t start = position;
    std::string token = ReadNumberToken();
    size_t i = 0, n = token.size();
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
    if (!ok) {
        position = start;
        if (token.empty()) return Fail("an integer is missing");
        return Fail("'" + token + "' is not a 32-bit integer");
    }
    uint32_t bits = uint32_t(value);
    if (negative) bits = 0u - bits;
    *out = int32_t(bits);
    return true;
}

bool VrmlScanner::ReadBool(uint8_t* out) {
    if (LooksAt("TRUE") && EndsNumber(text[position + 4])) {
        *out = 1;
        Advance(4);
        SkipSeparators();
        return true;
    }
    if (LooksAt("FALSE") && EndsNumber(text[position + 5])) {
        *out = 0;
        Advance(5);
        SkipSeparators();
        return true;
    }
    int32_t v = 0;
    if (position < length && !IsDigit(text[position]) && text[position] != '-' && text[position] != '+') {
        size_t start = position;
        std::string token = ReadNumberToken();
        position = start;
        return Fail(token.empty() ? "a boolean is missing" : "'" + token + "' is not TRUE or FALSE");
    }
    if (!ReadInt(&v)) return false;
    *out = v != 0;
    return true;
}

bool VrmlScanner::SkipBracketList() {
    if (position >= length || text[position] != '[') return Fail("a '[' is missing");
    const char* close = static_cast<const char*>(std::memchr(text + position, ']', length - position));
    if (!close) return Fail("a '[' is not closed before the end of the text");
    position = size_t(close - text);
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

VrmlNode* VrmlScanner::ReadNestedNode(OCString& word) {
    std::string keyword = word.buffer ? word.buffer : "";
    if (!factory) {
        Fail("the node '" + keyword + "' cannot be read here");
        return nullptr;
    }
    if (nodeDepth >= MaxNodeDepth) {
        Fail("nodes are nested too deeply");
        return nullptr;
    }
    ++nodeDepth;
    VrmlNode* made = factory->CreateNode(word, *this);
    --nodeDepth;
    if (!made) Fail("the node '" + keyword + "' cannot be read");
    return made;
}
