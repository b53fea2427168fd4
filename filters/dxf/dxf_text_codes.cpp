/*
 * Turns a drawing's text string into plain text plus settings, and a font file's name into a face
 * with weight and italics. ParseTextCodes moves one pointer through the string; each branch
 * consumes its own characters, and Value and IntegerOf read the arguments of backslash codes.
 * FaceForShx works separately: it strips folder and extension, then searches FontTable unless the
 * file is a TrueType one. Neither keeps state between calls.
 */
#include "dxf_text_codes.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

bool EqualNoCase(const std::string& a, const char* b) {
    // Equal lengths are settled first, so the loop cannot index past the end of b.
    if (a.size() != std::strlen(b)) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// A code's value: from p up to the next ';' (consumed), or the end.
std::string Value(const char*& p) {
    const char* end = std::strchr(p, ';');
    std::string value = end ? std::string(p, end) : std::string(p);
    p = end ? end + 1 : p + std::strlen(p);
    return value;
}

// An integer value held to the range of an int: a value past it (a
// damaged file's) is clamped rather than overflowed.
int32_t IntegerOf(const std::string& text) {
    errno = 0;
    // Text without leading digits gives 0, so "\C;" sets colour index 0 and not the -1 that means
    // none.
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return int32_t(v);
}

}  // namespace

DxfTextCodes ParseTextCodes(const char* text) {
    DxfTextCodes r;
    if (!text) return r;
    const char* p = text;
    while (*p) {
        const char c = *p;
        if (c == '%' && p[1] == '%') {
            const char k = p[2];
            const char lower = char(std::tolower(static_cast<unsigned char>(k)));
            if (k == '%') r.plain += '%', p += 3;
            else if (lower == 'c') r.plain += char(216), p += 3;
            else if (lower == 'd') r.plain += char(176), p += 3;
            else if (lower == 'p') r.plain += char(177), p += 3;
            else if (lower == 'o') r.strikeOut = true, p += 3;
            else if (lower == 'u') r.underline = true, p += 3;
            else if (std::isdigit(static_cast<unsigned char>(k)) && std::isdigit(static_cast<unsigned char>(p[3])) &&
                     std::isdigit(static_cast<unsigned char>(p[4]))) {
                // "%%065" gives 65, an "A"; "%%300" wraps to 300 - 256 = 44, a comma.
                r.plain += char(((k - '0') * 100 + (p[3] - '0') * 10 + (p[4] - '0')) % 256);
                p += 5;
            } else {
                p += 2;  // the character after it is read again as text
            }
            continue;
        }
        if (c == '\\') {
            const char k = p[1];
            // The pointer must pass the code letter before Value reads from it; the comma operator
            // fixes that order. A repeated code overwrites the earlier value, except for font
            // names, which are appended.
            if (k == 'A') p += 2, r.alignment = IntegerOf(Value(p));
            else if (k == 'C') p += 2, r.colourIndex = IntegerOf(Value(p));
            else if (k == 'W') p += 2, r.widthFactor = std::atof(Value(p).c_str());
            else if (k == 'f') p += 2, r.fontName += Value(p);
            else if (k == 'P') r.plain += "\r\n", p += 2;
            else if (k == 'U') p += p[2] == '+' ? 3 : 2;
            else r.plain += '\\', ++p;
            continue;
        }
        if (c == '^') {
            if (p[1] == ' ') r.plain += '^', p += 2;
            else if (p[1]) r.plain += char(p[1] - 64), p += 2;
            else ++p;
            continue;
        }
        // Braces vanish but their contents stay: "{\C1;red}" leaves "red" with colour index 1 for
        // the whole text.
        if (c != '{' && c != '}') r.plain += c;
        ++p;
    }
    return r;
}

namespace {

struct FontRow {
    const char* shx;
    const char* face;
    int32_t weight;
    bool italic;
};

// Names are compared whole, so row order does not matter. A row with an empty face is still a
// match: the search stops and the empty name is returned instead of the file's own.
constexpr FontRow FontTable[] = {
    {"complex", "Times New Roman", 400, false},
    {"gdt", "Symbol", 400, false},
    {"gothice", "", 400, false},
    {"gothicg", "", 400, false},
    {"gothici", "", 400, false},
    {"greekc", "", 400, false},
    {"greeks", "", 400, false},
    {"isocp", "", 400, false},
    {"isocp2", "", 400, false},
    {"isocp3", "", 400, false},
    {"isoct", "", 400, false},
    {"isoct2", "", 400, false},
    {"isoct3", "", 400, false},
    {"italic", "Times New Roman", 400, true},
    {"italicc", "Times New Roman", 400, true},
    {"italict", "Times New Roman", 700, true},
    {"monotxt", "Courier New", 100, false},
    {"romanc", "Times New Roman", 400, false},
    {"romand", "Arial", 700, false},
    {"romans", "Arial", 400, false},
    {"romant", "Times New Roman", 700, false},
    {"scriptc", "Brush Script", 700, false},
    {"scripts", "Brush Script", 400, false},
    {"simplex", "Arial", 400, false},
    {"syastro", "", 400, false},
    {"symap", "", 400, false},
    {"symath", "", 400, false},
    {"symeteo", "", 400, false},
    {"symusic", "", 400, false},
    {"txt", "Arial", 400, false},
};

}  // namespace

DxfFontFace FaceForShx(const std::string& file) {
    DxfFontFace f;
    const size_t slash = file.find_last_of('\\');
    std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
    const size_t dot = base.find_last_of('.');
    if (dot != std::string::npos) {
        const std::string extension = base.substr(dot + 1);
        base.resize(dot);
        // A TrueType file skips the table, so "txt.ttf" gives the face "txt", while
        // "fonts\txt.shx" reaches the row for "txt" and gives Arial.
        if (EqualNoCase(extension, "ttf")) {
            f.face = base.substr(0, 255);
            return f;
        }
    }
    for (const FontRow& row : FontTable)
        if (EqualNoCase(base, row.shx)) {
            f.face = row.face;
            f.weight = row.weight;
            f.italic = row.italic;
            return f;
        }
    // A name without a row keeps the default weight of 400 and no italics.
    f.face = base.substr(0, 255);
    return f;
}
