#!/usr/bin/env python3
"""Writes the design files of the design-file demo into a folder: a flat
site plan (site.dgn) that attaches a building plan (building.dgn, lying
beside it) twice, turned and moved, and places two shared cells, a tree and
a car, several times each. `./run demo FOLDER/site.dgn` shows it.

    make-demo-dgn.py FOLDER
"""
import math
import os
import struct
import sys

UOR = 1000  # units of resolution a master unit (10 subunits of 100)


def word(v):
    return struct.pack("<H", v & 0xFFFF)


def long(v):
    u = v & 0xFFFFFFFF
    return struct.pack("<HH", u >> 16, u & 0xFFFF)  # the more significant word first


def real(d):
    """A double as a VAX D-float: four words, the most significant first."""
    ieee = struct.unpack("<Q", struct.pack("<d", d))[0]
    vax = 0
    if d != 0:
        exponent = (ieee >> 52) & 0x7FF
        vax = (ieee >> 63) << 63 | (exponent - 894) << 55 | (ieee & ((1 << 52) - 1)) << 3
    return b"".join(word((vax >> (16 * w)) & 0xFFFF) for w in (3, 2, 1, 0))


def element(kind, level, body, colour=0, complex_=False, hole=False):
    if len(body) % 2:
        body += b"\0"
    head = level | (0x80 if complex_ else 0) | kind << 8
    out = word(head) + word((32 + len(body)) // 2)
    out += b"".join(long(-0x80000000) for _ in range(6))
    out += word(0) + word(0) + word(0x8000 if hole else 0) + word(colour << 8)
    return out + body


def control_block():
    b = bytearray(1536)
    b[0:4] = bytes([0x08, 0x09, 0xFE, 0x02])
    b[1112:1116] = long(10)
    b[1116:1120] = long(100)
    b[1120:1122] = b"m\0"
    b[1122:1124] = b"dm"
    return bytes(b)


def points(pts):
    return word(len(pts)) + b"".join(long(int(round(x * UOR))) + long(int(round(y * UOR))) for x, y in pts)


def shape(level, pts, colour, hole=False):
    return element(6, level, points(pts + [pts[0]]), colour, hole=hole)


def line_string(level, pts, colour):
    return element(4, level, points(pts), colour)


def star(level, r, colour, tips=7):
    """A star of the given tips around the origin."""
    pts = []
    for i in range(2 * tips):
        t = math.pi * i / tips
        radius = r if i % 2 == 0 else r * 0.55
        pts.append((radius * math.cos(t), radius * math.sin(t)))
    return shape(level, pts, colour)


def with_components(kind, level, rest, components, colour=0):
    after = len(rest) + len(rest) % 2 + sum(len(c) for c in components)
    return element(kind, level, word(after // 2) + rest, colour) + b"".join(components)


def as_component(e):
    return bytes([e[0] | 0x80]) + e[1:]


def shared_cell_def(name, components):
    rest = bytes(126) + name.encode().ljust(16, b"\0")
    return with_components(34, 0, rest, [as_component(c) for c in components])


def shared_cell(name, angle, scale, x, y):
    c, s = math.cos(angle) * scale, math.sin(angle) * scale
    body = bytes(16) + bytes(16) + real(c) + real(s) + real(-s) + real(c)
    body += long(int(round(x * UOR * 100))) + long(int(round(y * UOR * 100))) + bytes(4)
    return element(35, 1, body + name.encode().ljust(16, b"\0"))


def reference(name, angle, scale, x, y):
    c, s = math.cos(angle), math.sin(angle)
    body = word(len(name)) + name.encode().ljust(65, b"\0") + b"\1" + word(0) + word(0x02)
    body += bytes(16 + 64 + 12)
    body += b"".join(real(v) for v in (c, s, 0, -s, c, 0, 0, 0, 1)) + real(scale)
    body += long(int(round(x * UOR))) + long(int(round(y * UOR)))
    return element(5, 9, body)


def design(elements):
    return control_block() + b"".join(elements) + word(0xFFFF)


def building():
    def wall(level, x0, y0, x1, y1, colour):
        """A wall 0.4 thick from (x0, y0) to (x1, y1), along x or y."""
        t = 0.2
        if y0 == y1:
            return shape(level, [(x0 - t, y0 - t), (x1 + t, y0 - t), (x1 + t, y0 + t), (x0 - t, y0 + t)], colour)
        return shape(level, [(x0 - t, y0 - t), (x0 + t, y0 - t), (x0 + t, y1 + t), (x0 - t, y1 + t)], colour)

    out = [wall(2, 0, 0, 24, 0, 10), wall(2, 24, 0, 24, 14, 10), wall(2, 0, 14, 24, 14, 10), wall(2, 0, 0, 0, 14, 10)]
    out += [wall(3, 8, 0, 8, 14, 6), wall(3, 8, 7, 24, 7, 6), wall(3, 16, 7, 16, 14, 6)]
    out.append(shape(4, [(10, 2), (14, 2), (14, 5), (10, 5)], 2))
    out.append(line_string(3, [(0, 0), (24, 14)], 4))
    return design(out)


def site():
    out = [line_string(1, [(-10, -10), (90, -10), (90, 60), (-10, 60), (-10, -10)], 3)]
    out.append(line_string(5, [(-10, 25), (90, 25)], 9))
    tree = [star(6, 2.5, 2), star(6, 1.0, 7, 5)]
    car = [shape(7, [(-2, -1), (2, -1), (2, 1), (-2, 1)], 4), shape(7, [(-1, -0.8), (1, -0.8), (1, 0.8), (-1, 0.8)], 5)]
    out += [shared_cell_def("TREE", tree), shared_cell_def("CAR", car)]
    out.append(reference("C:\\projects\\old\\building.dgn", 0.0, 1.0, 5, 32))
    out.append(reference("building.dgn", math.pi / 2, 0.8, 80, 30))
    for i in range(8):
        out.append(shared_cell("TREE", 0, 1.0 + 0.1 * (i % 3), 2 + 11 * i, 52))
    for i in range(5):
        out.append(shared_cell("CAR", math.pi / 8 * (i % 2), 1.0, 8 + 9 * i, 15))
    return design(out)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make-demo-dgn.py FOLDER")
    os.makedirs(sys.argv[1], exist_ok=True)
    with open(os.path.join(sys.argv[1], "building.dgn"), "wb") as f:
        f.write(building())
    with open(os.path.join(sys.argv[1], "site.dgn"), "wb") as f:
        f.write(site())


if __name__ == "__main__":
    main()
