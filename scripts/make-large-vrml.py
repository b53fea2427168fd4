#!/usr/bin/env python3
"""Writes the two VRML files of the VRML benchmark: 16 indexed face sets of
181 x 181 points (32,761 points and 64,800 triangles each), about a million
triangles and 40 MB, as VRML 2.0 (Shapes with a Material and a Coordinate)
and as its VRML 1.0 twin (Separators with a Material, a Coordinate3 and an
IndexedFaceSet). Kept in build/, never committed.

    make-large-vrml.py OUT2.wrl OUT1.wrl
"""
import math
import sys

SIDE = 181  # points along a tile's side
TILES = 4   # tiles along the terrain's side
COLOURS = [(0.16, 0.55, 0.16), (0.47, 0.43, 0.39), (0.78, 0.7, 0.47), (0.94, 0.94, 0.98)]


def points(index):
    tx, ty = index % TILES, index // TILES
    out = []
    for j in range(SIDE):
        for i in range(SIDE):
            x = (tx * (SIDE - 1) + i) * 10.0
            y = (ty * (SIDE - 1) + j) * 10.0
            z = 200.0 * math.sin(x / 700.0) * math.cos(y / 900.0)
            out.append("%.4f %.4f %.4f" % (x, y, z))
    return ",\n".join(out)


def indices():
    out = []
    for j in range(SIDE - 1):
        for i in range(SIDE - 1):
            a = j * SIDE + i
            out.append("%d %d %d -1 %d %d %d -1" % (a, a + 1, a + SIDE + 1, a, a + SIDE + 1, a + SIDE))
    return ",\n".join(out)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    faces = indices()
    with open(sys.argv[1], "w") as v2, open(sys.argv[2], "w") as v1:
        v2.write("#VRML V2.0 utf8\n")
        v1.write("#VRML V1.0 ascii\n")
        for t in range(TILES * TILES):
            r, g, b = COLOURS[t % len(COLOURS)]
            p = points(t)
            v2.write("DEF Tile%d Shape {\n appearance Appearance { material Material { diffuseColor %g %g %g } }\n"
                     " geometry IndexedFaceSet {\n  coord Coordinate { point [\n%s\n] }\n  coordIndex [\n%s\n]\n }\n}\n"
                     % (t, r, g, b, p, faces))
            v1.write("DEF Tile%d Separator {\n Material { diffuseColor %g %g %g }\n Coordinate3 { point [\n%s\n] }\n"
                     " IndexedFaceSet { coordIndex [\n%s\n] }\n}\n" % (t, r, g, b, p, faces))


main()
