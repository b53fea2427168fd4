#!/usr/bin/env python3
"""Writes the small files that hold the demo's judgement of its pictures to
account into a folder (CI's demos run each):
  line.dgn     a design file whose only element is a line: shown as the
               line it is, it passes
  corner.dxf   a drawing of one face that reaches under the orientation
               widget's corner: the widget may not hide it
  partial.wrl  a VRML world whose Material carries a field VRML does not
               define: the viewer shows it read in part, and the demo
               names what was left out
  points.wrl   a VRML world of points alone, which the viewer does not
               draw: the demo fails saying so

    make-demo-checks.py FOLDER
"""
import os
import runpy
import sys


def design_file_writer():
    """The functions of the design-file demo's script, by name."""
    return runpy.run_path(os.path.join(os.path.dirname(os.path.abspath(__file__)), "make-demo-dgn.py"))


def one_line_design():
    dgn = design_file_writer()
    return dgn["design"]([dgn["line_string"](1, [(0, 0), (100, 0)], 3)])


def corner_drawing():
    """A face of the view's shape, with no view of its own: the host sees
    it from the top, fitted with a small margin, so that it reaches under
    the bottom-right corner."""
    corners = [(0, 0), (545, 0), (545, 431), (0, 431)]
    groups = [(0, "SECTION"), (2, "ENTITIES"), (0, "3DFACE"), (8, "0"), (62, 3)]
    for i, (x, y) in enumerate(corners):
        groups += [(10 + i, float(x)), (20 + i, float(y)), (30 + i, 0.0)]
    groups += [(0, "ENDSEC"), (0, "EOF")]
    return "".join("%d\n%s\n" % (code, value) for code, value in groups)


PARTIAL = """#VRML V2.0 utf8
Shape {
  appearance Appearance { material Material { diffuseColor 1 0 0 shininessExtra 0.5 } }
  geometry IndexedFaceSet {
    coord Coordinate { point [ 0 0 0, 1 0 0, 1 1 0, 0 1 0.5 ] }
    coordIndex [ 0 1 2 3 -1 ]
  }
}
"""

POINTS = """#VRML V2.0 utf8
Shape { geometry PointSet { coord Coordinate { point [ 0 0 0, 1 0 0, 1 1 1 ] } } }
"""


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make-demo-checks.py FOLDER")
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "line.dgn"), "wb") as f:
        f.write(one_line_design())
    for name, text in (("corner.dxf", corner_drawing()), ("partial.wrl", PARTIAL), ("points.wrl", POINTS)):
        with open(os.path.join(folder, name), "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
