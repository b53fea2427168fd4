#!/usr/bin/python3
"""Imports every DXF and DWG drawing of the corpus through the DXF filter
(filterhost -m Acad) and checks what the host received against ezdxf, an
independent reader: for a drawing made only of curves (LINE, POINT, ARC,
CIRCLE, ELLIPSE, SPLINE), the vertex and edge counts per layer that their
own values give; for every drawing, the bounding box (ezdxf.bbox) of what
the filter draws, blocks, dimensions and polylines expanded by ezdxf,
against the scene's bounds. A DWG is checked against the DXF
of the same drawing beside it. Then it prints, per file, how the scene's
bounds compare with the whole drawing's (facts.json: ezdxf's bounding box
of model space) and which kinds of entity, not drawn by the filter yet,
make the difference. Damaged files and the DWG version not read must
fail with a reason.

    dorsen_corpus_check.py <corpus folder> <filterhost command...>

Exits 77 (skipped) when ezdxf or the corpus is missing, 1 on any
difference."""

import json
import math
import os
import re
import subprocess
import sys

try:
    import ezdxf
    from ezdxf import bbox
except ImportError:
    print("ezdxf is missing: skipped")
    sys.exit(77)

DRAWN = {"LINE", "POINT", "ARC", "CIRCLE", "ELLIPSE", "SPLINE"}
# What the filter draws besides: expanded by ezdxf into the kinds above
# (INSERT, DIMENSION, polylines, leaders, multilines) or taken as they are
# (faces).
EXPANDED = {"INSERT", "DIMENSION", "POLYLINE", "LWPOLYLINE", "LEADER", "MLINE"}
FACES = {"3DFACE", "SOLID", "TRACE"}
# What the filter leaves out: kinds it has no converter for, ACIS bodies
# without a converter plug-in, and texts (which have no vertices).
NOT_DRAWN = {"ACAD_PROXY_ENTITY", "ACAD_TABLE", "ARC_DIMENSION", "HATCH", "LIGHT", "MULTILEADER", "OLE2FRAME",
             "RAY", "SHAPE", "TOLERANCE", "WIPEOUT", "XLINE", "3DSOLID", "REGION", "BODY", "TEXT", "MTEXT",
             "ATTDEF"}
# The library reads a 3DLINE as a LINE, which ezdxf does not know: per
# file, its layer and the vertices and edges it adds (its points lie
# outside the box of the rest, so the bounds are not compared).
THREE_D_LINES = {"dxf/r12/r10_entities.dxf": ("0", 2, 1)}
# Damaged files that are still drawings: an INSERT that inserts its own
# block is read whole, its block not followed there, and the import says
# so (filterhost then ends 1, the line last on its output).
READABLE = {"damaged/dxf_recursive_insert.dxf": "of a block inside itself"}
# DWG drawings whose twin DXF holds splines by their control points where
# the DWG holds only fit points: the filter draws those through the fit
# points, so the counts differ and the bounds may.
FIT_POINT_SPLINES = {"dwg/r13/example_r13.dwg", "dwg/r14/example_r14.dwg", "dwg/r2000/example_2000.dwg",
                     "dwg/r2000/TS1.dwg"}
SEGMENTS, MINOR = 20, 3
TWO_PI = 2 * math.pi


def curve_counts(e):
    """(vertices, edges) of one entity as the filter tessellates it."""
    kind = e.dxftype()
    thick = e.dxf.get("thickness", 0) if e.dxf.is_supported("thickness") else 0
    if kind == "LINE":
        v, ed, closed = 2, 1, False
    elif kind == "POINT":
        return 1, 0
    elif kind == "ARC":
        sweep = math.fmod(math.radians(e.dxf.end_angle) - math.radians(e.dxf.start_angle), TWO_PI)
        if sweep < 0:
            sweep += TWO_PI
        v = max(MINOR, 2 + int(math.floor(sweep * SEGMENTS / TWO_PI)))
        ed, closed = v - 1, False
    elif kind == "CIRCLE":
        v, ed, closed = SEGMENTS, SEGMENTS, True
    elif kind == "ELLIPSE":
        span = e.dxf.end_param - e.dxf.start_param
        closed = abs(abs(span) - TWO_PI) < 1e-8 or abs(span) > TWO_PI
        v = SEGMENTS if closed else max(MINOR, int(abs(span * SEGMENTS / TWO_PI)) + 1)
        ed = v if closed else v - 1
    elif kind == "SPLINE":
        n = len(e.control_points)
        if n == 0 or e.dxf.degree < 1 or e.dxf.degree >= n:
            return 0, 0
        samples = (n - 1) * MINOR
        return samples + 1, samples + (1 if e.dxf.flags & 1 else 0)
    if thick and kind in ("LINE", "ARC", "CIRCLE", "ELLIPSE"):
        if kind == "CIRCLE":
            ed += 2 * v
        v *= 2
    return v, ed


def space_of(doc):
    if doc.header.get("$TILEMODE", 1) == 0 and len(doc.paperspace()) > 0:
        return doc.paperspace()
    return doc.modelspace()


def entities(doc):
    space = space_of(doc)
    if len(space) > 0:
        return list(space)
    # An empty model space: every block is drawn.
    return [e for block in doc.blocks for e in block]


def flattened(items, depth=0):
    """The curves and faces that the given entities draw, blocks and
    polylines expanded (ATTRIBs are texts: not drawn)."""
    out = []
    for e in items:
        kind = e.dxftype()
        if kind in DRAWN or kind in FACES:
            if not (e.dxf.is_supported("invisible") and e.dxf.get("invisible", 0) == 1):
                out.append(e)
        elif kind in EXPANDED and depth < 16:
            try:
                if kind == "INSERT":
                    inner = [v for m in e.multi_insert() for v in m.virtual_entities()]
                else:
                    inner = list(e.virtual_entities())
            except Exception:  # a block ezdxf cannot expand
                inner = []
            out += flattened(inner, depth + 1)
    return out


def expected(doc):
    layers, drawn, others = {}, [], {}
    for e in entities(doc):
        kind = e.dxftype()
        if kind not in DRAWN:
            others[kind] = others.get(kind, 0) + 1
            continue
        if e.dxf.is_supported("invisible") and e.dxf.get("invisible", 0) == 1:
            continue
        v, ed = curve_counts(e)
        name = e.dxf.get("layer", "0")[:42] or "0"
        lv, le = layers.get(name, (0, 0))
        layers[name] = (lv + v, le + ed)
    drawn = flattened(entities(doc))
    box = bbox.extents(drawn) if drawn else None
    return layers, box, others


def run(command, path):
    out = subprocess.run(command + [path, "-m", "Acad"], capture_output=True, text=True, timeout=600)
    text = out.stdout.replace("\r", "")
    layers = {}
    for m in re.finditer(r'layer "(.*)": (\d+) vertices, (\d+) edges', text):
        layers[m.group(1)] = (int(m.group(2)), int(m.group(3)))
    m = re.search(r"bounds: \((.*), (.*), (.*)\) - \((.*), (.*), (.*)\)", text)
    bounds = [float(x) for x in m.groups()] if m else None
    # Why it failed: what it wrote on its errors, or else the line last on
    # its output, where an import that left part of the file out says so.
    why = out.stderr.strip() or (text.strip().splitlines() or [""])[-1] if out.returncode else ""
    return out.returncode, layers, bounds, why


def near(a, b, size):
    return abs(a - b) <= 1e-4 * max(1.0, size) + 1e-3 * size


def main():
    if len(sys.argv) < 3 or not os.path.isdir(os.path.join(sys.argv[1], "dxf")):
        print("the corpus is missing: skipped")
        sys.exit(77)
    root, command = sys.argv[1], sys.argv[2:]
    facts = {f["path"]: f for f in json.load(open(os.path.join(root, "facts.json")))["files"]}
    failures, rows = [], []
    for path, fact in sorted(facts.items()):
        fmt = fact.get("format")
        full = os.path.join(root, path)
        if path in READABLE:
            status, layers, _, why = run(command, full)
            if not layers or status != 0 and READABLE[path] not in why:
                failures.append(f"{path}: {why or 'nothing drawn'}")
            rows.append((path, "read", ""))
            continue
        if fmt == "damaged" and (path.startswith("damaged/dxf") or path.startswith("damaged/dwg")) or \
                path.startswith("dwg/unsupported"):
            status, _, _, why = run(command, full)
            if status == 0 or not why:
                failures.append(f"{path}: read although damaged or unsupported")
            rows.append((path, "fails: " + why.split(": ", 2)[-1][:60], ""))
            continue
        if fmt not in ("dxf", "dwg"):
            continue
        source = full
        if fmt == "dwg":
            twin = fact.get("same_name_dxf")
            if not twin:
                continue
            source = os.path.join(root, twin)
            whole = fact.get("same_name_dxf_facts", {}).get("ezdxf_modelspace_bbox")
        else:
            whole = fact.get("ezdxf_modelspace_bbox")
        status, layers, bounds, why = run(command, full)
        if status != 0:
            failures.append(f"{path}: {why}")
            continue
        try:
            doc = ezdxf.readfile(source)
        except Exception:  # a file ezdxf reads only in recover mode
            from ezdxf import recover
            doc, _ = recover.readfile(source)
        want, box, others = expected(doc)
        if path in FIT_POINT_SPLINES:
            rows.append((path, "splines by fit points", ""))
            continue
        if path in THREE_D_LINES:
            layer, v, ed = THREE_D_LINES[path]
            lv, le = want.get(layer, (0, 0))
            want[layer] = (lv + v, le + ed)
            box = None
        got = sum(v for v, _ in layers.values())
        curves_only = not others
        for name, counts in want.items():
            if curves_only and layers.get(name) != counts:
                failures.append(f"{path}: layer {name}: {layers.get(name)} for {counts}")
        if curves_only and got != sum(v for v, _ in want.values()):
            failures.append(f"{path}: {got} vertices for {sum(v for v, _ in want.values())}")
        if box is not None and box.has_data and bounds:
            size = max(box.size.x, box.size.y, box.size.z, 1e-9)
            mine = (bounds[0], bounds[1], bounds[2], bounds[3], bounds[4], bounds[5])
            theirs = (*box.extmin, *box.extmax)
            # Tessellated curves lie inside the exact box, touching it
            # within a chord's sag.
            sag = 0.02 * size
            for i, (a, b) in enumerate(zip(mine, theirs)):
                inside = a >= b - 1e-3 * size if i < 3 else a <= b + 1e-3 * size
                if not inside or abs(a - b) > sag + 1e-3 * size:
                    failures.append(f"{path}: bounds {mine} for {theirs}")
                    break
        kinds = ", ".join(f"{k} {n}" for k, n in sorted(others.items()) if k in NOT_DRAWN)
        if bounds and whole:
            same = all(near(a, b, max(abs(x) for x in whole["max"] + whole["min"]) or 1)
                       for a, b in zip(bounds, whole["min"] + whole["max"]))
            relation = "same box as the whole drawing's" if same else "box differs from the whole drawing's"
        else:
            relation = "no geometry drawn" if not bounds else "no facts"
        rows.append((path, f"{got} vertices; {relation}", kinds))
    for path, what, kinds in rows:
        print(f"| {path} | {what} | {kinds} |")
    for f in failures:
        print("DIFFERENCE:", f)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
