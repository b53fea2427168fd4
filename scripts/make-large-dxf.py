#!/usr/bin/env python3
"""Writes a large text DXF for the pair-reading benchmark: a corpus file
with the pairs of its ENTITIES section repeated until the file holds about
the asked size. The result belongs in build/ or /tmp, never in the
repository.

    make-large-dxf.py <source.dxf> <output.dxf> [megabytes, default 150]
"""

import os
import sys


def pairs(lines):
    return [(lines[i], lines[i + 1]) for i in range(0, len(lines) - 1, 2)]


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    source, output = sys.argv[1], sys.argv[2]
    megabytes = float(sys.argv[3]) if len(sys.argv) > 3 else 150.0
    with open(source, "rb") as f:
        lines = f.read().splitlines(keepends=True)
    all_pairs = pairs(lines)
    start = end = None
    for i, (code, value) in enumerate(all_pairs):
        if code.strip() == b"2" and value.strip() == b"ENTITIES" and i > 0:
            start = i + 1
        elif start is not None and end is None and code.strip() == b"0" and value.strip() == b"ENDSEC":
            end = i
    if start is None or end is None or end <= start:
        print("make-large-dxf: no ENTITIES section in %s" % source)
        return 1
    head = b"".join(a + b for a, b in all_pairs[:start])
    body = b"".join(a + b for a, b in all_pairs[start:end])
    tail = b"".join(a + b for a, b in all_pairs[end:])
    target = int(megabytes * 1024 * 1024)
    repeats = max(1, (target - len(head) - len(tail)) // len(body))
    os.makedirs(os.path.dirname(os.path.abspath(output)), exist_ok=True)
    with open(output + ".part", "wb") as f:
        f.write(head)
        for _ in range(repeats):
            f.write(body)
        f.write(tail)
    os.replace(output + ".part", output)
    print("make-large-dxf: %s: %d copies of the entities of %s, %.0f MB" % (
        output, repeats, os.path.basename(source), os.path.getsize(output) / 1e6))
    return 0


if __name__ == "__main__":
    sys.exit(main())
