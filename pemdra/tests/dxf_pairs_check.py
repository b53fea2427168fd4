#!/usr/bin/python3
"""Reads every text and binary DXF file of the corpus with the library's
pair dump (dxf_pairs) and with ezdxf's raw tag loaders, an independent
reader, and checks that both give the same pairs in the same order: the
same group codes, the same texts byte for byte, the same numbers exactly.

    dxf_pairs_check.py <corpus dxf folder> <dump command...>

The dump command may start with a runner (Wine for the Windows builds).
Exits 77 (skipped) when ezdxf or the corpus is missing, 1 on any
difference."""

import os
import subprocess
import sys

SKIPPED = 77
FOLDERS = ("r12", "r2000plus", "binary")
SENTINEL = b"AutoCAD Binary DXF\r\n\x1a\x00"


def escape(data: bytes) -> str:
    return "".join(chr(b) if 0x20 <= b < 0x7F and b != 0x5C else "\\x%02X" % b for b in data)


def reference_pairs(path):
    """The pairs as ezdxf's loaders give them, in the dump's form: (code, kind, value)."""
    from ezdxf.lldxf.tagger import ascii_tags_loader, binary_tags_loader

    with open(path, "rb") as f:
        data = f.read()
    pairs = []
    if data.startswith(SENTINEL):
        for tag in binary_tags_loader(data):
            code, value = tag.code, tag.value
            if code == 999:
                continue
            if isinstance(value, bytes):
                pairs.append((code, "h", value.hex().upper()))
            elif isinstance(value, float):
                pairs.append((code, "r", value))
            elif isinstance(value, int):
                pairs.append((code, "q" if 160 <= code <= 169 else "i", value))
            else:
                pairs.append((code, "s", escape(value.encode("cp1252", "surrogateescape"))))
            if code == 0 and value == "EOF":
                break
    else:
        with open(path, "rt", encoding="latin-1") as stream:
            for tag in ascii_tags_loader(stream):
                pairs.append((tag.code, "t", escape(tag.value.encode("latin-1"))))
    return pairs


def dumped_pairs(command, path):
    run = subprocess.run(command + [path], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    pairs = []
    for line in run.stdout.decode("ascii").splitlines():
        line = line.rstrip("\r")
        code, kind, value = (line.split(" ", 2) + [""])[:3]
        if kind == "r":
            value = float(value)
        elif kind in ("i", "q"):
            value = int(value)
        pairs.append((int(code), kind, value))
    return pairs, run.returncode, run.stderr.decode("ascii", "replace").strip()


def arguments(doc):
    """(folder, dump command) from the command line, or the exit code when
    the usage is wrong (2) or ezdxf is missing (skipped)."""
    if len(sys.argv) < 3:
        print(doc)
        return 2
    try:
        import ezdxf  # noqa: F401
    except ImportError:
        print("SKIPPED: python3-ezdxf is not installed (apt-get install python3-ezdxf); no independent reader")
        return SKIPPED
    return sys.argv[1], sys.argv[2:]


def main():
    given = arguments(__doc__)
    if isinstance(given, int):
        return given
    corpus, command = given
    files = []
    for folder in FOLDERS:
        where = os.path.join(corpus, folder)
        if os.path.isdir(where):
            files += [os.path.join(where, name) for name in sorted(os.listdir(where))]
    if not files:
        print("SKIPPED: no DXF corpus in %s (set HV_TESTDATA)" % corpus)
        return SKIPPED
    failures = 0
    for path in files:
        expected = reference_pairs(path)
        got, status, message = dumped_pairs(command, path)
        ok = got == expected and status == 0
        if not ok:
            failures += 1
            first = next((i for i, (a, b) in enumerate(zip(got, expected)) if a != b), min(len(got), len(expected)))
            print("DIFFERENT %s: %d pairs read, %d expected, status %d %s" % (path, len(got), len(expected), status, message))
            print("  first difference at pair %d: got %r, expected %r" % (
                first, got[first] if first < len(got) else None, expected[first] if first < len(expected) else None))
        else:
            print("same %s: %d pairs" % (path, len(got)))
    print("%d of %d files read pair for pair as ezdxf reads them" % (len(files) - failures, len(files)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
