#!/usr/bin/python3
"""Writes the mixed R2000 drawing of the DXF benchmarks: about 160 MB of
model space over 51 layers holding lines, 3D faces, light-weight
polylines and 2D polylines with bulges, polyface meshes, texts and
inserts of a small block, each entity with its own coordinates, handle,
layer and colour (no copies of one drawing). ezdxf (python3-ezdxf, hence
Debian's Python) writes the header, tables, blocks and objects; the
entities are written here, in rows. Kept in build/, never committed.

    make-mixed-dxf.py OUT.dxf [megabytes, default 160]
"""
import io
import math
import os
import random
import sys

import ezdxf

LAYERS = 51
# Entities of one row, in the order they are written.
ROW = [("line", 24), ("face", 10), ("lwpolyline", 4), ("polyline", 3), ("polyface", 2), ("text", 6), ("insert", 4)]


class Writer:
    def __init__(self, out, owner, first_handle):
        self.out = out
        self.owner = owner
        self.handle = first_handle
        self.rng = random.Random(67)

    def next_handle(self):
        h = "%X" % self.handle
        self.handle += 1
        return h

    def head(self, name, layer, colour, owner=None):
        h = self.next_handle()
        self.out.write("  0\n%s\n  5\n%s\n330\n%s\n100\nAcDbEntity\n  8\n%s\n 62\n%d\n" %
                       (name, h, owner or self.owner, layer, colour))
        return h

    def xyz(self, base, x, y, z):
        return "%d\n%.6f\n%d\n%.6f\n%d\n%.6f\n" % (base, x, base + 10, y, base + 20, z)

    def line(self, layer, colour, x, y):
        r = self.rng
        self.head("LINE", layer, colour)
        self.out.write("100\nAcDbLine\n" + self.xyz(10, x, y, r.uniform(0, 20)) +
                       self.xyz(11, x + r.uniform(1, 40), y + r.uniform(-20, 20), r.uniform(0, 20)))

    def face(self, layer, colour, x, y):
        r = self.rng
        self.head("3DFACE", layer, colour)
        corners = [(x, y), (x + 10, y), (x + 10, y + 10), (x, y + 10)]
        if r.random() < 0.3:
            corners[3] = corners[2]  # a triangle
        self.out.write("100\nAcDbFace\n" + "".join(self.xyz(10 + i, cx, cy, r.uniform(0, 5))
                                                   for i, (cx, cy) in enumerate(corners)))

    def lwpolyline(self, layer, colour, x, y):
        r = self.rng
        count = r.randint(6, 24)
        self.head("LWPOLYLINE", layer, colour)
        self.out.write("100\nAcDbPolyline\n 90\n%d\n 70\n%d\n 43\n0.0\n" % (count, r.choice((0, 1))))
        for i in range(count):
            self.out.write(" 10\n%.6f\n 20\n%.6f\n" % (x + 3.0 * i, y + r.uniform(-4, 4)))
            if i % 3 == 1:
                self.out.write(" 42\n%.6f\n" % r.uniform(-1, 1))

    def polyline(self, layer, colour, x, y):
        r = self.rng
        owner = self.head("POLYLINE", layer, colour)
        self.out.write("100\nAcDb2dPolyline\n 66\n1\n" + self.xyz(10, 0, 0, r.uniform(0, 10)) +
                       " 70\n%d\n" % r.choice((0, 1)))
        for i in range(r.randint(5, 16)):
            self.head("VERTEX", layer, colour, owner)
            self.out.write("100\nAcDbVertex\n100\nAcDb2dVertex\n" + self.xyz(10, x + 4.0 * i, y + r.uniform(-5, 5), 0))
            if i % 2 == 0:
                self.out.write(" 42\n%.6f\n" % r.uniform(-1, 1))
            self.out.write(" 70\n0\n")
        self.head("SEQEND", layer, colour, owner)

    def polyface(self, layer, colour, x, y):
        # A grid of n by n points, its quadrilaterals as faces.
        r = self.rng
        n = r.randint(3, 6)
        owner = self.head("POLYLINE", layer, colour)
        self.out.write("100\nAcDbPolyFaceMesh\n 66\n1\n" + self.xyz(10, 0, 0, 0) + " 70\n64\n 71\n%d\n 72\n%d\n" %
                       (n * n, (n - 1) * (n - 1)))
        for j in range(n):
            for i in range(n):
                self.head("VERTEX", layer, colour, owner)
                self.out.write("100\nAcDbVertex\n100\nAcDbPolyFaceMeshVertex\n" +
                               self.xyz(10, x + 2.0 * i, y + 2.0 * j, r.uniform(0, 3)) + " 70\n192\n")
        for j in range(n - 1):
            for i in range(n - 1):
                a = j * n + i + 1
                self.head("VERTEX", layer, colour, owner)
                self.out.write("100\nAcDbFaceRecord\n" + self.xyz(10, 0, 0, 0) +
                               " 70\n128\n 71\n%d\n 72\n%d\n 73\n%d\n 74\n%d\n" % (a, a + 1, a + n + 1, -(a + n)))
        self.head("SEQEND", layer, colour, owner)

    def text(self, layer, colour, x, y, row, k):
        r = self.rng
        self.head("TEXT", layer, colour)
        self.out.write("100\nAcDbText\n" + self.xyz(10, x, y, 0) + " 40\n%.3f\n  1\nRow %d text %d\n 50\n%.3f\n"
                       "100\nAcDbText\n" % (r.uniform(1, 4), row, k, r.choice((0, 0, 90, 30))))

    def insert(self, layer, colour, x, y):
        r = self.rng
        self.head("INSERT", layer, colour)
        s = r.uniform(0.5, 2.0)
        self.out.write("100\nAcDbBlockReference\n  2\nBOLT\n" + self.xyz(10, x, y, r.uniform(0, 10)) +
                       " 41\n%.6f\n 42\n%.6f\n 43\n%.6f\n 50\n%.3f\n" % (s, s, s, r.uniform(0, 360)))


def skeleton():
    """The drawing without model-space entities, as text: its layers and the
    block the inserts place."""
    doc = ezdxf.new("R2000")
    for i in range(LAYERS):
        doc.layers.add("LEVEL_%02d" % i, color=1 + i % 255)
    bolt = doc.blocks.new("BOLT")
    bolt.add_circle((0, 0), 2.0)
    bolt.add_line((-3, 0), (3, 0))
    bolt.add_line((0, -3), (0, 3))
    bolt.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 1), (0, 1, 1)])
    stream = io.StringIO()
    doc.write(stream)
    return stream.getvalue(), doc.modelspace().block_record_handle


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: make-mixed-dxf.py OUT.dxf [megabytes]")
    out = sys.argv[1]
    target = int(float(sys.argv[2]) * 1e6) if len(sys.argv) == 3 else 160 * 1000 * 1000
    text, owner = skeleton()
    marker = "  0\nSECTION\n  2\nENTITIES\n"
    at = text.index(marker) + len(marker)
    head, tail = text[:at], text[at:]
    # Handles well past the ones ezdxf gave; the seed moved past the last.
    first = 0x100000
    body = io.StringIO()
    writer = Writer(body, owner, first)
    row = 0
    written = 0
    chunks = []
    while written + len(head) + len(tail) < target:
        y = 50.0 * row
        x = 0.0
        for kind, count in ROW:
            for k in range(count):
                n = row * 53 + k + len(kind)
                layer = "LEVEL_%02d" % (n % LAYERS)
                colour = 256 if n % 4 == 0 else 1 + n % 250
                if kind == "text":
                    writer.text(layer, colour, x, y, row, k)
                else:
                    getattr(writer, kind)(layer, colour, x, y)
                x += 60.0
        row += 1
        if row % 200 == 0:
            chunk = body.getvalue()
            written += len(chunk)
            chunks.append(chunk)
            body.seek(0)
            body.truncate()
    chunks.append(body.getvalue())
    lines = head.split("\n")
    for i, line in enumerate(lines):
        if line.strip() == "$HANDSEED":
            lines[i + 2] = "%X" % writer.handle
            break
    head = "\n".join(lines)
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    with open(out + ".part", "w", newline="\n") as f:
        f.write(head)
        for chunk in chunks:
            f.write(chunk)
        f.write(tail)
    os.replace(out + ".part", out)
    print("%s: %d rows of %d entities over %d layers, %.0f MB" %
          (out, row, sum(c for _, c in ROW), LAYERS, os.path.getsize(out) / 1e6))


if __name__ == "__main__":
    main()
