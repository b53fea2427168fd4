#!/usr/bin/python3
"""Opens every DWG file of the corpus as a document with the library's
dump (dxf_document) and checks what it holds against the corpus's
facts.json (LibreDWG's view of each file, and GDAL's for AC1015): the
answer of the open (1 for R13 to R2000, 3 for the newer and older
versions, 0 for every damaged DWG), $ACADVER, $EXTMIN, $EXTMAX,
$HANDSEED, the number of objects the object map lists and the layers.
Where the corpus holds a DXF of the same drawing, that DXF is opened by
the same dump and the DWG's layers (with their colours and flags),
linetypes, text styles, UCSs, views, viewports (corners, modes, grid and
snap), dimension styles (scale and linked text style) and named blocks
must equal the DXF's, and its classes be among the DXF's. The viewports' views and the applications are not
compared: the corpus's DXFs were saved later, with another view and
their own applications.

    dwg_document_check.py <corpus folder> <dump command...>

The dump command may start with a runner (Wine for the Windows builds).
Exits 77 (skipped) when the corpus is missing, 1 on any difference."""

import json
import os
import sys

from dxf_document_check import close, dump, escape
from dxf_pairs_check import SKIPPED


# LibreDWG names each kind of dimension and polyline apart, where the
# library keeps one record kind for each; the kinds the library leaves out
# of a DWG read (class-defined objects other than IMAGE and LWPOLYLINE,
# and those it has no record for) are not counted.
FACT_KIND = {"POLYLINE_2D": "POLYLINE", "POLYLINE_3D": "POLYLINE", "POLYLINE_PFACE": "POLYLINE",
             "POLYLINE_MESH": "POLYLINE"}
NOT_READ = {"ARC_DIMENSION", "HATCH", "LIGHT", "MULTILEADER", "WIPEOUT", "UNKNOWN_ENT", "OLE2FRAME",
            "LAYOUTPRINTCONFIG"}


def fact_counts(counts, leave_out=()):
    out = {}
    for kind, n in counts.items():
        kind = "DIMENSION" if kind.startswith("DIMENSION_") else FACT_KIND.get(kind, kind)
        if kind not in NOT_READ and kind not in leave_out:
            out[kind] = out.get(kind, 0) + n
    return out


def expected_result(rel):
    if rel.startswith("damaged/"):
        return 0
    if rel.startswith("dwg/unsupported/"):
        return 3
    return 1


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    corpus, command = sys.argv[1], sys.argv[2:]
    facts_path = os.path.join(corpus, "facts.json")
    if not os.path.isfile(facts_path):
        print("SKIPPED: no corpus facts at %s" % facts_path)
        return SKIPPED
    with open(facts_path, encoding="utf-8") as f:
        facts = json.load(f)["files"]
    problems = []
    checked = 0
    for fact in facts:
        rel = fact["path"]
        if not rel.endswith(".dwg"):
            continue
        got = dump(command, os.path.join(corpus, rel))
        checked += 1

        def expect(what, ours, theirs):
            if ours != theirs:
                problems.append("%s: %s: library %r, facts %r" % (rel, what, ours, theirs))

        expect("result", got.get("result"), expected_result(rel))
        magic = fact.get("magic", fact.get("libredwg_version"))
        if magic:
            expect("$ACADVER", got.get("acadver"), magic)
        if expected_result(rel) != 1:
            continue
        for key in ("extmin", "extmax"):
            theirs = fact.get("libredwg_header_" + key)
            if theirs is not None and not close(got.get(key, ()), theirs):
                problems.append("%s: $%s: library %r, LibreDWG %r" % (rel, key.upper(), got.get(key), theirs))
        # One block for each space, whatever letter case the drawing's
        # block headers give its name in.
        for space in ("*MODEL_SPACE", "*PAPER_SPACE"):
            expect(space + " blocks", sum(1 for b in got["block"] if b.upper() == space), 1)
        if "libredwg_object_count" in fact:
            expect("objects", int(got.get("dwgobjects", "0")), fact["libredwg_object_count"])
        if "libredwg_layers" in fact:
            expect("layers", sorted(got["layer"]), sorted(escape(n) for n in fact["libredwg_layers"]))
        if fact.get("same_name_dxf"):
            dxf = dump(command, os.path.join(corpus, fact["same_name_dxf"]))
            for key in ("layerfields", "ltype", "style", "ucs", "view", "vport", "dimstyle"):
                theirs = dxf.get(key, [])
                expect(key + " against the DXF", sorted(got.get(key, []), key=str.upper), sorted(theirs, key=str.upper))
            expect("layer order against the DXF", got["layer"], dxf["layer"])
            # The DXFs saved later add classes of their own; every class
            # of the DWG (by its C++ class name) is among them.
            expect("classes missing from the DXF", sorted(set(got.get("class", [])) - set(dxf.get("class", []))), [])
            expect("classes", len(got.get("class", [])) > 0, len(dxf.get("class", [])) > 0)
            named = [sorted(b.split(" ")[0] for b in d["block"] if not b.startswith("*")) for d in (got, dxf)]
            expect("named blocks against the DXF", named[0], named[1])
        # Entities by kind: model space, and the named and anonymous
        # blocks (the dump counts every layout's block as paper space,
        # LibreDWG the viewports of layouts other than the current one as
        # block entities).
        if "libredwg_modelspace_counts" in fact:
            expect("model-space entities", got["model"], fact_counts(fact["libredwg_modelspace_counts"]))
        if "libredwg_block_entity_counts" in fact:
            expect("block entities", got["blocks"], fact_counts(fact["libredwg_block_entity_counts"], {"VIEWPORT"}))
            # Every layout's viewports, in the layout's own block.
            viewports = [d.get("VIEWPORT", 0) for d in (fact.get("libredwg_paperspace_counts", {}),
                                                         fact["libredwg_block_entity_counts"])]
            expect("viewports", got["paper"].get("VIEWPORT", 0) + got["blocks"].get("VIEWPORT", 0), sum(viewports))
        # GDAL gives the handle seed in decimal, the dump in hexadecimal.
        seed = fact.get("gdal_cad_header", {}).get("$HANDSEED")
        if seed is not None:
            expect("$HANDSEED", int(got.get("handseed", "-1"), 16), int(seed))
    for problem in problems:
        print(problem)
    print("%d DWG files checked, %d differences" % (checked, len(problems)))
    return 1 if problems or not checked else 0


if __name__ == "__main__":
    sys.exit(main())
