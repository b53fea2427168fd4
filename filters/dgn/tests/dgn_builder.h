// Design files built in code for the tests: elements with their common
// part and their own bytes, the control block with units and origin, and
// the files made of them.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

inline void Append(Bytes& to, const Bytes& b) { to.insert(to.end(), b.begin(), b.end()); }

inline Bytes Word(uint16_t v) { return {uint8_t(v), uint8_t(v >> 8)}; }

// Two words, the more significant first.
inline Bytes Long(int32_t v) {
    const uint32_t u = uint32_t(v);
    return {uint8_t(u >> 16), uint8_t(u >> 24), uint8_t(u), uint8_t(u >> 8)};
}

inline Bytes Longs(std::initializer_list<int32_t> values) {
    Bytes b;
    for (int32_t v : values) Append(b, Long(v));
    return b;
}

// A double as a VAX D-float: four words, the most significant first.
inline Bytes Real(double d) {
    uint64_t ieee;
    std::memcpy(&ieee, &d, sizeof d);
    uint64_t vax = 0;
    const uint64_t exponent = (ieee >> 52) & 0x7FF;
    if (d != 0) vax = (ieee >> 63) << 63 | (exponent - 894) << 55 | (ieee & ((uint64_t(1) << 52) - 1)) << 3;
    Bytes b;
    for (int w = 3; w >= 0; --w) Append(b, Word(uint16_t(vax >> (16 * w))));
    return b;
}

inline Bytes Reals(std::initializer_list<double> values) {
    Bytes b;
    for (double v : values) Append(b, Real(v));
    return b;
}

struct Symbology {
    int colour = 0;
    int style = 0;
    bool hole = false;
    bool complex = false;
    bool deleted = false;
};

// An element: header word, words to follow, range (0 in every coordinate),
// display header, then body.
inline Bytes Element(int type, int level, const Bytes& body, Symbology s = {}) {
    Bytes e;
    const uint16_t head = uint16_t(level | (s.complex ? 0x80 : 0) | type << 8 | (s.deleted ? 0x8000 : 0));
    Append(e, Word(head));
    Append(e, Word(uint16_t((32 + body.size() + 1) / 2)));
    for (int i = 0; i < 6; ++i) Append(e, Long(int32_t(0x80000000u)));
    Append(e, Word(0));
    Append(e, Word(0));
    Append(e, Word(uint16_t(s.hole ? 0x8000 : 0)));
    Append(e, Word(uint16_t(s.colour << 8 | s.style)));
    Append(e, body);
    if (body.size() % 2) e.push_back(0);
    return e;
}

// The design's control block: 1536 bytes with units and global origin
// (in UORs). Its header word gives a file's signature bytes 09 FE 02.
inline Bytes ControlBlock(bool threeD, int32_t subunits = 10, int32_t uors = 100, double ox = 0, double oy = 0,
                          double oz = 0) {
    Bytes b(1536, 0);
    b[0] = threeD ? 0xC8 : 0x08;
    b[1] = 0x09;
    b[2] = 0xFE;
    b[3] = 0x02;
    auto put = [&b](size_t at, const Bytes& v) { std::memcpy(&b[at], v.data(), v.size()); };
    put(1112, Long(subunits));
    put(1116, Long(uors));
    b[1120] = 'm';
    b[1122] = 'c';
    if (threeD) b[1214] = 0x40;
    put(1240, Reals({ox, oy, oz}));
    return b;
}

inline Bytes Design(const std::vector<Bytes>& elements, bool threeD = false, bool endMarker = true) {
    Bytes f = ControlBlock(threeD);
    for (const Bytes& e : elements) Append(f, e);
    if (endMarker) Append(f, Word(0xFFFF));
    return f;
}

// Bodies of common elements; points are in UORs.
inline Bytes Points(std::initializer_list<int32_t> coordinates, bool counted = true, int perPoint = 2) {
    Bytes b;
    if (counted) Append(b, Word(uint16_t(coordinates.size() / size_t(perPoint))));
    Append(b, Longs(coordinates));
    return b;
}

// Complex elements whose header counts its words up to the end of its
// components: head is the body up to and including that count's place
// (a zero word there), rest the bytes of the body after it.
inline Bytes Holder(int type, int level, const Bytes& rest, const std::vector<Bytes>& components, Symbology s = {}) {
    size_t after = rest.size() + (rest.size() % 2);
    for (const Bytes& c : components) after += c.size();
    Bytes body = Word(uint16_t(after / 2));
    Append(body, rest);
    Bytes e = Element(type, level, body, s);
    for (const Bytes& c : components) Append(e, c);
    return e;
}

// A text of n bytes, NUL-padded.
inline Bytes Text(const std::string& text, size_t n) {
    Bytes b(n, 0);
    std::memcpy(b.data(), text.data(), std::min(n, text.size()));
    return b;
}

inline Bytes Matrix(const double m[3][3], int size = 3) {
    Bytes b;
    for (int r = 0; r < size; ++r)
        for (int c = 0; c < size; ++c) Append(b, Real(m[r][c]));
    return b;
}

inline const double Identity3[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

// A reference attachment (type 5, level 9): the file's name, whether it is
// displayed, its matrix, scale and origin (UORs).
inline Bytes Reference(const std::string& name, bool displayed, const double m[3][3], double scale,
                       std::initializer_list<int32_t> origin, int nameLength = -1) {
    Bytes b = Word(uint16_t(nameLength < 0 ? int(name.size()) : nameLength));
    Append(b, Text(name, 65));
    b.push_back(1);
    Append(b, Word(0));
    Append(b, Word(displayed ? 0x02 : 0));
    Append(b, Bytes(16 + 64 + 12, 0));
    Append(b, Matrix(m));
    Append(b, Real(scale));
    Append(b, Longs(origin));
    return Element(5, 9, b);
}

// A shared cell definition (type 34) and an instance of it (type 35),
// whose origin is given in UORs.
inline Bytes SharedCellDef(const std::string& name, const std::vector<Bytes>& components) {
    Bytes rest(126, 0);
    Append(rest, Text(name, 16));
    return Holder(34, 0, rest, components);
}

inline Bytes SharedCell(const std::string& name, const double m[3][3], std::initializer_list<int32_t> origin,
                        bool threeD = false) {
    Bytes b(16, 0);
    Append(b, Bytes(threeD ? 24 : 16, 0));
    Append(b, Matrix(m, threeD ? 3 : 2));
    for (int32_t v : origin) Append(b, Long(v * 100));
    Append(b, Bytes(4, 0));
    Append(b, Text(name, 16));
    return Element(35, 1, b);
}

// A surface (18) or solid (19) of the given kind, its components boundary
// (class 0) and rule (class 1) elements.
inline Bytes Surface(int type, int surfaceType, int boundaryCount, const std::vector<Bytes>& components) {
    Bytes rest = Word(uint16_t(components.size()));
    rest.push_back(uint8_t(surfaceType));
    rest.push_back(uint8_t(boundaryCount - 1));
    return Holder(type, 1, rest, components);
}

// An element of a surface: the class in the properties word.
inline Bytes AsRule(Bytes element) {
    element[32] |= 1;
    element[0] |= 0x80;
    return element;
}

inline Bytes AsComponent(Bytes element) {
    element[0] |= 0x80;
    return element;
}

// A quaternion as four unit fractions: w, x, y, z.
inline Bytes Quaternion(double w, double x, double y, double z) {
    const double unit = 2147483647.0;
    return Longs({int32_t(std::lround(w * unit)), int32_t(std::lround(x * unit)), int32_t(std::lround(y * unit)),
                  int32_t(std::lround(z * unit))});
}

// A cone (type 23) of a three-dimensional design, centres and radii in
// UORs, its axis along z.
inline Bytes Cone(std::initializer_list<double> c1, double r1, std::initializer_list<double> c2, double r2,
                  bool hole = false) {
    Bytes b = Word(0);
    Append(b, Quaternion(1, 0, 0, 0));
    Append(b, Reals(c1));
    Append(b, Real(r1));
    Append(b, Reals(c2));
    Append(b, Real(r2));
    return Element(23, 1, b, {.hole = hole});
}

// An arc (type 16) of a three-dimensional design: start and sweep in
// degrees, axes and origin in UORs, turned by the quaternion.
inline Bytes Arc3(double start, double sweep, double axis, std::initializer_list<double> origin,
                  const Bytes& quaternion = Quaternion(1, 0, 0, 0)) {
    Bytes b = Longs({int32_t(std::lround(start * 360000)), int32_t(std::lround(sweep * 360000))});
    Append(b, Reals({axis, axis}));
    Append(b, quaternion);
    Append(b, Reals(origin));
    return Element(16, 1, b);
}
