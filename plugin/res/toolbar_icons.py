"""The pictures of the toolbar's command buttons and of the panel's tabs.

Each picture is drawn in a 28 x 28 cell whose corner is (x, y), with the
cell's ink (dark on the band colour, white when the button is checked) and
a few fixed colours; ICONS maps a cell's label in strip_cells.h to its
drawing. make_pictures.py fills the cell's background and adds the mark of
a button that opens a palette.
"""

import math

SUN = (255, 206, 61)
RED = (220, 60, 40)
LIGHT = (200, 214, 245)
MID = (112, 140, 205)
SHADE = (60, 86, 160)
CUT = (240, 120, 40)


class Pen:
    """Draws in one cell: coordinates are relative to its corner."""

    def __init__(self, picture, x, y, ink):
        self.p, self.x, self.y, self.ink = picture, x, y, ink

    def set(self, x, y, colour=None):
        self.p.set(self.x + round(x), self.y + round(y), colour or self.ink)

    def line(self, x0, y0, x1, y1, colour=None, width=1):
        for k in range(width):
            off = k - (width - 1) / 2
            if abs(x1 - x0) >= abs(y1 - y0):
                self.p.line(self.x + x0, round(self.y + y0 + off), self.x + x1, round(self.y + y1 + off),
                            colour or self.ink)
            else:
                self.p.line(round(self.x + x0 + off), self.y + y0, round(self.x + x1 + off), self.y + y1,
                            colour or self.ink)

    def poly(self, points, colour=None, closed=True):
        n = len(points)
        for i in range(n if closed else n - 1):
            (a, b), (c, d) = points[i], points[(i + 1) % n]
            self.line(a, b, c, d, colour)

    def fill_poly(self, points, colour):
        """Fills a convex polygon, edges included."""
        ys = [p[1] for p in points]
        for y in range(math.floor(min(ys)), math.ceil(max(ys)) + 1):
            xs = []
            n = len(points)
            for i in range(n):
                (x0, y0), (x1, y1) = points[i], points[(i + 1) % n]
                if y0 == y1:
                    if y == y0:
                        xs += [x0, x1]
                    continue
                if min(y0, y1) <= y <= max(y0, y1):
                    xs.append(x0 + (x1 - x0) * (y - y0) / (y1 - y0))
            if xs:
                for x in range(round(min(xs)), round(max(xs)) + 1):
                    self.set(x, y, colour)

    def box(self, x0, y0, x1, y1, colour=None):
        self.p.frame(self.x + x0, self.y + y0, self.x + x1, self.y + y1, colour or self.ink)

    def fill(self, x0, y0, x1, y1, colour=None):
        self.p.fill(self.x + x0, self.y + y0, self.x + x1, self.y + y1, colour or self.ink)

    def disc(self, cx, cy, r, colour=None):
        self.p.disc(self.x + cx, self.y + cy, r, colour or self.ink)

    def ring(self, cx, cy, r, colour=None, thickness=1.0):
        self.p.ring(self.x + cx, self.y + cy, r, colour or self.ink, thickness)

    def arc(self, cx, cy, rx, ry, start, end, colour=None, width=1):
        """The arc from start to end degrees (clockwise on the screen), width
        pixels thick inwards."""
        steps = max(16, int(abs(end - start) / 3))
        for ring in range(width):
            angles = [math.radians(start + (end - start) * k / steps) for k in range(steps + 1)]
            pts = [(cx + (rx - ring) * math.cos(t), cy + (ry - ring) * math.sin(t)) for t in angles]
            for (a, b), (c, d) in zip(pts, pts[1:]):
                self.line(round(a), round(b), round(c), round(d), colour)

    def head(self, x, y, angle, size=4, colour=None):
        """A filled arrowhead with its tip at (x, y), pointing at angle degrees."""
        a = math.radians(angle)
        left = (x - size * math.cos(a - 0.5), y - size * math.sin(a - 0.5))
        right = (x - size * math.cos(a + 0.5), y - size * math.sin(a + 0.5))
        self.fill_poly([(x, y), left, right], colour or self.ink)

    def arrow(self, x0, y0, x1, y1, colour=None, width=1, size=4):
        self.line(x0, y0, x1, y1, colour, width)
        self.head(x1, y1, math.degrees(math.atan2(y1 - y0, x1 - x0)), size, colour)


# ---------------------------------------------------------------- shapes


def cube(pen, solid, ox=7, oy=9, s=11, d=5):
    """A cube seen from above and the right: front face at (ox, oy), size s."""
    front = [(ox, oy), (ox + s, oy), (ox + s, oy + s), (ox, oy + s)]
    top = [(ox, oy), (ox + d, oy - d), (ox + s + d, oy - d), (ox + s, oy)]
    side = [(ox + s, oy), (ox + s + d, oy - d), (ox + s + d, oy + s - d), (ox + s, oy + s)]
    if solid:
        pen.fill_poly(front, MID)
        pen.fill_poly(top, LIGHT)
        pen.fill_poly(side, SHADE)
    for face in (front, top, side):
        pen.poly(face)


def magnifier(pen, cx=11, cy=11, r=6):
    pen.ring(cx, cy, r, thickness=1.6)
    pen.line(cx + 4, cy + 4, cx + 10, cy + 10, width=3)


def view_frame(pen, x0, y0, x1, y1):
    pen.box(x0, y0, x1, y1)
    pen.line(x0 + 2, y1 - 3, x0 + (x1 - x0) // 2, y0 + 3)
    pen.line(x0 + (x1 - x0) // 2, y0 + 3, x1 - 3, y1 - 3)


def plane(pen, colour):
    pts = [(5, 17), (13, 9), (23, 9), (15, 17)]
    pen.fill_poly(pts, colour)
    pen.poly(pts)


# ---------------------------------------------------------------- buttons


def panel(pen):
    pen.box(4, 5, 24, 23)
    pen.fill(5, 6, 11, 22, MID)
    for y in (9, 13, 17):
        pen.line(6, y, 9, y, LIGHT)
    pen.line(11, 6, 11, 22)


def eye(pen):
    pen.arc(14, 20, 11, 10, 200, 340, width=1)
    pen.arc(14, 8, 11, 10, 20, 160, width=1)
    pen.disc(14, 14, 4, MID)
    pen.disc(14, 14, 2)


def cad(pen):
    pen.poly([(5, 23), (23, 23), (5, 5)])
    pen.poly([(9, 19), (15, 19), (9, 13)])
    pen.line(18, 5, 24, 11, RED, 2)
    pen.line(18, 5, 12, 13, RED)


def annotations(pen):
    pen.box(4, 5, 24, 18)
    pen.fill(5, 6, 23, 17, LIGHT)
    pen.poly([(8, 17), (7, 23), (13, 17)], closed=False)
    for y in (9, 13):
        pen.line(7, y, 20, y)


def pan(pen):
    pen.arrow(14, 14, 14, 4, size=5)
    pen.arrow(14, 14, 14, 24, size=5)
    pen.arrow(14, 14, 4, 14, size=5)
    pen.arrow(14, 14, 24, 14, size=5)


def zoom(pen):
    magnifier(pen)
    pen.line(8, 11, 14, 11)
    pen.line(11, 8, 11, 14)


def zoom_window(pen):
    for x in range(3, 25, 3):
        pen.line(x, 3, x + 1, 3)
        pen.line(x, 24, x + 1, 24)
    for y in range(3, 25, 3):
        pen.line(3, y, 3, y + 1)
        pen.line(24, y, 24, y + 1)
    magnifier(pen, 11, 11, 5)


def zoom_extents(pen):
    for cx, cy, dx, dy in ((4, 4, 1, 1), (23, 4, -1, 1), (4, 23, 1, -1), (23, 23, -1, -1)):
        pen.line(cx, cy, cx + 5 * dx, cy)
        pen.line(cx, cy, cx, cy + 5 * dy)
    pen.fill(10, 10, 18, 18, MID)
    pen.box(10, 10, 18, 18)


def render(pen):
    cube(pen, True)


def walk(pen):
    for cx, cy in ((10, 18), (18, 10)):
        pen.fill_poly([(cx - 2, cy - 5), (cx + 2, cy - 5), (cx + 3, cy + 1), (cx - 3, cy + 1)], pen.ink)
        pen.disc(cx, cy + 4, 2)


def lorvane(pen):
    pen.fill_poly([(6, 14), (22, 6), (22, 22)], LIGHT)
    pen.poly([(6, 14), (22, 6), (22, 22)])
    pen.disc(6, 14, 2.5, RED)


def distance(pen):
    pen.line(5, 8, 5, 20)
    pen.line(23, 8, 23, 20)
    pen.arrow(14, 14, 6, 14, size=4)
    pen.arrow(14, 14, 22, 14, size=4)


def bounding_box(pen):
    for x in range(7, 19, 2):
        pen.set(x, 9)
        pen.set(x, 20)
    for y in range(9, 21, 2):
        pen.set(7, y)
        pen.set(18, y)
    pen.poly([(7, 9), (12, 4), (23, 4), (18, 9)], closed=False)
    pen.line(23, 4, 23, 15)
    pen.line(23, 15, 18, 20)
    pen.disc(13, 15, 3, MID)


def orbit(pen):
    pen.disc(14, 14, 4, MID)
    pen.arc(14, 14, 11, 5, 200, 520)
    pen.head(4, 12, 250, 4)


def rotate(pen):
    pen.arc(14, 14, 9, 9, -60, 230, width=2)
    pen.head(20, 5, 20, 6)
    pen.disc(14, 14, 2)


def dolly(pen):
    pen.box(4, 9, 14, 19)
    pen.fill_poly([(14, 11), (18, 8), (18, 20), (14, 17)], pen.ink)
    pen.arrow(16, 24, 24, 24, size=3)
    pen.line(9, 4, 9, 8)


def solid(pen):
    cube(pen, True)
    pen.disc(21, 22, 2, SUN)


def wireframe(pen):
    cube(pen, False)
    pen.line(7, 20, 12, 15)
    pen.line(12, 4, 12, 15)
    pen.line(12, 15, 23, 15)


def opengl(pen):
    pen.disc(14, 14, 9, SHADE)
    pen.disc(13, 13, 7, MID)
    pen.disc(11, 11, 4, LIGHT)
    pen.ring(14, 14, 9)


def previous(pen):
    pen.arrow(22, 14, 6, 14, width=2, size=6)
    pen.line(22, 8, 22, 20)


def following(pen):
    pen.arrow(6, 14, 22, 14, width=2, size=6)
    pen.line(6, 8, 6, 20)


def auto_motion(pen):
    pen.ring(14, 14, 9, thickness=1.5)
    pen.fill_poly([(11, 9), (19, 14), (11, 19)], pen.ink)


def auto_rotation(pen):
    pen.line(14, 3, 14, 25)
    pen.arc(14, 15, 9, 4, -30, 200)
    pen.head(22, 17, 110, 4)
    pen.fill(11, 9, 18, 14, MID)


def auto_orbit(pen):
    pen.disc(14, 14, 3, MID)
    pen.ring(14, 14, 9)
    pen.disc(21, 8, 2.5, RED)
    pen.head(6, 20, 120, 4)


def mektic_palette(pen):
    pen.box(5, 7, 19, 21)
    pen.line(3, 23, 22, 4, CUT, 2)


def mektic_on(pen):
    plane(pen, CUT)
    pen.line(14, 3, 14, 9)
    pen.line(14, 17, 14, 25)


def mektic(pen):
    pen.ring(8, 20, 3)
    pen.ring(20, 20, 3)
    pen.line(10, 17, 20, 4, width=2)
    pen.line(18, 17, 8, 4, width=2)


def mektic_interactive(pen):
    plane(pen, CUT)
    pts = [(17, 12), (17, 25), (20, 22), (23, 26), (24, 25), (21, 21), (25, 21)]
    pen.fill_poly([(17, 12), (17, 25), (25, 21)], (255, 255, 255))
    pen.poly(pts, (0, 0, 0))


def navigation(pen):
    pen.fill_poly([(14, 3), (17, 14), (14, 25), (11, 14)], pen.ink)
    pen.fill_poly([(3, 14), (14, 11), (25, 14), (14, 17)], MID)
    pen.disc(14, 14, 2, RED)


def sunlight(pen):
    pen.disc(14, 14, 5, SUN)
    pen.ring(14, 14, 5)
    for k in range(8):
        t = 2 * math.pi * k / 8
        pen.line(round(14 + 8 * math.cos(t)), round(14 + 8 * math.sin(t)), round(14 + 11 * math.cos(t)),
                 round(14 + 11 * math.sin(t)))


def exit_full_screen(pen):
    for cx, cy, dx, dy in ((4, 4, 1, 1), (24, 4, -1, 1), (4, 24, 1, -1), (24, 24, -1, -1)):
        pen.arrow(cx, cy, cx + 7 * dx, cy + 7 * dy, size=4)
    pen.box(11, 11, 18, 18)


def stop(pen):
    pen.fill(7, 7, 21, 21, RED)
    pen.box(7, 7, 21, 21)


def text(pen):
    pen.fill(6, 5, 22, 8)
    pen.fill(12, 8, 16, 23)
    pen.line(10, 23, 17, 23)


def arrow_note(pen):
    pen.arrow(5, 22, 22, 6, width=2, size=7)


def ellipse_note(pen):
    pen.arc(14, 14, 10, 6, 0, 360, width=2)


def set_view(pen):
    view_frame(pen, 3, 5, 15, 16)
    pen.arrow(11, 20, 24, 20, width=2, size=5)
    pen.line(24, 8, 24, 16)


def get_view(pen):
    view_frame(pen, 12, 5, 24, 16)
    pen.arrow(3, 20, 16, 20, width=2, size=5)
    pen.line(3, 8, 3, 16)


def reload(pen):
    pen.arc(14, 14, 8, 8, 200, 340, width=2)
    pen.head(22, 13, 80, 5)
    pen.arc(14, 14, 8, 8, 20, 160, width=2)
    pen.head(6, 15, 260, 5)


# ---------------------------------------------------------------- tabs


def preferences(pen):
    for k, y in enumerate((7, 13, 19)):
        pen.box(6, y - 2, 11, y + 3)
        if k != 1:
            pen.line(7, y, 8, y + 1)
            pen.line(8, y + 1, 10, y - 1)
        pen.line(13, y, 22, y)


def layers(pen):
    for k, y in enumerate((17, 12, 7)):
        pts = [(5, y + 2), (12, y - 2), (23, y - 2), (16, y + 2)]
        pen.fill_poly(pts, (LIGHT, MID, SUN)[k])
        pen.poly(pts)


def presentation(pen):
    pen.box(5, 5, 23, 17)
    pen.fill(6, 6, 22, 16, LIGHT)
    pen.fill_poly([(9, 14), (13, 9), (16, 12), (18, 10), (20, 14)], MID)
    pen.line(14, 17, 14, 21)
    pen.line(14, 21, 9, 24)
    pen.line(14, 21, 19, 24)


ICONS = {
    "PNL": panel, "VIS": eye, "CAD": cad, "ANN": annotations, "PAN": pan, "ZM": zoom, "ZM>": zoom,
    "ZW": zoom_window, "ZX": zoom_extents, "RND>": render, "WLK": walk, "LOR": lorvane, "DST": distance,
    "BOX": bounding_box, "ORB": orbit, "ROT": rotate, "DLY": dolly, "SOL": solid, "WIR": wireframe,
    "GL": opengl, "PRV": previous, "NXT": following, "AUT>": auto_motion, "ARO": auto_rotation,
    "AOR": auto_orbit, "MK>": mektic_palette, "MK1": mektic_on, "MK": mektic, "MKI": mektic_interactive,
    "NAV>": navigation, "SUN": sunlight, "FUL": exit_full_screen, "STP": stop, "TXT": text, "ARW": arrow_note,
    "ELL": ellipse_note, "SET": set_view, "GET": get_view, "RLD": reload, "PRF": preferences, "LAY": layers,
    "PRS": presentation,
}


def draw_icon(picture, x, y, label, ink):
    """Draws the label's picture in the cell at (x, y); False for a label
    without one."""
    drawing = ICONS.get(label)
    if not drawing:
        return False
    drawing(Pen(picture, x, y, ink))
    return True
