#!/usr/bin/env python3
"""Writes a DXF drawing of many block references, for showing large
drawings whole: a block of LINES lines (a small zigzag, each line in a
colour of its own) placed INSERTS times on a square grid. With INNER, each
reference places a block that holds INNER references to the block of
lines, so that the drawing expands to INSERTS x INNER x LINES lines through
two levels of nesting. The result belongs in build/ or /tmp, never in the
repository. The drawing is saved with a plan view of the whole grid.

    make-insert-dxf.py <output.dxf> INSERTS [LINES, default 3] [INNER]

    make-insert-dxf.py build/inserts-60k.dxf 60000          # 180,000 lines
    make-insert-dxf.py build/inserts-1m.dxf 10000 10 10     # 1,000,000 lines
"""

import math
import os
import sys


def pair(out, code, value):
    out.append("%d\n%s\n" % (code, value))


def line(out, layer, colour, a, b):
    pair(out, 0, "LINE")
    pair(out, 8, layer)
    pair(out, 62, colour)
    for code, v in zip((10, 20, 30, 11, 21, 31), (a[0], a[1], 0.0, b[0], b[1], 0.0)):
        pair(out, code, "%.6g" % v)


def insert(out, layer, name, x, y):
    pair(out, 0, "INSERT")
    pair(out, 8, layer)
    pair(out, 2, name)
    pair(out, 10, "%.6g" % x)
    pair(out, 20, "%.6g" % y)
    pair(out, 30, "0")


def block(out, name, body):
    pair(out, 0, "BLOCK")
    pair(out, 8, "0")
    pair(out, 2, name)
    pair(out, 70, 0)
    for code in (10, 20, 30):
        pair(out, code, "0")
    pair(out, 3, name)
    out.extend(body)
    pair(out, 0, "ENDBLK")
    pair(out, 8, "0")


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    output = sys.argv[1]
    inserts = int(sys.argv[2])
    lines = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    inner = int(sys.argv[4]) if len(sys.argv) > 4 else 0
    if inserts < 1 or lines < 1 or inner < 0:
        print(__doc__)
        return 2

    # The block of lines: a zigzag across a unit cell, one colour a line.
    zigzag = []
    for i in range(lines):
        a = (i / lines, 0.1 if i % 2 == 0 else 0.9)
        b = ((i + 1) / lines, 0.9 if i % 2 == 0 else 0.1)
        line(zigzag, "0", 1 + i % 6, a, b)
    # The nesting block: INNER references to the zigzag on a square grid.
    side = math.isqrt(inner - 1) + 1 if inner else 1
    nested = []
    for k in range(inner):
        insert(nested, "0", "ZIGZAG", k % side, k // side)
    placed, cell = ("GROUP", side + 0.5) if inner else ("ZIGZAG", 1.5)

    head = []
    pair(head, 0, "SECTION")
    pair(head, 2, "HEADER")
    pair(head, 9, "$ACADVER")
    pair(head, 1, "AC1009")
    pair(head, 0, "ENDSEC")
    pair(head, 0, "SECTION")
    pair(head, 2, "TABLES")
    pair(head, 0, "TABLE")
    pair(head, 2, "LAYER")
    pair(head, 70, 2)
    for name, colour in (("0", 7), ("GRID", 5)):
        pair(head, 0, "LAYER")
        pair(head, 2, name)
        pair(head, 70, 0)
        pair(head, 62, colour)
        pair(head, 6, "CONTINUOUS")
    pair(head, 0, "ENDTAB")
    # The view the drawing is saved with, as the host writes it: the plan
    # of the whole grid.
    columns = math.isqrt(inserts - 1) + 1
    rows = (inserts + columns - 1) // columns
    width, height = columns * cell, rows * cell
    pair(head, 0, "TABLE")
    pair(head, 2, "VPORT")
    pair(head, 70, 1)
    pair(head, 0, "VPORT")
    pair(head, 2, "*ACTIVE")
    pair(head, 70, 0)
    for code, v in ((10, 0), (20, 0), (11, 1), (21, 1), (12, width / 2), (22, height / 2), (16, 0), (26, 0),
                    (36, 1), (17, 0), (27, 0), (37, 0), (40, max(width, height) * 1.1), (41, 1.5), (42, 50)):
        pair(head, code, "%.6g" % v)
    pair(head, 0, "ENDTAB")
    pair(head, 0, "ENDSEC")
    pair(head, 0, "SECTION")
    pair(head, 2, "BLOCKS")
    block(head, "ZIGZAG", zigzag)
    if inner:
        block(head, "GROUP", nested)
    pair(head, 0, "ENDSEC")
    pair(head, 0, "SECTION")
    pair(head, 2, "ENTITIES")

    os.makedirs(os.path.dirname(os.path.abspath(output)), exist_ok=True)
    with open(output + ".part", "w", newline="\n") as f:
        f.write("".join(head))
        chunk = []
        for n in range(inserts):
            insert(chunk, "GRID", placed, (n % columns) * cell, (n // columns) * cell)
            if len(chunk) > 60000:
                f.write("".join(chunk))
                chunk = []
        pair(chunk, 0, "ENDSEC")
        pair(chunk, 0, "EOF")
        f.write("".join(chunk))
    os.replace(output + ".part", output)
    expanded = inserts * (inner or 1) * lines
    print("make-insert-dxf: %s: %d references, %d lines expanded, %.1f MB" % (
        output, inserts, expanded, os.path.getsize(output) / 1e6))
    return 0


if __name__ == "__main__":
    sys.exit(main())
