#!/usr/bin/env python3
"""Writes dgn_default_colours.cpp: the default colour table of DGN v7.

How the table is made: GDAL's DGN writer (ogr2ogr, gdal-bin) writes 256
two-point line strings into a design file from its seed file, which holds
no colour table; this script then sets the colour index byte of the n-th
line string to n and asks GDAL's reader (ogrinfo) which pen colour it
reports for each. Entry 0 of the table is the background (black); entry
n + 1 is design colour n, for n = 0 to 254.

Run: python3 make_default_colours.py > dgn_default_colours.cpp
"""
import json
import os
import re
import subprocess
import sys
import tempfile


def main():
    work = tempfile.mkdtemp()
    lines = os.path.join(work, "lines.geojson")
    written = os.path.join(work, "colours.dgn")
    patched = os.path.join(work, "patched.dgn")
    features = [{"type": "Feature", "properties": {},
                 "geometry": {"type": "LineString", "coordinates": [[i, 0], [i, 1]]}} for i in range(256)]
    with open(lines, "w") as f:
        json.dump({"type": "FeatureCollection", "features": features}, f)
    subprocess.run(["ogr2ogr", "-f", "DGN", written, lines], check=True)
    data = bytearray(open(written, "rb").read())
    pos, n = 0, 0
    while pos + 4 <= len(data):
        head = data[pos] | data[pos + 1] << 8
        if head == 0xFFFF:
            break
        if (head >> 8) & 0x7F == 4:
            data[pos + 35] = n  # colour index: the high byte of the symbology word
            n += 1
        pos += 4 + 2 * (data[pos + 2] | data[pos + 3] << 8)
    open(patched, "wb").write(data)
    report = subprocess.run(["ogrinfo", "-ro", "-al", patched], check=True, capture_output=True, text=True).stdout
    colours, index = {}, None
    for line in report.splitlines():
        m = re.search(r"ColorIndex \(Integer\) = (\d+)", line)
        if m:
            index = int(m.group(1))
            continue
        m = re.search(r"c:#([0-9a-fA-F]{6})", line)
        if m and index is not None:
            colours[index] = tuple(int(m.group(1)[i:i + 2], 16) for i in (0, 2, 4))
    if len(colours) != 256:
        sys.exit("GDAL reported %d colours" % len(colours))
    entries = [(0, 0, 0)] + [colours[i] for i in range(255)]
    out = sys.stdout
    out.write("// Written by make_default_colours.py (beside this file), which tells how\n")
    out.write("// the values were read from GDAL's DGN reader. Do not edit by hand.\n")
    out.write('#include "dgn_default_colours.h"\n\n')
    out.write("const uint8_t DgnDefaultColours[256][3] = {\n")
    for i in range(0, 256, 4):
        out.write("    " + " ".join("{%d, %d, %d}," % e for e in entries[i:i + 4]) + "\n")
    out.write("};\n")


if __name__ == "__main__":
    main()
