#!/usr/bin/python3
"""Writes the design file of the DGN benchmark with GDAL's DGN writer
(python3-gdal): a three-dimensional design of about 90 MB over 63 levels
holding line strings of 30 vertices, complex chains (line strings of 250
vertices, which the writer splits into a chain of line strings), shapes
of 20 vertices, complex shapes (polygons of 150 vertices), points (which
the writer stores as zero-length lines) and texts, every element with its
level and colour. Kept in build/, never committed.

    make-large-dgn.py OUT.dgn
"""
import math
import os
import struct
import sys

from osgeo import ogr

ROWS = 2400   # rows of the design; each row holds one group of elements
GROUP = [("line", 40), ("chain", 3), ("complex", 3), ("shape", 8), ("point", 30), ("text", 10)]


def wkb_line(points):
    return struct.pack("<BII", 1, 1002, len(points)) + b"".join(struct.pack("<ddd", *p) for p in points)


def wkb_polygon(points):
    return struct.pack("<BIII", 1, 1003, 1, len(points)) + b"".join(struct.pack("<ddd", *p) for p in points)


def wave(x0, y0, count, step, phase):
    return [(x0 + i * step, y0 + 40.0 * math.sin(i * 0.2 + phase), 30.0 + 25.0 * math.cos(i * 0.1 + phase))
            for i in range(count)]


def ring(cx, cy, cz, radius, count):
    pts = [(cx + radius * math.cos(2 * math.pi * i / count), cy + radius * math.sin(2 * math.pi * i / count),
            cz + 0.1 * radius * math.sin(6 * math.pi * i / count)) for i in range(count)]
    return pts + [pts[0]]


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make-large-dgn.py OUT.dgn")
    out = sys.argv[1]
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    if os.path.exists(out):
        os.remove(out)
    ds = ogr.GetDriverByName("DGN").CreateDataSource(out, options=["3D=YES"])
    layer = ds.GetLayer(0) if ds.GetLayerCount() else ds.CreateLayer("elements")
    defn = layer.GetLayerDefn()
    n = 0
    for row in range(ROWS):
        y = 100.0 + row * 100.0
        x = 0.0
        for kind, count in GROUP:
            for k in range(count):
                n += 1
                f = ogr.Feature(defn)
                f.SetField("Level", 1 + n % 63)
                f.SetField("ColorIndex", n % 255)
                phase = n * 0.37
                if kind == "line":
                    geometry = wkb_line(wave(x, y, 30, 2.0, phase))
                    x += 70
                elif kind == "chain":
                    geometry = wkb_line(wave(x, y, 250, 1.5, phase))
                    x += 380
                elif kind == "complex":
                    geometry = wkb_polygon(ring(x + 45, y, 10.0, 40.0, 149))
                    x += 100
                elif kind == "shape":
                    geometry = wkb_polygon(ring(x + 20, y, 5.0, 15.0, 19))
                    x += 45
                elif kind == "point":
                    geometry = struct.pack("<BIddd", 1, 1001, x, y + 30.0, 2.0 * k)
                    x += 10
                else:
                    f.SetField("Text", "Row %d text %d" % (row, k))
                    geometry = struct.pack("<BIddd", 1, 1001, x, y - 30.0, 0.0)
                    x += 60
                f.SetGeometry(ogr.CreateGeometryFromWkb(geometry))
                layer.CreateFeature(f)
    ds = None
    print("%s: %d features, %.1f MB" % (out, n, os.path.getsize(out) / 1e6))


if __name__ == "__main__":
    main()
