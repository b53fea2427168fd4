#!/usr/bin/python3
"""Opens every text and binary DXF file of the corpus as a document with
the library's dump (dxf_document) and checks what it holds against the
corpus's facts.json (ezdxf's view of each file): entity counts by kind in
model space, paper space and the other blocks, the number of blocks, the
layer records, the model-space entities by layer, $ACADVER, $EXTMIN and
$EXTMAX. Where the library reads a file differently by its own rules the
difference is named below (EXPECTED) and checked as such. Then each
document is saved, text and binary, and the saved file is read back by
the library and by ezdxf, which must count the same entities.

    dxf_document_check.py <corpus folder> <dump command...>

The dump command may start with a runner (Wine for the Windows builds).
Exits 77 (skipped) when ezdxf or the corpus is missing, 1 on any
difference."""

import io
import json
import os
import subprocess
import sys
import tempfile

from dxf_pairs_check import SKIPPED, arguments

FOLDERS = ("r12", "r2000plus", "binary")

# Entity kinds the library does not read: each is reported and skipped.
UNREAD = {"ACAD_TABLE", "ARC_DIMENSION", "LIGHT", "MULTILEADER", "WIPEOUT"}
# The library's written names that differ from the file's.
RENAMED = {"ACADPROXY": "ACAD_PROXY_ENTITY"}

# Per file, the facts the library reads differently, and why:
# header: the HEADER section ends at its first code-0 pair, so a stray
#   ENDSEC inside it leaves the variables after it at their defaults.
# layer bytes: the library keeps a name's bytes as the file gives them;
#   the facts hold the UTF-8 name of this AC1027 file decoded as cp1252,
#   which lost bytes.
EXPECTED = {
    "r2000plus/librecad_a3.dxf": {"extmax": (0.0, 0.0, 0.0)},
    "r2000plus/gh109_1.dxf": {
        "layer bytes": {"\u00e6\u00b4\u0081\u00e5": "\\xE6\\xB4\\x81\\xE5\\x85\\xB7"},
    },
}


def escape(text):
    """A name in the dump's form, from its bytes in the file: cp1252, or
    UTF-8 for the names that only UTF-8 holds (files from AC1021 on)."""
    try:
        data = text.encode("cp1252")
    except UnicodeEncodeError:
        data = text.encode("utf-8")
    return "".join(chr(b) if 0x20 < b < 0x7F and b != 0x5C else "\\x%02X" % b for b in data)


def dump(command, path, extra=()):
    run = subprocess.run(command + [path] + list(extra), stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if not run.stdout.strip():
        # Nothing printed at all: under Wine on a loaded machine a start
        # of the program can fail before it runs. Once more; a program
        # that fails again (a crash is repeatable) is reported as it is.
        run = subprocess.run(command + [path] + list(extra), stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    facts = {"model": {}, "paper": {}, "blocks": {}, "owned": {}, "layoutowned": {}, "modellayer": {}, "layer": [],
             "block": []}
    for line in run.stdout.decode("ascii").splitlines():
        words = line.rstrip("\r").split(" ")
        key = words[0]
        if key in ("model", "paper", "blocks", "owned", "layoutowned", "modellayer"):
            facts[key][RENAMED.get(words[1], words[1])] = int(words[2])
        elif key == "layer":
            facts["layer"].append(words[1] if len(words) > 1 else "")
        elif key == "class":
            facts.setdefault(key, []).append(words[2] if len(words) > 2 else "")
        elif key in ("layerfields", "ltype", "style", "appid", "ucs", "view", "vport", "vportview", "dimstyle",
                     "dimstylefields"):
            facts.setdefault(key, []).append(" ".join(words[1:]))
        elif key == "block":
            facts["block"].append(words[1])
        elif key in ("extmin", "extmax"):
            facts[key] = tuple(float(w) for w in words[1:4])
        elif key in ("result", "saved"):
            facts[key] = int(words[1])
        elif key in ("handseed", "dwgobjects"):
            facts[key] = words[1]
        elif key == "acadver":
            facts[key] = words[1] if len(words) > 1 else ""
    return facts


def counts_as_read(counts):
    """ezdxf's counts as the library reads them: unread kinds dropped,
    3DLINE read as LINE."""
    out = {}
    for kind, n in counts.items():
        if kind in UNREAD:
            continue
        kind = "LINE" if kind == "3DLINE" else kind
        out[kind] = out.get(kind, 0) + n
    return out


def point(value):
    if value is None:
        return (0.0, 0.0, 0.0)
    return tuple(value) + (0.0,) * (3 - len(value))


def close(a, b):
    return all(abs(x - y) <= 1e-6 * max(1.0, abs(y)) for x, y in zip(a, b))


def check_file(command, corpus, rel, fact, problems):
    got = dump(command, os.path.join(corpus, "dxf", rel))
    expected = EXPECTED.get(rel, {})

    def expect(what, ours, theirs):
        if ours != theirs:
            problems.append("%s: %s: library %r, facts %r" % (rel, what, ours, theirs))

    expect("result", got.get("result"), 1)
    expect("model counts", got["model"], counts_as_read(fact["modelspace_counts"]))
    expect("paper counts", got["paper"], counts_as_read(fact["paperspace_counts"]))
    expect("block entity counts", got["blocks"], counts_as_read(fact["block_entity_counts"]))
    # ezdxf counts neither the layouts nor the blocks an R12 file keeps
    # for them ($MODEL_SPACE, $PAPER_SPACE) among the block definitions.
    layouts = [b for b in got["block"] if b.upper() in ("*MODEL_SPACE", "$MODEL_SPACE", "$PAPER_SPACE")
               or b.upper().startswith("*PAPER_SPACE")]
    expect("block definitions", len(got["block"]) - len(layouts), fact["block_definitions"])
    expect("acadver", got.get("acadver"), fact["acadver_raw"] or "")
    for key in ("extmin", "extmax"):
        want = expected.get(key, point(fact["header_" + key]))
        if not close(got[key], want):
            problems.append("%s: %s: library %r, facts %r" % (rel, key, got[key], want))
    # The layer records: the LAYER table as the file gives it, then a
    # record made for each layer an entity names that the table lacks.
    raw = fact["layer_table_raw"]
    if raw is not None:
        raw = [expected.get("layer bytes", {}).get(n, escape(n)) for n in raw]
        expect("layer table", got["layer"][:len(raw)], raw)
    # ezdxf's layers beyond the file's own: "0" and "Defpoints", which it
    # makes when the file lacks them.
    wanted = {escape(n) for n in fact["layers"]} - {"0", "Defpoints", "DEFPOINTS"}
    expect("layers ezdxf names that the library lacks", sorted(wanted - set(got["layer"])), [])
    per_layer = {k: v for k, v in fact["modelspace_entities_per_layer"].items()}
    ours_per_layer = dict(got["modellayer"])
    # Entities of the unread kinds are missing from their layers.
    unread = sum(n for k, n in fact["modelspace_counts"].items() if k in UNREAD)
    expect("model entities by layer (total)", sum(ours_per_layer.values()) + unread, sum(per_layer.values()))
    return got


def ezdxf_counts(path):
    """The entities of the saved file's layout blocks by kind, as ezdxf's
    structure loader groups the file into sections and records. (Its
    document loader refuses the saved files: the writer gives most kinds
    only their common fields, without the subclass data ezdxf requires.)"""
    from ezdxf.lldxf.loader import load_dxf_structure
    from ezdxf.lldxf.tagger import ascii_tags_loader, binary_tags_loader

    with open(path, "rb") as f:
        data = f.read()
    if data.startswith(b"AutoCAD Binary DXF\r\n\x1a\x00"):
        tags = binary_tags_loader(data)
    else:
        tags = ascii_tags_loader(io.StringIO(data.decode("latin-1"), newline=None))
    sections = load_dxf_structure(tags)
    counts = {}
    layout = False
    for record in sections.get("BLOCKS", []):
        kind = record[0].value
        if kind == "BLOCK":
            name = next((t.value for t in record if t.code == 2), "")
            layout = name.upper() == "*MODEL_SPACE" or name.upper().startswith("*PAPER_SPACE")
        elif kind in ("ENDBLK", "SEQEND", "VERTEX", "ATTRIB") and kind != "ATTRIB" or kind == "VERTEX":
            continue
        elif layout:
            counts[kind] = counts.get(kind, 0) + 1
    return counts


def check_saved(command, corpus, rel, got, problems, folder):
    for form in ("text", "binary"):
        out = os.path.join(folder, os.path.basename(rel) + "." + form + ".dxf")
        # Files of R12 and before are written as version 1, later ones as
        # version 3; readers take the binary code width from $ACADVER.
        version = "3" if got.get("acadver", "") >= "AC1012" else "1"
        saved = dump(command, os.path.join(corpus, "dxf", rel), ["--save", out, version, form])
        if saved.get("saved") != 1:
            problems.append("%s: save as %s failed" % (rel, form))
            continue
        again = dump(command, out)
        for key in ("model", "paper", "blocks", "owned"):
            if again[key] != got[key]:
                problems.append("%s: saved %s, read back: %s %r, first read %r" % (rel, form, key, again[key], got[key]))
        if again.get("result") != 1:
            problems.append("%s: saved %s does not read back whole" % (rel, form))
        # The INSERTs' ATTRIBs, written after their owners, count as
        # entities of their layout for ezdxf; VERTEXes do not.
        ours = {}
        for key in ("model", "paper", "layoutowned"):
            for kind, n in again[key].items():
                if key != "layoutowned" or kind == "ATTRIB":
                    ours[kind] = ours.get(kind, 0) + n
        try:
            theirs = ezdxf_counts(out)
        except Exception as error:  # noqa: BLE001
            problems.append("%s: saved %s: ezdxf cannot read it: %s" % (rel, form, error))
            continue
        theirs = {RENAMED.get(k, "LINE" if k == "3DLINE" else k): v for k, v in theirs.items()}
        if ours != theirs:
            problems.append("%s: saved %s: library %r, ezdxf %r" % (rel, form, ours, theirs))


def main():
    given = arguments(__doc__)
    if isinstance(given, int):
        return given
    corpus, command = given
    facts_path = os.path.join(corpus, "facts.json")
    if not os.path.exists(facts_path):
        print("SKIPPED: no corpus at %s (set HV_TESTDATA)" % corpus)
        return SKIPPED
    with open(facts_path) as f:
        facts = {entry["path"]: entry for entry in json.load(f)["files"]}
    problems = []
    checked = 0
    with tempfile.TemporaryDirectory() as folder:
        for sub in FOLDERS:
            for name in sorted(os.listdir(os.path.join(corpus, "dxf", sub))):
                rel = sub + "/" + name
                fact = facts.get("dxf/" + rel)
                if fact is None:
                    problems.append("%s: no facts" % rel)
                    continue
                got = check_file(command, corpus, rel, fact, problems)
                check_saved(command, corpus, rel, got, problems, folder)
                checked += 1
    for p in problems:
        print(p)
    print("%d files, %d differences" % (checked, len(problems)))
    return 1 if problems or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
