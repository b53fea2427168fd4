#!/usr/bin/env python3
"""Writes the 3DS terrain of the 3DS benchmark: 16 tiles of 181 x 181
points (32,761 vertices, 64,800 faces each), four materials, each tile's
faces in four material groups by band, and a smoothing group per face:
about 20 MB and a million triangles. Kept in build/, never committed.

    make-terrain-3ds.py OUT.3ds
"""
import math
import struct
import sys
from array import array

SIDE = 181           # points along a tile's side
TILES = 4            # tiles along the terrain's side
MATERIALS = [("grass", (40, 140, 40)), ("rock", (120, 110, 100)), ("sand", (200, 180, 120)), ("snow", (240, 240, 250))]


def chunk(cid, *parts):
    body = b"".join(parts)
    return struct.pack("<HI", cid, len(body) + 6) + body


def colour24(rgb):
    return chunk(0x0011, bytes(rgb))


def material(name, rgb):
    return chunk(0xAFFF, chunk(0xA000, name.encode() + b"\0"), chunk(0xA010, colour24(rgb)),
                 chunk(0xA020, colour24(rgb)))


def tile(index):
    tx, ty = index % TILES, index // TILES
    points = array("f")
    for j in range(SIDE):
        for i in range(SIDE):
            x = (tx * (SIDE - 1) + i) * 10.0
            y = (ty * (SIDE - 1) + j) * 10.0
            points.extend((x, y, 200.0 * math.sin(x / 700.0) * math.cos(y / 900.0)))
    faces = array("H")
    cells = SIDE - 1
    for j in range(cells):
        for i in range(cells):
            a = j * SIDE + i
            faces.extend((a, a + 1, a + SIDE + 1, 3, a, a + SIDE + 1, a + SIDE, 6))
    count = cells * cells * 2
    groups = b""
    band = count // len(MATERIALS)
    for m, (name, _) in enumerate(MATERIALS):
        indices = array("H", range(m * band, count if m == len(MATERIALS) - 1 else (m + 1) * band))
        groups += chunk(0x4130, name.encode() + b"\0", struct.pack("<H", len(indices)), indices.tobytes())
    smoothing = chunk(0x4150, array("I", [1 << (f % 4) for f in range(count)]).tobytes())
    if sys.byteorder != "little":
        points.byteswap()
        faces.byteswap()
    mesh = chunk(0x4100, chunk(0x4110, struct.pack("<H", SIDE * SIDE), points.tobytes()),
                 chunk(0x4120, struct.pack("<H", count), faces.tobytes(), groups, smoothing))
    return chunk(0x4000, ("Tile%02d" % (index + 1)).encode() + b"\0", mesh)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    mdata = chunk(0x3D3D, chunk(0x3D3E, struct.pack("<I", 3)), *[material(n, c) for n, c in MATERIALS],
                  *[tile(k) for k in range(TILES * TILES)])
    with open(sys.argv[1], "wb") as out:
        out.write(chunk(0x4D4D, chunk(0x0002, struct.pack("<I", 3)), mdata))


main()
