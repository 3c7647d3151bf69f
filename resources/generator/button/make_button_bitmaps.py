#!/usr/bin/env python3
"""Writes the bitmap button's pictures into resources/bitmap/, byte for byte.

  skinup.bmp, skindn.bmp  the released (132 x 29) and pressed (133 x 29) skins: 8 bits per
                          pixel with a 256-entry colour table, uncompressed
  bbc*.bmp                the ten kind glyphs: 4 bits per pixel, two cells side by side (the
                          symbol, then its disabled form in grey and white), olive background

Run from anywhere: python3 resources/generator/button/make_button_bitmaps.py
Only the standard library is used, and the output depends on nothing but this file.
"""

import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "..", "bitmap"))


def bmp_bytes(width, height, bits, palette, rows):
    """A bottom-up BITMAPINFOHEADER file; rows[y][x] are palette indexes, top row first."""
    row_size = ((width * bits + 31) // 32) * 4
    pixels = bytearray()
    for y in range(height - 1, -1, -1):
        row = bytearray()
        if bits == 8:
            row.extend(rows[y])
        elif bits == 4:
            for x in range(0, width, 2):
                hi = rows[y][x]
                lo = rows[y][x + 1] if x + 1 < width else 0
                row.append((hi << 4) | lo)
        else:
            raise ValueError(bits)
        row.extend(b"\0" * (row_size - len(row)))
        pixels.extend(row)
    table = bytearray()
    for r, g, b in palette:
        table.extend(bytes((b, g, r, 0)))
    offset = 14 + 40 + len(table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(pixels), 2835, 2835,
                       len(palette), 0)
    return header + info + bytes(table) + bytes(pixels)


def write(name, data):
    path = os.path.join(OUT, name)
    with open(path, "wb") as f:
        f.write(data)


# ---------------------------------------------------------------------------------------------
# Skins. The frame is 3 pixels thick (a dark outline and a two-pixel bevel), which is the border
# width the buttons keep unscaled at corners and edges; the dotted face fills the inside.

SKIN_COLOURS = {
    "outline": (16, 24, 72),
    "light_outer": (200, 218, 250),
    "light_inner": (150, 180, 236),
    "dark_outer": (24, 44, 118),
    "dark_inner": (44, 72, 152),
    "face_a": (86, 128, 212),
    "face_b": (100, 142, 222),
}
SKIN_ORDER = list(SKIN_COLOURS)


def skin_palette():
    palette = [SKIN_COLOURS[k] for k in SKIN_ORDER]
    # The rest of the table is a grey ramp, so the table always has its 256 entries.
    for i in range(len(palette), 256):
        palette.append((i, i, i))
    return palette


def skin_rows(width, height, pressed):
    index = {k: i for i, k in enumerate(SKIN_ORDER)}
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            ring = min(x, y, width - 1 - x, height - 1 - y)
            if ring == 0:
                colour = "outline"
            elif ring <= 2:
                # Top and left sides of a ring catch the light of a raised bar; the top-right
                # and bottom-left corner pixels belong to the shaded sides.
                lit = (y == ring and x < width - 1 - ring) or (x == ring and y < height - 1 - ring)
                if pressed:
                    lit = not lit
                shade = "outer" if ring == 1 else "inner"
                colour = ("light_" if lit else "dark_") + shade
            else:
                colour = "face_a" if (x + y) % 2 == 0 else "face_b"
            row.append(index[colour])
        rows.append(row)
    return rows


# ---------------------------------------------------------------------------------------------
# Kind glyphs, on the sixteen colours of the classic 4-bit palette.

VGA = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (128, 128, 128),
    (192, 192, 192), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
CHAR_COLOUR = {
    ".": 3,   # olive background: the lower-left pixel, so the transparent colour
    "k": 0,   # black
    "r": 1,   # maroon
    "g": 2,   # green
    "b": 4,   # navy
    "t": 6,   # teal
    "d": 7,   # grey
    "s": 8,   # silver
    "R": 9,   # red
    "G": 10,  # lime
    "y": 11,  # yellow
    "B": 12,  # blue
    "w": 15,  # white
}
GREY, SILVER, WHITE, OLIVE = 7, 8, 15, 3

CHECK = """
..................
..................
..................
..............gg..
.............ggg..
............ggg...
...........ggg....
..........ggg.....
..gg.....ggg......
..ggg...ggg.......
...ggg.ggg........
....ggggg.........
.....ggg..........
......g...........
"""

CROSS = """
..................
..................
..................
...RR........RR...
...RRR......RRR...
....RRR....RRR....
.....RRR..RRR.....
......RRRRRR......
.......RRRR.......
.......RRRR.......
......RRRRRR......
.....RRR..RRR.....
....RRR....RRR....
...RRR......RRR...
...RR........RR...
"""

QUESTION = """
..................
..................
.......bbbbb......
......bBBBBBb.....
.....bBB...BBb....
.....bBb...bBb....
...........bBb....
..........bBB.....
.........bBB......
........bBB.......
........bBb.......
........bBb.......
..................
........bBb.......
........bBb.......
"""

DOOR = """
..................
..................
...kkkkkkkkkkk....
...ksssssssssk....
...ksrrrrrrrsk....
...ksrrrrrrrsk....
...ksrrrrrrrsk....
...ksrrrrrrrsk....
...ksrrrrryrsk....
...ksrrrrryrsk....
...ksrrrrrrrsk....
...ksrrrrrrrsk....
...ksrrrrrrrsk....
...ksrrrrrrrsk....
...ksrrrrrrrsk....
...kkkkkkkkkkk....
"""

IGNORE = """
..................
..................
..................
..................
..........B.......
..........BB......
..BBBBBBBBBBB.....
..BBBBBBBBBBBB....
..BBBBBBBBBBBBB...
..BBBBBBBBBBBB....
..BBBBBBBBBBB.....
..........BB......
..........B.......
..................
..kkkkk....kkkkk..
"""

DOUBLE_CHECK = """
..................
..................
..................
..................
...............g..
..............gg..
.............ggg..
............ggg...
.....g.....ggg.g..
.....gg...ggg.gg..
..g...gg.ggg.ggg..
..gg...gggg.ggg...
..ggg...gg.ggg....
...ggg....ggg.....
....ggg..ggg......
.....gggggg.......
......gggg........
.......gg.........
"""


def parse(art, height):
    lines = [line for line in art.strip("\n").split("\n")]
    assert len(lines) <= height, "art too tall"
    cell = []
    for line in lines + [""] * (height - len(lines)):
        assert len(line) <= 18, "art too wide: " + repr(line)
        cell.append([CHAR_COLOUR[c] for c in line.ljust(18, ".")])
    return cell


def disc_cell(height, draw):
    """A cell drawn by a function of the pixel's offset from the cell's centre."""
    cell = []
    for y in range(height):
        row = []
        for x in range(18):
            row.append(draw(x - 8.5, y - 8.5))
        cell.append(row)
    return cell


def no_sign(dx, dy):
    r = math.hypot(dx, dy)
    if 5.0 <= r <= 7.2:
        return CHAR_COLOUR["R"]
    if r < 5.0 and abs(dx + dy) <= 1.2:
        return CHAR_COLOUR["R"]
    return OLIVE


def stop_sign(dx, dy):
    r = math.hypot(dx, dy)
    if r <= 7.2:
        if abs(dy) <= 1.0 and abs(dx) <= 4.5:
            return WHITE
        return CHAR_COLOUR["R"] if r <= 6.2 else CHAR_COLOUR["r"]
    return OLIVE


def retry_arrow(dx, dy):
    r = math.hypot(dx, dy)
    angle = math.degrees(math.atan2(-dy, dx)) % 360  # counter-clockwise from the right
    if 4.0 <= r <= 6.4 and not (20 <= angle <= 80):
        return CHAR_COLOUR["g"]
    # Arrowhead at the gap's upper end, pointing right.
    ax, ay = dx - 1.5, dy + 5.5
    if 0 <= ax + 2.5 <= 5 and abs(ay) <= 2.5 - (ax + 2.5) / 2:
        return CHAR_COLOUR["g"]
    return OLIVE


def disabled(cell, silver_chars=()):
    """Grey shape with a white highlight one pixel right and down; listed colours silver."""
    height = len(cell)
    silver = {CHAR_COLOUR[c] for c in silver_chars}
    out = [[OLIVE] * 18 for _ in range(height)]
    for y in range(height):
        for x in range(18):
            if cell[y][x] != OLIVE and x + 1 < 18 and y + 1 < height:
                out[y + 1][x + 1] = WHITE
    for y in range(height):
        for x in range(18):
            c = cell[y][x]
            if c == OLIVE:
                continue
            if c in silver:
                out[y][x] = SILVER
            elif c == WHITE:
                out[y][x] = WHITE
            else:
                out[y][x] = GREY
    return out


def recolour(cell, old, new):
    return [[new if c == old else c for c in row] for row in cell]


def kind_bitmap(name, symbol, silver_chars=()):
    height = len(symbol)
    dis = disabled(symbol, silver_chars)
    rows = [symbol[y] + dis[y] for y in range(height)]
    assert rows[height - 1][0] == OLIVE  # the transparent colour
    write(name, bmp_bytes(36, height, 4, VGA, rows))


def main():
    os.makedirs(OUT, exist_ok=True)
    write("skinup.bmp", bmp_bytes(132, 29, 8, skin_palette(), skin_rows(132, 29, False)))
    write("skindn.bmp", bmp_bytes(133, 29, 8, skin_palette(), skin_rows(133, 29, True)))

    check = parse(CHECK, 18)
    kind_bitmap("bbcok.bmp", check)
    kind_bitmap("bbccancel.bmp", parse(CROSS, 18))
    kind_bitmap("bbchelp.bmp", parse(QUESTION, 18))
    kind_bitmap("bbcyes.bmp", recolour(check, CHAR_COLOUR["g"], CHAR_COLOUR["G"]))
    kind_bitmap("bbcno.bmp", disc_cell(18, no_sign))
    kind_bitmap("bbcclose.bmp", parse(DOOR, 18), silver_chars="r")
    kind_bitmap("bbcabort.bmp", disc_cell(18, stop_sign))
    kind_bitmap("bbcretry.bmp", disc_cell(18, retry_arrow))
    kind_bitmap("bbcignore.bmp", parse(IGNORE, 18))
    kind_bitmap("bbcall.bmp", parse(DOUBLE_CHECK, 19))


if __name__ == "__main__":
    main()
