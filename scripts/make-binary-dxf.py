#!/usr/bin/env python3
"""Writes the binary form of a text DXF, pair for pair: the sentinel, then
each group code (one byte, 255 and two bytes for larger codes, in files
of $ACADVER before AC1012; two bytes from AC1012 on) and its value in the
published binary type of its code. For the reading benchmark, beside the
large text file that make-large-dxf.py makes; the result belongs in build/
or /tmp, never in the repository.

    make-binary-dxf.py <text.dxf> <binary.dxf>
"""

import os
import struct
import sys

SENTINEL = b"AutoCAD Binary DXF\r\n\x1a\x00"
RANGES = [
    (0, 9, "s"), (10, 59, "d"), (60, 79, "h"), (90, 99, "i"), (100, 109, "s"), (110, 149, "d"),
    (160, 169, "q"), (170, 179, "h"), (210, 239, "d"), (270, 289, "h"), (290, 299, "b"), (300, 309, "s"),
    (310, 319, "x"), (320, 369, "s"), (370, 389, "h"), (390, 399, "s"), (400, 409, "h"), (410, 419, "s"),
    (420, 429, "i"), (430, 439, "s"), (440, 459, "i"), (460, 469, "d"), (470, 481, "s"), (999, 999, "s"),
    (1000, 1003, "s"), (1004, 1004, "x"), (1005, 1009, "s"), (1010, 1059, "d"), (1060, 1070, "h"),
    (1071, 65535, "i"),
]
TYPES = {}
for first, last, kind in RANGES:
    for c in range(first, min(last, 1100) + 1):
        TYPES[c] = kind


def number(text, convert, default):
    try:
        return convert(text.strip())
    except ValueError:
        return default


def value(kind, text):
    if kind == "s":
        return text + b"\0"
    if kind == "d":
        return struct.pack("<d", number(text, float, 0.0))
    if kind == "h":
        return struct.pack("<h", max(-32768, min(32767, number(text, int, 0))))
    if kind == "i":
        return struct.pack("<i", max(-2**31, min(2**31 - 1, number(text, int, 0))))
    if kind == "q":
        return struct.pack("<q", number(text, int, 0))
    if kind == "b":
        return struct.pack("<B", number(text, int, 0) & 0xFF)
    data = bytes.fromhex(text.strip().decode("ascii")[:510])
    return bytes([len(data)]) + data


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    source, output = sys.argv[1], sys.argv[2]
    with open(source, "rb") as f:
        lines = f.read().splitlines()
    version = b""
    for i in range(0, min(len(lines), 400) - 3):
        if lines[i].strip() == b"$ACADVER":
            version = lines[i + 2].strip()
            break
    two_byte = version >= b"AC1012"
    out = [SENTINEL]
    for i in range(0, len(lines) - 1, 2):
        code = int(lines[i])
        kind = TYPES.get(code, "i" if code > 1071 else None)
        if kind is None or code == 999:
            continue
        if two_byte:
            out.append(struct.pack("<H", code))
        elif code < 255:
            out.append(bytes([code]))
        else:
            out.append(b"\xff" + struct.pack("<H", code))
        out.append(value(kind, lines[i + 1]))
    os.makedirs(os.path.dirname(os.path.abspath(output)), exist_ok=True)
    with open(output + ".part", "wb") as f:
        f.write(b"".join(out))
    os.replace(output + ".part", output)
    print("make-binary-dxf: %s, %.0f MB" % (output, os.path.getsize(output) / 1e6))
    return 0


if __name__ == "__main__":
    sys.exit(main())
