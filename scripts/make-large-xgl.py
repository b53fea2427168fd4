#!/usr/bin/env python3
"""Writes the XGL of the XGL benchmark and the same text as ZGL: a terrain
of 7 mesh tiles of 181 x 181 points with their normals (32,761 each,
229,327 in all) and 64,800 faces each (453,600 in all), every face with a
material reference and its corners' point and normal references, one
element a line: about 90 MB of text. Kept in build/, never committed.

    make-large-xgl.py OUT.xgl OUT.zgl
"""
import math
import sys
import zlib

SIDE = 181    # points along a tile's side
TILES = 7     # tiles in a row
MATERIALS = [(0.16, 0.55, 0.16), (0.47, 0.43, 0.39), (0.78, 0.71, 0.47), (0.94, 0.94, 0.98)]


def height(x, y):
    return 200.0 * math.sin(x / 700.0) * math.cos(y / 900.0)


def tile(index, out):
    out.append("<OBJECT>\n<NAME>tile%d</NAME>\n<MESH>\n" % index)
    points = []
    for j in range(SIDE):
        for i in range(SIDE):
            x = (index * (SIDE - 1) + i) * 10.0
            y = j * 10.0
            points.append("<P ID=\"%d\">%.4f,%.4f,%.4f</P>\n" % (j * SIDE + i, x, y, height(x, y)))
    out.append("".join(points))
    normals = []
    for j in range(SIDE):
        for i in range(SIDE):
            x = (index * (SIDE - 1) + i) * 10.0
            y = j * 10.0
            dx = (height(x + 1, y) - height(x - 1, y)) / 2
            dy = (height(x, y + 1) - height(x, y - 1)) / 2
            length = math.sqrt(dx * dx + dy * dy + 1)
            normals.append("<N ID=\"%d\">%.4f,%.4f,%.4f</N>\n" % (j * SIDE + i, -dx / length, -dy / length,
                                                                  1 / length))
    out.append("".join(normals))
    faces = []
    cells = SIDE - 1
    for j in range(cells):
        material = j * len(MATERIALS) // cells
        for i in range(cells):
            a = j * SIDE + i
            for corners in ((a, a + 1, a + SIDE + 1), (a, a + SIDE + 1, a + SIDE)):
                faces.append("<F><MATREF>%d</MATREF>" % material + "".join(
                    "<FV%d><PREF>%d</PREF><NREF>%d</NREF></FV%d>" % (k + 1, c, c, k + 1)
                    for k, c in enumerate(corners)) + "</F>\n")
    out.append("".join(faces))
    out.append("</MESH>\n</OBJECT>\n")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    out = ["<WORLD>\n<BACKGROUND><BACKCOLOR>0.5,0.6,0.8</BACKCOLOR></BACKGROUND>\n"]
    for m, (r, g, b) in enumerate(MATERIALS):
        out.append("<MAT ID=\"%d\"><AMB>%.2f,%.2f,%.2f</AMB><DIFF>%.2f,%.2f,%.2f</DIFF></MAT>\n" %
                   (m, r, g, b, r, g, b))
    for t in range(TILES):
        tile(t, out)
    out.append("</WORLD>\n")
    text = "".join(out).encode("ascii")
    with open(sys.argv[1], "wb") as f:
        f.write(text)
    with open(sys.argv[2], "wb") as f:
        f.write(zlib.compress(text, 6))


if __name__ == "__main__":
    main()
