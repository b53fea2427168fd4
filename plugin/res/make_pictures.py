#!/usr/bin/env python3
"""Draws the viewer's pictures into an output folder:

  toolbar.bmp    the toolbar strip, 1750 x 81, 8 bits per pixel, cells as
                 strip_cells.h lists them
  about.bmp      the about window's picture, 350 x 213
  plexund.ico    the viewer's icon
  cursor_NNN.cur the view's cursors, 32 x 32, black and white

Usage: make_pictures.py <strip_cells.h> <output folder>
Standard library only: the pictures are made at build time on any machine.
"""

import math
import os
import re
import struct
import sys

# The build runs this script from the source tree: leave no byte code there.
sys.dont_write_bytecode = True

from pixel_font import HEIGHT as FONT_HEIGHT
from pixel_font import text_pixels, text_width
from toolbar_icons import draw_icon

KEY = (0, 0, 255)
BAND = (128, 165, 239)
DARK = (30, 59, 131)
HOT = (46, 80, 187)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
GREY = (150, 160, 180)
FACE = (225, 232, 250)


class Picture:
    def __init__(self, width, height, fill):
        self.width, self.height = width, height
        self.pixels = [[fill] * width for _ in range(height)]

    def set(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def fill(self, x0, y0, x1, y1, colour):
        """Fills x0..x1 - 1, y0..y1 - 1."""
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.set(x, y, colour)

    def frame(self, x0, y0, x1, y1, colour):
        """The outline of the box x0..x1 - 1, y0..y1 - 1."""
        for x in range(x0, x1):
            self.set(x, y0, colour)
            self.set(x, y1 - 1, colour)
        for y in range(y0, y1):
            self.set(x0, y, colour)
            self.set(x1 - 1, y, colour)

    def line(self, x0, y0, x1, y1, colour):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for k in range(n + 1):
            self.set(round(x0 + (x1 - x0) * k / n), round(y0 + (y1 - y0) * k / n), colour)

    def text(self, label, cx, cy, colour):
        """label centred on (cx, cy)."""
        x = cx - text_width(label) // 2
        y = cy - FONT_HEIGHT // 2
        for px, py in text_pixels(label, x, y):
            self.set(px, py, colour)

    def disc(self, cx, cy, r, colour):
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r) - 1, int(cx + r) + 2):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.set(x, y, colour)

    def ring(self, cx, cy, r, colour, thickness=1.0):
        for y in range(int(cy - r) - 2, int(cy + r) + 3):
            for x in range(int(cx - r) - 2, int(cx + r) + 3):
                d = math.hypot(x - cx, y - cy)
                if r - thickness <= d <= r:
                    self.set(x, y, colour)


# ---------------------------------------------------------------- files


def bmp_bytes_8bit(picture):
    colours = sorted({c for row in picture.pixels for c in row})
    if len(colours) > 256:
        raise SystemExit(f"too many colours for an 8-bit picture: {len(colours)}")
    index = {c: i for i, c in enumerate(colours)}
    stride = (picture.width + 3) & ~3
    rows = bytearray()
    for row in reversed(picture.pixels):
        rows += bytes(index[c] for c in row) + bytes(stride - picture.width)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in colours)
    info = struct.pack("<IiiHHIIiiII", 40, picture.width, picture.height, 1, 8, 0, len(rows), 2835, 2835,
                       len(colours), 0)
    offset = 14 + len(info) + len(palette)
    head = struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset)
    return head + info + palette + bytes(rows)


def bmp_bytes_24bit(picture):
    stride = (picture.width * 3 + 3) & ~3
    rows = bytearray()
    for row in reversed(picture.pixels):
        line = b"".join(struct.pack("<BBB", b, g, r) for r, g, b in row)
        rows += line + bytes(stride - len(line))
    info = struct.pack("<IiiHHIIiiII", 40, picture.width, picture.height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    offset = 14 + len(info)
    head = struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset)
    return head + info + bytes(rows)


def icon_bytes(picture):
    """A 32-bit icon with its AND mask; None pixels are transparent."""
    w, h = picture.width, picture.height
    xor = bytearray()
    mask = bytearray()
    mask_stride = ((w + 31) // 32) * 4
    for row in reversed(picture.pixels):
        bits = bytearray(mask_stride)
        for x, c in enumerate(row):
            if c is None:
                xor += b"\0\0\0\0"
                bits[x // 8] |= 0x80 >> (x % 8)
            else:
                xor += struct.pack("<BBBB", c[2], c[1], c[0], 255)
        mask += bits
    info = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = info + bytes(xor) + bytes(mask)
    head = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", w, h, 0, 0, 1, 32, len(image), 6 + 16)
    return head + entry + image


def cursor_bytes(picture, hotspot):
    """A monochrome cursor: 'b' black, 'w' white, None transparent."""
    w, h = picture.width, picture.height
    stride = ((w + 31) // 32) * 4
    xor = bytearray()
    mask = bytearray()
    for row in reversed(picture.pixels):
        xbits = bytearray(stride)
        abits = bytearray(stride)
        for x, c in enumerate(row):
            if c is None:
                abits[x // 8] |= 0x80 >> (x % 8)
            elif c == "w":
                xbits[x // 8] |= 0x80 >> (x % 8)
        xor += xbits
        mask += abits
    info = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 1, 0, len(xor) + len(mask), 0, 0, 2, 0)
    palette = struct.pack("<BBBBBBBB", 0, 0, 0, 0, 255, 255, 255, 0)
    image = info + palette + bytes(xor) + bytes(mask)
    head = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", w, h, 2, 0, hotspot[0], hotspot[1], len(image), 6 + 16)
    return head + entry + image


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


# ---------------------------------------------------------------- strip


def read_cells(header):
    pattern = re.compile(r'\{\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+),\s*(\w+),\s*"([^"]*)"\s*\}')
    with open(header, encoding="utf-8") as f:
        return [(int(x), int(y), int(w), int(h), kind, label)
                for x, y, w, h, kind, label in pattern.findall(f.read())]


def shade(distance):
    """The drop shadow's colour at a distance (pixels) from the frame."""
    a = 0.6 * max(0.0, 1.0 - distance / 8.0) ** 1.6
    dark = (20, 34, 80)
    return tuple(round(b * (1 - a) + d * a) for b, d in zip(BAND, dark))


def draw_shadow(s, x, y, w, h, label):
    for j in range(h):
        for i in range(w):
            if label == "top-right":  # fades in from the top
                c = shade(i + (7 - j) * 0.9)
            elif label == "right":
                c = shade(i)
            elif label in ("bottom-right", "bottom"):
                c = shade(math.hypot(i, j)) if label == "bottom-right" else shade(j)
            else:  # bottom-left: fades in from the left
                c = shade(j + (7 - i) * 0.9)
            s.set(x + i, y + j, c)


def draw_palette_mark(s, x, y, w, h, colour):
    # A small corner triangle: the button opens a palette.
    for j in range(4):
        for i in range(j + 1):
            s.set(x + w - 3 - i, y + h - 6 + j, colour)


def draw_button(s, x, y, w, h, label, checked):
    back, ink = (HOT, WHITE) if checked else (BAND, DARK)
    s.fill(x, y, x + w, y + h, back)
    if checked:
        s.frame(x, y, x + w, y + h, DARK)
    if not draw_icon(s, x, y, label, ink):
        raise SystemExit(f"no picture for the button {label}")
    if label.endswith(">"):
        draw_palette_mark(s, x, y, w, h, ink)


def draw_tab(s, x, y, w, h, label, checked):
    back, ink = (HOT, WHITE) if checked else (FACE, DARK)
    s.fill(x + 1, y + 4, x + w - 1, y + h - 1, back)
    s.fill(x + 3, y + 2, x + w - 3, y + 4, back)
    s.frame(x + 1, y + 4, x + w - 1, y + h - 1, DARK)
    s.line(x + 3, y + 2, x + w - 4, y + 2, DARK)
    s.line(x + 2, y + 3, x + 2, y + 3, DARK)
    s.line(x + w - 3, y + 3, x + w - 3, y + 3, DARK)
    if not draw_icon(s, x, y + 1, label, ink):
        raise SystemExit(f"no picture for the tab {label}")


def draw_title(s, x, y, w, h, label):
    s.fill(x, y, x + w, y + h, BAND)
    if label == "iconize":
        s.fill(x + 3, y + 7, x + 10, y + 9, WHITE)
    elif label == "restore":
        s.frame(x + 5, y + 1, x + 12, y + 7, WHITE)
        s.fill(x + 1, y + 4, x + 8, y + 10, BAND)
        s.frame(x + 1, y + 4, x + 8, y + 10, WHITE)
        s.line(x + 1, y + 5, x + 7, y + 5, WHITE)
    elif label == "maximise":
        s.frame(x + 2, y + 1, x + 11, y + 10, WHITE)
        s.line(x + 2, y + 2, x + 10, y + 2, WHITE)
    else:  # close
        for k in range(7):
            for d in (0, 1):
                s.set(x + 3 + k + d, y + 2 + k, WHITE)
                s.set(x + 9 - k + d, y + 2 + k, WHITE)


def draw_padlock(s, x, y, w, h, label):
    s.fill(x, y, x + w, y + h, BAND)
    ink = WHITE if label.endswith("-hot") else GREY if label.endswith("-grey") else DARK
    s.fill(x, y + 4, x + 6, y + 9, ink)
    s.set(x + 2, y + 6, BAND)
    s.set(x + 3, y + 6, BAND)
    # The shackle: closed on both sides, or open on the left.
    s.line(x + 2, y, x + 3, y, ink)
    s.line(x + 4, y + 1, x + 4, y + 3, ink)
    s.line(x + 1, y + 1, x + 1, y + (3 if label.startswith("closed") else 1), ink)


def draw_check_box(s, x, y, w, h, label):
    s.fill(x, y, x + w, y + h, WHITE)
    s.frame(x, y, x + w, y + h, DARK)
    if label == "checked":
        for k, (px, py) in enumerate([(3, 6), (4, 7), (5, 8), (6, 7), (7, 6), (8, 5), (9, 4)]):
            s.set(x + px, y + py, DARK)
            s.set(x + px, y + py - 1, DARK)


def draw_radio(s, x, y, w, h, label):
    s.disc(x + 5.5, y + 5.5, 5.2, DARK)
    s.disc(x + 5.5, y + 5.5, 4.2, WHITE)
    if label == "on":
        s.disc(x + 5.5, y + 5.5, 2.2, DARK)


def draw_spin(s, x, y, w, h):
    for top in (0, 9):
        s.fill(x, y + top, x + w, y + top + 8, FACE)
        s.frame(x, y + top, x + w, y + top + 8, DARK)
        for k in range(3):
            row = y + top + (2 + k if top == 0 else 5 - k)
            s.line(x + 5 - k, row, x + 5 + k, row, DARK)


def draw_drop_down(s, x, y, w, h):
    for k in range(5):
        s.line(x + k, y + k, x + w - 1 - k, y + k, DARK)


def draw_walk_marker(s, x, y, w, h):
    cx, cy = x + 8.5, y + 8.5
    s.ring(cx, cy, 8.5, BLACK, 1.0)
    s.ring(cx, cy, 7.5, (255, 200, 40), 2.0)
    s.ring(cx, cy, 5.5, BLACK, 1.0)
    for d in range(-2, 3):
        s.set(x + 8 + d, y + 8, (220, 40, 30))
        s.set(x + 8, y + 8 + d, (220, 40, 30))
        s.set(x + 9 + d, y + 9, (220, 40, 30))
        s.set(x + 9, y + 9 + d, (220, 40, 30))


NODE_COLOURS = {
    "P": (70, 110, 200), "V": (60, 140, 90), "L": (210, 150, 30), "D": (110, 110, 120), "S": (150, 80, 170),
    "BG": (90, 160, 210), "LP": (200, 120, 40), "SUN": (230, 180, 20), "S1": (150, 80, 170),
    "S2": (150, 80, 170), "S3": (150, 80, 170), "S+": (150, 80, 170), "A": (190, 60, 60), "AN": (190, 60, 60),
    "SA": (120, 60, 150),
}


def draw_node(s, x, y, w, h, label):
    colour = NODE_COLOURS[label]
    s.fill(x + 1, y + 1, x + w - 1, y + h - 1, colour)
    s.frame(x + 1, y + 1, x + w - 1, y + h - 1, DARK)
    if label == "SUN":
        s.disc(x + 8, y + 8, 3, WHITE)
        for k in range(8):
            t = 2 * math.pi * k / 8
            s.set(round(x + 8 + 5 * math.cos(t)), round(y + 8 + 5 * math.sin(t)), WHITE)
    else:
        s.text(label, x + w // 2, y + h // 2, WHITE)


def make_strip(cells):
    s = Picture(1750, 81, KEY)
    for x, y, w, h, kind, label in cells:
        if kind == "CellButton":
            draw_button(s, x, y, w, h, label, False)
        elif kind == "CellButtonChecked":
            draw_button(s, x, y, w, h, label, True)
        elif kind == "CellTab":
            draw_tab(s, x, y, w, h, label, False)
        elif kind == "CellTabChecked":
            draw_tab(s, x, y, w, h, label, True)
        elif kind == "CellTitle":
            draw_title(s, x, y, w, h, label)
        elif kind == "CellPadlock":
            draw_padlock(s, x, y, w, h, label)
        elif kind == "CellCheckBox":
            draw_check_box(s, x, y, w, h, label)
        elif kind == "CellRadio":
            draw_radio(s, x, y, w, h, label)
        elif kind == "CellSpin":
            draw_spin(s, x, y, w, h)
        elif kind == "CellDropDown":
            draw_drop_down(s, x, y, w, h)
        elif kind == "CellWalkMarker":
            draw_walk_marker(s, x, y, w, h)
        elif kind == "CellNode":
            draw_node(s, x, y, w, h, label)
        elif kind == "CellShadow":
            draw_shadow(s, x, y, w, h, label)
        else:
            raise SystemExit(f"unknown cell kind {kind}")
    return s


# ---------------------------------------------------------------- about, icon


def draw_house(p, x, y, size, wall, roof, ink):
    """A small house seen from the front, its corner at (x, y)."""
    half = size // 2
    for j in range(half):
        p.line(x + half - j, y + j, x + half + j, y + j, roof)
    p.fill(x + size // 8, y + half, x + size - size // 8, y + size, wall)
    p.frame(x + size // 8, y + half, x + size - size // 8, y + size, ink)
    p.line(x, y + half, x + half, y, ink)
    p.line(x + half, y, x + size, y + half, ink)
    door = size // 6
    p.fill(x + half - door // 2, y + size - door * 2, x + half + door - door // 2, y + size, ink)


def make_about():
    p = Picture(350, 213, WHITE)
    for y in range(213):
        t = y / 212
        c = tuple(round(a * (1 - t) + b * t) for a, b in zip((236, 242, 255), (196, 214, 248)))
        p.fill(0, y, 350, y + 1, c)
    p.fill(0, 0, 350, 22, BAND)
    p.fill(0, 22, 350, 24, DARK)
    draw_house(p, 24, 34, 64, (250, 246, 232), (200, 70, 50), DARK)
    p.disc(86, 36, 7, (255, 206, 61))
    p.fill(20, 136, 330, 137, DARK)
    p.frame(0, 0, 350, 213, DARK)
    return p


def make_icon():
    p = Picture(32, 32, None)
    p.fill(1, 1, 31, 31, BAND)
    p.frame(1, 1, 31, 31, DARK)
    draw_house(p, 5, 5, 22, (250, 246, 232), (200, 70, 50), DARK)
    return p


# ---------------------------------------------------------------- cursors


def outline(ink):
    around = set()
    for x, y in ink:
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                q = (x + dx, y + dy)
                if q not in ink and 0 <= q[0] < 32 and 0 <= q[1] < 32:
                    around.add(q)
    return around


def arrow_pixels(cx, cy, dx, dy, length, head=5):
    """A thick arrow from (cx, cy) pointing along (dx, dy)."""
    n = math.hypot(dx, dy)
    ux, uy = dx / n, dy / n
    px, py = -uy, ux
    ink = set()
    for k in range(length * 4 + 1):
        t = k / 4
        for w in (-0.5, 0, 0.5):
            ink.add((round(cx + ux * t + px * w), round(cy + uy * t + py * w)))
    tip = (cx + ux * length, cy + uy * length)
    for k in range(head * 4 + 1):
        t = k / 4
        for w in range(-int(t), int(t) + 1):
            ink.add((round(tip[0] - ux * t + px * w * 0.8), round(tip[1] - uy * t + py * w * 0.8)))
    return ink


def crosshair_pixels():
    ink = set()
    for k in list(range(6, 13)) + list(range(18, 25)):
        ink.add((k, 15))
        ink.add((15, k))
    ink.add((15, 15))
    return ink


def letters_pixels(label, x, y):
    return set(text_pixels(label, x, y))


def cursor_shape(kind):
    """The ink pixels and the hotspot of a cursor drawing."""
    centre = (15, 15)
    name, _, label = kind.partition(":")
    if name == "cross":
        return crosshair_pixels() | letters_pixels(label, 19, 20), centre
    if name == "walk":
        dx, dy = [int(v) for v in label.split(",")]
        return arrow_pixels(15, 15, dx, dy, 11) | {(14, 15), (16, 15), (15, 14), (15, 16)}, centre
    if name == "pan":
        ink = set()
        for d in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            ink |= arrow_pixels(15, 15, d[0], d[1], 12, 3)
        return ink | letters_pixels(label, 20, 22), centre
    if name == "zoom":
        ink = set()
        for y in range(32):
            for x in range(32):
                if 5.0 <= math.hypot(x - 12, y - 12) <= 7.0:
                    ink.add((x, y))
        for k in range(9):
            for w in (0, 1, 2):
                ink.add((17 + k + w - 1, 17 + k))
        return ink | letters_pixels(label, 10, 9), (12, 12)
    if name == "ring":
        ink = set()
        for y in range(32):
            for x in range(32):
                d = math.hypot(x - 15, y - 15)
                a = math.atan2(y - 15, x - 15)
                if 8.0 <= d <= 10.0 and not (-0.9 < a < -0.1):
                    ink.add((x, y))
        ink |= arrow_pixels(24, 14, 0, -1, 1)
        return ink | letters_pixels(label, 13, 12), centre
    if name == "dolly":
        ink = arrow_pixels(15, 15, 0, -1, 11) | arrow_pixels(15, 15, 0, 1, 11)
        return ink | letters_pixels(label, 19, 12), centre
    if name == "pick":
        ink = crosshair_pixels()
        for k in range(19, 26):
            for j in (19, 25):
                ink.add((k, j))
                ink.add((j, k))
        return ink, centre
    raise SystemExit(f"unknown cursor drawing {kind}")


# Cursor id -> (drawing, light variant). Light variants are drawn in black,
# for the light background; the others in white, for the darker ones.
CURSORS = {
    102: ("ring:O", False),  # orbit
    117: ("ring:R", False),  # rotate
    103: ("dolly:D", False),  # dolly
    104: ("pan:", False),  # pan
    109: ("zoom:Z", False),  # zoom
    108: ("zoom:Z", True),
    110: ("zoom:W", False),  # zoom window
    106: ("zoom:W", True),
    114: ("cross:1", False),  # Lorvane, the first click to come
    111: ("cross:1", True),
    115: ("cross:2", False),  # Lorvane, the second
    112: ("cross:2", True),
    116: ("cross:3", False),  # Lorvane, the third
    113: ("cross:3", True),
    125: ("cross:C2", False),  # Mektic with two points
    127: ("cross:C", False),  # Mektic
    129: ("pick:", False),  # picking a point
    130: ("cross:M", False),  # distance
    131: ("walk:0,-1", False),  # walkthrough directions
    132: ("walk:0,1", False),
    133: ("walk:1,0", False),
    134: ("walk:-1,0", False),
    135: ("walk:1,-1", False),
    136: ("walk:-1,-1", False),
    137: ("walk:1,1", False),
    138: ("walk:-1,1", False),
    162: ("cross:IC", False),  # interactive cut
    179: ("pick:", True),  # picking a point, light background
    189: ("cross:A", False),  # animation path
    190: ("cross:AT", False),  # animation path, its first point on a fixed target
    192: ("pan:M", False),  # moving an annotation
    193: ("cross:AR", False),  # annotation tools: arrow, text, ellipse
    194: ("cross:T", False),
    195: ("cross:EL", False),
    196: ("pan:W", False),  # walkthrough
}


def make_cursor(drawing, light):
    ink, hotspot = cursor_shape(drawing)
    ink = {(x, y) for x, y in ink if 0 <= x < 32 and 0 <= y < 32}
    p = Picture(32, 32, None)
    main, edge = ("b", "w") if light else ("w", "b")
    for x, y in outline(ink):
        p.set(x, y, edge)
    for x, y in ink:
        p.set(x, y, main)
    return cursor_bytes(p, hotspot)


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    cells, out = read_cells(sys.argv[1]), sys.argv[2]
    os.makedirs(out, exist_ok=True)
    write(os.path.join(out, "toolbar.bmp"), bmp_bytes_8bit(make_strip(cells)))
    write(os.path.join(out, "about.bmp"), bmp_bytes_24bit(make_about()))
    write(os.path.join(out, "plexund.ico"), icon_bytes(make_icon()))
    for cid, (drawing, light) in CURSORS.items():
        write(os.path.join(out, f"cursor_{cid}.cur"), make_cursor(drawing, light))


if __name__ == "__main__":
    main()
