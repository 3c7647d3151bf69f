#!/usr/bin/env python3
"""Byte-exact writers for the program's BMP pictures and its hand cursor.

ImageMagick draws the pictures; this script turns them into plain Windows bitmaps
(BITMAPINFOHEADER, bottom-up rows padded to 4 bytes, no compression, no colour-space
block) so that every reader sees the same bytes, and writes the hand cursor "MAO".

  bmpcur.py bmp24 IN.png OUT.bmp    24 bits per pixel
  bmpcur.py bmp8  IN.png OUT.bmp    8 bits per pixel (IN must hold at most 256 colours)
  bmpcur.py cursor OUT.cur          the 32 by 32 monochrome hand cursor
"""
import struct
import subprocess
import sys


def read_rgb(path):
    size = subprocess.run(["identify", "-format", "%w %h", path], check=True,
                          capture_output=True, text=True).stdout.split()
    w, h = int(size[0]), int(size[1])
    raw = subprocess.run(["convert", path, "-alpha", "off", "-depth", "8", "rgb:-"],
                         check=True, capture_output=True).stdout
    assert len(raw) == w * h * 3, (path, len(raw))
    return w, h, raw


def file_header(total, offset):
    return b"BM" + struct.pack("<IHHI", total, 0, 0, offset)


def info_header(w, h, bits, image_size, colours):
    # 2835 pixels per metre is 72 dots per inch.
    return struct.pack("<IiiHHIIiiII", 40, w, h, 1, bits, 0, image_size, 2835, 2835,
                       colours, colours)


def write_bmp24(src, dst):
    w, h, raw = read_rgb(src)
    stride = (w * 3 + 3) & ~3
    rows = []
    for y in range(h - 1, -1, -1):
        row = bytearray()
        for x in range(w):
            r, g, b = raw[(y * w + x) * 3:(y * w + x) * 3 + 3]
            row += bytes((b, g, r))
        row += b"\0" * (stride - len(row))
        rows.append(bytes(row))
    pixels = b"".join(rows)
    offset = 14 + 40
    with open(dst, "wb") as f:
        f.write(file_header(offset + len(pixels), offset))
        f.write(info_header(w, h, 24, len(pixels), 0))
        f.write(pixels)


def write_bmp8(src, dst):
    w, h, raw = read_rgb(src)
    colours = {}
    for i in range(0, len(raw), 3):
        colours.setdefault(raw[i:i + 3], len(colours))
    if len(colours) > 256:
        sys.exit(f"{src}: {len(colours)} colours, at most 256 fit")
    palette = bytearray()
    for rgb in sorted(colours, key=colours.get):
        palette += bytes((rgb[2], rgb[1], rgb[0], 0))
    palette += b"\0\0\0\0" * (256 - len(colours))
    stride = (w + 3) & ~3
    pixels = bytearray()
    for y in range(h - 1, -1, -1):
        row = bytes(colours[raw[(y * w + x) * 3:(y * w + x) * 3 + 3]] for x in range(w))
        pixels += row + b"\0" * (stride - w)
    offset = 14 + 40 + 1024
    with open(dst, "wb") as f:
        f.write(file_header(offset + len(pixels), offset))
        f.write(info_header(w, h, 8, len(pixels), 256))
        f.write(palette)
        f.write(pixels)


# The hand: "#" is black, "." white, anything else transparent. The hot spot is the tip
# of the index finger.
HAND = """
      ##
     #..#
     #..#
     #..#
     #..#
     #..###
     #..#..###
     #..#..#..##
  ## #..#..#..#.#
 #..##..#..#..#..#
 #...#........#..#
  #..#...........#
  #..............#
   #.............#
   #............#
    #...........#
    #..........#
     #.........#
     #........#
      #.......#
      #.......#
      #########
"""
HOT_SPOT = (6, 1)


def write_cursor(dst):
    size = 32
    lines = HAND.strip("\n").split("\n")
    lines = [""] + lines  # one free row above the fingertip
    xor = [[0] * size for _ in range(size)]
    andm = [[1] * size for _ in range(size)]
    for y, line in enumerate(lines):
        for x, ch in enumerate(line):
            if ch == "#":
                andm[y][x] = 0
                xor[y][x] = 0
            elif ch == ".":
                andm[y][x] = 0
                xor[y][x] = 1

    def pack(mask):
        out = bytearray()
        for y in range(size - 1, -1, -1):  # bottom-up
            for byte in range(size // 8):
                v = 0
                for bit in range(8):
                    v = (v << 1) | mask[y][byte * 8 + bit]
                out.append(v)
        return bytes(out)

    xor_bits, and_bits = pack(xor), pack(andm)
    palette = bytes((0, 0, 0, 0, 255, 255, 255, 0))
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 1, 0,
                         len(xor_bits) + len(and_bits), 0, 0, 2, 2)
    image = header + palette + xor_bits + and_bits
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", size, size, 2, 0, HOT_SPOT[0], HOT_SPOT[1],
                        len(image), 6 + 16)
    with open(dst, "wb") as f:
        f.write(directory + entry + image)


if __name__ == "__main__":
    cmd = sys.argv[1]
    if cmd == "bmp24":
        write_bmp24(sys.argv[2], sys.argv[3])
    elif cmd == "bmp8":
        write_bmp8(sys.argv[2], sys.argv[3])
    elif cmd == "cursor":
        write_cursor(sys.argv[2])
    else:
        sys.exit(__doc__)
