// Design files built in code for the tests: elements with their common
// part and their own bytes, the control block with units and origin, and
// the files made of them.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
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
