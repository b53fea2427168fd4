#include "vrml_text.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr char HeaderV1[] = "#VRML V1.0 ascii";
constexpr char HeaderV2[] = "#VRML V2.0 utf8";

bool StartsWith(const uint8_t* data, size_t size, const char* prefix) {
    size_t n = std::strlen(prefix);
    return size >= n && std::memcmp(data, prefix, n) == 0;
}

bool IsLineEnd(char c) { return c == '\r' || c == '\n' || c == '\0'; }

// The characters the normalising pass acts on, in a string or outside one;
// it passes every other character over as it is.
struct SpecialCharacters {
    bool is[256] = {};
    SpecialCharacters() {
        for (unsigned char c : {'"', '#', '\\', '\t', '\r', '\n'}) is[c] = true;
    }
};

// 0x80 in each byte of v that is zero, 0 in every other: exact, as no
// carry crosses from one byte into the next.
uint64_t ZeroBytes(uint64_t v) {
    constexpr uint64_t low7 = 0x7F7F7F7F7F7F7F7FULL;
    return ~(((v & low7) + low7) | v | low7);
}

constexpr uint64_t EachByte(char c) { return 0x0101010101010101ULL * uint8_t(c); }

// Blanks the tabs and line ends among the eight bytes at p and says true,
// or leaves them and says false when a quote or a comment mark is among
// them, which the byte-by-byte pass must see.
bool BlankEight(char* p) {
    uint64_t x;
    std::memcpy(&x, p, sizeof x);
    if (ZeroBytes(x ^ EachByte('"')) | ZeroBytes(x ^ EachByte('#'))) return false;
    const uint64_t ends = ZeroBytes(x ^ EachByte('\n')) | ZeroBytes(x ^ EachByte('\r')) | ZeroBytes(x ^ EachByte('\t'));
    if (ends) {
        const uint64_t mask = (ends >> 7) * 0xFF;
        x = (x & ~mask) | (EachByte(' ') & mask);
        std::memcpy(p, &x, sizeof x);
    }
    return true;
}

}  // namespace

const char* CheckVrmlHeader(const uint8_t* data, size_t size, int32_t* version) {
    // Only as many bytes as the file has are compared: a file shorter than
    // a header is simply not VRML.
    if (StartsWith(data, size, HeaderV1)) {
        *version = 1;
        return nullptr;
    }
    if (StartsWith(data, size, HeaderV2)) {
        *version = 2;
        return nullptr;
    }
    if (size >= 2 && data[0] == 0x1F && data[1] == 0x8B) return "the file is gzip-compressed: decompress it first";
    return "the file has no VRML V1.0 ascii or V2.0 utf8 header";
}

namespace {

// Normalises out->text, which holds the file's bytes.
bool NormaliseInPlace(VrmlSourceText* out, std::string* reason) {
    const size_t size = out->text.size();
    const uint8_t* data = reinterpret_cast<const uint8_t*>(out->text.data());
    int32_t version = 0;
    if (const char* why = CheckVrmlHeader(data, size, &version)) {
        *reason = why;
        return false;
    }
    out->text.push_back('\0');
    // A plain pointer: the stores through it are of char, which would make
    // the compiler reload the vector's own pointer after each one.
    char* const t = out->text.data();
    // The header and the rest of its line become blanks.
    size_t i = 0;
    while (!IsLineEnd(t[i])) t[i++] = ' ';
    // One pass with an in-string flag. Inside a string a backslash escapes
    // the next character, so an escaped quote neither ends the string nor
    // lets the rest of it be taken as comment or separators.
    bool inString = false;
    static const SpecialCharacters special;
    for (; i < size; ++i) {
        // Outside strings, eight bytes at a time while no quote or comment
        // mark is among them.
        if (!inString) {
            while (i + 8 <= size && BlankEight(t + i)) i += 8;
            if (i >= size) break;
        }
        char c = t[i];
        if (!special.is[static_cast<unsigned char>(c)]) continue;
        if (inString) {
            if (c == '\\' && i + 1 < size) ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '#')
            while (!IsLineEnd(t[i])) t[i++] = ' ';
        if (i < size && (t[i] == '\t' || t[i] == '\r' || t[i] == '\n')) t[i] = ' ';
    }
    out->version = version;
    return true;
}

}  // namespace

bool NormaliseVrmlText(const uint8_t* data, size_t size, VrmlSourceText* out, std::string* reason) {
    out->text.assign(reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + size);
    return NormaliseInPlace(out, reason);
}

bool LoadVrmlText(const char* path, VrmlSourceText* out, std::string* reason) {
    // Read straight into the text, normalised where it lies: one copy of
    // the file in memory.
    FILE* file = path ? std::fopen(path, "rb") : nullptr;
    bool ok = file && std::fseek(file, 0, SEEK_END) == 0;
    long size = ok ? std::ftell(file) : -1;
    ok = ok && size >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        // Room for the terminating NUL too, so that adding it moves nothing.
        out->text.reserve(size_t(size) + 1);
        out->text.resize(size_t(size));
        ok = std::fread(out->text.data(), 1, out->text.size(), file) == out->text.size();
    }
    if (file) std::fclose(file);
    if (!ok) {
        *reason = "the file cannot be opened or read";
        return false;
    }
    return NormaliseInPlace(out, reason);
}
