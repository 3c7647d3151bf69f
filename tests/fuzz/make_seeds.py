#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets into the target folders beside this script.

Seeds are small valid files (and a few near-valid ones) of every kind a target reads; the
fuzzer mutates them. Regression inputs (regress-*) are not made here: each is an input that
once broke a reader, kept as the fuzzer found it or written by hand to show the fault. Run
again after changing a generator; files are rewritten in place, nothing else is touched.
"""
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


def out(target, name, data):
    folder = os.path.join(HERE, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def u16(v):
    return struct.pack("<H", v & 0xFFFF)


def u32(v):
    return struct.pack("<I", v & 0xFFFFFFFF)


def i32(v):
    return struct.pack("<i", v)


# --- BMP -------------------------------------------------------------------------------------

def row_bytes(width, bits):
    return (width * bits + 31) // 32 * 4


def pixels(width, height, bits):
    rows = b""
    for y in range(height):
        row = bytes(((x * 7 + y * 13) * (1 if bits >= 8 else 3)) & 0xFF for x in range(row_bytes(width, bits)))
        rows += row
    return rows


def palette(n, entry=4):
    return b"".join(bytes([(i * 37) & 255, (i * 91) & 255, (i * 53) & 255] + ([0] if entry == 4 else []))
                    for i in range(n))


def info_header(width, height, bits, compression=0, colours=0, size=40, image_size=0):
    h = u32(size) + i32(width) + i32(height) + u16(1) + u16(bits) + u32(compression)
    h += u32(image_size) + i32(2835) + i32(2835) + u32(colours) + u32(0)
    return h + b"\0" * (size - 40)


def bmp_file(dib_header, table, rows, declared=None):
    off = 14 + len(dib_header) + len(table)
    size = off + len(rows) if declared is None else declared
    return b"BM" + u32(size) + u32(0) + u32(off) + dib_header + table + rows


def bmp(width, height, bits, compression=0, rows=None, header_size=40):
    n = 1 << bits if bits <= 8 else 0
    rows = pixels(width, abs(height), bits) if rows is None else rows
    return bmp_file(info_header(width, height, bits, compression, n, header_size, len(rows)),
                    palette(n), rows)


def os2_core_bmp(width, height, bits):
    n = 1 << bits if bits <= 8 else 0
    header = u32(12) + u16(width) + u16(height) + u16(1) + u16(bits)
    return bmp_file(header, palette(n, 3), pixels(width, height, bits))


def bitfields_bmp(width, height, bits, masks):
    header = info_header(width, height, bits, 3, 0)
    return bmp_file(header, b"".join(u32(m) for m in masks), pixels(width, height, bits))


RLE8 = bytes([3, 1, 0, 3, 2, 3, 4, 0, 0, 0, 0, 2, 1, 0, 2, 5, 0, 0, 4, 9, 0, 1])
RLE4 = bytes([4, 0x12, 0, 4, 0x34, 0x56, 0, 0, 6, 0x78, 0, 0, 0, 2, 1, 1, 2, 0x9A, 0, 1])


def bmp_seeds():
    yield "bmp1.bmp", bmp(9, 5, 1)
    yield "bmp4.bmp", bmp(7, 4, 4)
    yield "bmp8.bmp", bmp(6, 3, 8)
    yield "bmp16.bmp", bmp(5, 3, 16)
    yield "bmp24.bmp", bmp(5, 3, 24)
    yield "bmp24-topdown.bmp", bmp(4, -3, 24)
    yield "bmp32.bmp", bmp(3, 2, 32)
    yield "bmp16-565.bmp", bitfields_bmp(4, 2, 16, [0xF800, 0x07E0, 0x001F])
    yield "bmp32-fields.bmp", bitfields_bmp(3, 2, 32, [0xFF0000, 0xFF00, 0xFF])
    yield "bmp-rle8.bmp", bmp(6, 4, 8, 1, RLE8)
    yield "bmp-rle4.bmp", bmp(8, 4, 4, 2, RLE4)
    yield "bmp-os2-8.bmp", os2_core_bmp(5, 3, 8)
    yield "bmp-os2-24.bmp", os2_core_bmp(5, 3, 24)
    yield "bmp-os2v2-8.bmp", bmp(5, 3, 8, header_size=64)
    yield "bmp-v5-24.bmp", bmp(3, 3, 24, header_size=124)


# --- ICO -------------------------------------------------------------------------------------

def ico(entries):
    """entries: (width, height, bits, image bytes)"""
    head = u16(0) + u16(1) + u16(len(entries))
    at = 6 + 16 * len(entries)
    directory, images = b"", b""
    for w, h, bits, image in entries:
        directory += bytes([w & 255, h & 255, 0, 0]) + u16(1) + u16(bits) + u32(len(image)) + u32(at + len(images))
        images += image
    return head + directory + images


def ico_dib(width, height, bits, alpha=False):
    n = 1 << bits if bits <= 8 else 0
    header = info_header(width, 2 * height, bits, 0, 0)
    rows = pixels(width, height, bits)
    if alpha:
        rows = bytes(b if i % 4 != 3 else 0x80 for i, b in enumerate(rows))
    mask = bytes((0x55 if y % 2 else 0xAA) for y in range(height) for _ in range(row_bytes(width, 1)))
    return header + palette(n) + rows + mask


def png(width, height, colour=2, depth=8, plte=None, interlace=0):
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    raw = b""
    for y in range(height):
        raw += b"\0" + bytes(((x * 29 + y * 71 + c * 5) % (256 if colour != 3 else len(plte) // 3)) & 0xFF
                             for x in range(width) for c in range(channels))

    def chunk(kind, body):
        return u32be(len(body)) + kind + body + u32be(zlib.crc32(kind + body))

    ihdr = u32be(width) + u32be(height) + bytes([depth, colour, 0, 0, interlace])
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr)
    if plte:
        data += chunk(b"PLTE", plte)
    return data + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


def u32be(v):
    return struct.pack(">I", v)


def ico_seeds():
    yield "ico4.ico", ico([(8, 8, 4, ico_dib(8, 8, 4))])
    yield "ico32-alpha.ico", ico([(4, 4, 32, ico_dib(4, 4, 32, alpha=True))])
    yield "ico-two.ico", ico([(4, 4, 8, ico_dib(4, 4, 8)), (8, 8, 24, ico_dib(8, 8, 24))])
    yield "ico-png.ico", ico([(6, 5, 32, png(6, 5, 6))])


def png_seeds():
    yield "png-rgb.png", png(5, 4, 2)
    yield "png-rgba.png", png(4, 3, 6)
    yield "png-grey.png", png(6, 2, 0)
    yield "png-palette.png", png(5, 5, 3, plte=palette(4, 3))
    yield "png-interlaced.png", png(9, 9, 2, interlace=1)


# --- WMF and EMF -----------------------------------------------------------------------------

def wmf_record(fn, words=(), raw=b""):
    body = b"".join(u16(w) for w in words) + raw
    if len(body) % 2:
        body += b"\0"
    return u32(3 + len(body) // 2) + u16(fn) + body


def wmf(records, box=(0, 0, 1000, 800), inch=1000, objects=4):
    l, t, r, b = box
    placeable = u32(0x9AC6CDD7) + u16(0) + u16(l) + u16(t) + u16(r) + u16(b) + u16(inch) + u32(0)
    checksum = 0
    for k in range(0, 20, 2):
        checksum ^= struct.unpack("<H", placeable[k:k + 2])[0]
    placeable += u16(checksum)
    body = b"".join(records) + wmf_record(0)
    header = u16(1) + u16(9) + u16(0x300) + u32((18 + len(body)) // 2) + u16(objects) + u32(16) + u16(0)
    return placeable + header + body


def small_dib():
    return info_header(2, 2, 24) + pixels(2, 2, 24)


def font_wmf(name=b"Arial\0"):
    return wmf_record(0x02FB, (-20, 0, 0, 0, 700, 0x0101, 0, 0, 0), name)


def wmf_seeds():
    common = [
        wmf_record(0x020B, (0, 0)), wmf_record(0x020C, (800, 1000)),
        wmf_record(0x02FA, (0, 3, 0, 0x00FF, 0)), wmf_record(0x012D, (0,)),
        wmf_record(0x02FC, (0, 0xFF00, 0, 0)), wmf_record(0x012D, (1,)),
    ]
    yield "wmf-shapes.wmf", wmf(common + [
        wmf_record(0x041B, (400, 500, 100, 100)), wmf_record(0x0418, (700, 900, 450, 550)),
        wmf_record(0x0214, (10, 10)), wmf_record(0x0213, (790, 990)),
        wmf_record(0x0324, (3, 10, 10, 500, 20, 200, 700)),
        wmf_record(0x0325, (3, 900, 10, 950, 400, 600, 300)),
        wmf_record(0x0538, (2, 3, 3, 0, 0, 50, 0, 0, 50, 100, 100, 150, 100, 100, 150)),
        wmf_record(0x061C, (20, 20, 300, 300, 10, 10)),
        wmf_record(0x001E), wmf_record(0x0127, (0xFFFF,)), wmf_record(0x01F0, (0,)),
    ])
    yield "wmf-text.wmf", wmf(common + [
        font_wmf(), wmf_record(0x012D, (2,)), wmf_record(0x0209, (0x0000FF, 0)),
        wmf_record(0x0102, (1,)), wmf_record(0x012E, (24,)),
        wmf_record(0x0521, (5,), b"Texto" + b"\0" + u16(200) + u16(100)),
        wmf_record(0x0A32, (300, 50, 4, 0), b"Ol\xe1!"),
    ])
    dib = small_dib()
    yield "wmf-dib.wmf", wmf(common + [
        wmf_record(0x0F43, (0x0020, 0x00CC, 0, 0, 2, 2, 0, 0, 300, 300, 10, 10), dib),
        wmf_record(0x0B41, (0x0020, 0x00CC, 2, 2, 0, 0, 200, 200, 400, 400), dib),
        wmf_record(0x0940, (0x0020, 0x00CC, 0, 0, 2, 2, 100, 100, 600, 600), dib),
    ])


def emf_record(kind, payload):
    if len(payload) % 4:
        payload += b"\0" * (4 - len(payload) % 4)
    return u32(kind) + u32(8 + len(payload)) + payload


def emf(records, frame=(0, 0, 2540, 2000)):
    body = b"".join(records) + emf_record(14, u32(0) + u32(0) + u32(20))
    header = (u32(1) + u32(88) + i32(0) + i32(0) + i32(99) + i32(79) +
              i32(frame[0]) + i32(frame[1]) + i32(frame[2]) + i32(frame[3]) +
              u32(0x464D4520) + u32(0x10000) + u32(88 + len(body)) + u32(len(records) + 2) +
              u16(4) + u16(0) + u32(0) + u32(0) + u32(0) + i32(1024) + i32(768) + i32(320) + i32(240))
    return header + body


def ints(*values):
    return b"".join(i32(v) for v in values)


def emf_seeds():
    common = [
        emf_record(9, ints(100, 100)), emf_record(11, ints(96, 76)),
        emf_record(10, ints(0, 0)), emf_record(12, ints(0, 0)),
        emf_record(38, ints(1, 0, 3, 0, 0x0000FF)), emf_record(37, u32(1)),
        emf_record(39, ints(2, 0, 0x00FF00, 0)), emf_record(37, u32(2)),
    ]
    yield "emf-shapes.emf", emf(common + [
        emf_record(43, ints(10, 10, 50, 40)), emf_record(42, ints(40, 30, 90, 90)),
        emf_record(27, ints(5, 5)), emf_record(54, ints(95, 95)),
        emf_record(3, ints(0, 0, 100, 100, 3, 10, 10, 90, 10, 50, 90)),
        emf_record(86, ints(0, 0, 100, 100, 3) + b"".join(u16(v) for v in (5, 5, 60, 5, 30, 60))),
        emf_record(87, ints(0, 0, 100, 100, 2) + b"".join(u16(v) for v in (0, 99, 99, 0))),
        emf_record(33, b""), emf_record(34, i32(-1)), emf_record(37, u32(0x80000005)),
        emf_record(40, u32(1)), emf_record(18, u32(1)), emf_record(22, u32(6)),
        emf_record(24, u32(0xFF)), emf_record(25, u32(0xFFFF)),
    ])
    face = "Arial".encode("utf-16-le").ljust(64, b"\0")
    logfont = ints(-16, 0, 0, 0, 700) + bytes([1, 0, 0, 0, 0, 0, 0, 0]) + face
    text = "Olá".encode("utf-16-le")
    emrtext = ints(20, 30, len(text) // 2, 8 + 28 + 40, 0, 0, 0, 0, 0, 0)
    yield "emf-text.emf", emf(common + [
        emf_record(82, u32(3) + logfont), emf_record(37, u32(3)),
        emf_record(84, ints(0, 0, 100, 100, 1) + struct.pack("<ff", 1.0, 1.0) + emrtext + text),
    ])
    dib_header = info_header(2, 2, 24)
    rows = pixels(2, 2, 24)
    stretch = ints(0, 0, 100, 100, 10, 10, 0, 0, 2, 2, 80 + 8, len(dib_header), 80 + 8 + len(dib_header),
                   len(rows), 0, 0x00CC0020, 60, 60)
    yield "emf-dib.emf", emf(common + [emf_record(81, stretch + dib_header + rows)])


# --- JPEG, engine, layouts -------------------------------------------------------------------

def read(path):
    with open(os.path.join(ROOT, path), "rb") as f:
        return f.read()


JPEGS = ["rows3.jpg", "grey.jpg", "cmyk.jpg", "progressive.jpg", "density72dpi.jpg"]

ENGINE_INDEX = """; Períodos e tópicos
Antiguidade
+Egito
++Pirâmides
+Mesopotâmia|x|antiga
Idade Média
+Feudalismo
+Cruzadas
++Primeira Cruzada
+++Jerusalém
"""

ENGINE_TEXT = """Antiguidade
Texto do período.
+Egito
O Egito antigo viveu do Nilo. [img:piramides.jpg|Pirâmides|Gizé] e mais.
>>> Nilo no título
+Linha com + no início
++Pirâmides
As pirâmides de Gizé. [snd:vento.wav|Vento|Som do deserto]!
+Mesopotâmia|x|antiga
Entre rios <b>Tigre</b> e Eufrates.
Idade Média
+Feudalismo
Senhores e servos; o feudo. [img:castelo.bmp|Castelo|Pedra][img:x.png|X|Y]
+Cruzadas
Expedições ao Oriente.
++Primeira Cruzada
Jerusalém, 1099.
+++Jerusalém
A cidade santa.
"""


def crlf(s):
    return s.replace("\n", "\r\n").encode("cp1252")


LAYOUT = """object Janela: TForm
  Left = 10
  Top = 20
  Caption = 'Cr'#233'ditos '#$41'ok'
  ClientWidth = 320
  ClientHeight = 240
  Color = clBtnFace
  Font.Name = 'Arial'
  Font.Style = [fsBold, fsItalic]
  Font.Height = -11
  BorderIcons = [biSystemMenu]
  object pTopo: TPanel
    Align = alTop
    Height = 40
    Caption = 'linha 1'#13#10 +
      'linha 2'
    object iLogo: TImage
      Left = 2
      Top = 2
      Width = 32
      Height = 32
      Stretch = True
      Picture = {BITMAPDATA}
    end
  end
  object sbLinha: TScrollBox
    Align = alClient
    object lTexto: TLabel
      Left = 4
      Top = 4
      Width = 100
      Height = 13
      Caption = 'Texto'
      WordWrap = True
    end
  end
  object pBase: TPanel
    Align = alBottom
    Height = 30
    object eProcura: TEdit
      Left = 4
      Top = 4
      Width = 120
      Height = 21
      Text = 'busca'
    end
  end
  object treeLinha: TTreeView
    Align = alLeft
    Width = 80
  end
end
"""


def hex_block(data):
    text = data.hex().upper()
    lines = [text[i:i + 64] for i in range(0, len(text), 64)]
    return "\n      ".join(lines)


def main():
    for name, data in bmp_seeds():
        out("picture", name, b"\0" + data)
        out("page_image", name, data)
        if any(k in name for k in ("bmp8", "bmp24", "os2")):
            out("bmp_modules", name, b"\0" + data)
            out("bmp_modules", "plain-" + name, b"\3" + data)
    for name, data in ico_seeds():
        out("picture", name, b"\1" + data)
        out("page_image", name, data)
    for name, data in png_seeds():
        out("picture", name, b"\2" + data)
        out("page_image", name, data)
    # Wider than a page: decoded at a reduced scale.
    out("page_image", "png-wider-than-a-page.png", png(4200, 2, 2))
    for name, data in wmf_seeds():
        out("picture", name, b"\3" + data)
    for name, data in emf_seeds():
        out("picture", name, b"\4" + data)
    for k, name in enumerate(JPEGS):
        data = read("tests/controls/jpeg/data/" + name)
        out("page_image", name, data)
        # Settings: true colour; then 256 colours dithered, two passes; then grey, one pass.
        for tag, settings in (("true", 2), ("q256", 1 + 3 * k % 9 + 9), ("grey", 0x60)):
            out("jpeg", f"{tag}-{name}", bytes([settings]) + data)
    out("engine", "sample.txt", crlf(ENGINE_INDEX) + b"\0" + crlf(ENGINE_TEXT))
    out("engine", "word.txt", crlf(ENGINE_INDEX) + b"\0" + crlf(ENGINE_TEXT) + b"\0Nilo")
    out("engine", "lf-only.txt", ENGINE_INDEX.encode("cp1252") + b"\0" + ENGINE_TEXT.encode("cp1252"))
    out("engine", "plus-word.txt", crlf(ENGINE_INDEX) + b"\0" + crlf(ENGINE_TEXT) + b"\0+Egito")
    layout = LAYOUT.replace("{BITMAPDATA}", "{\n      " + hex_block(bmp(2, 2, 24)) + "}")
    out("layout", "form.lfm", layout.encode("utf-8"))
    for unit in ("ormeca_status", "ormeca_imgview", "ormeca_creditos"):
        out("layout", unit + ".lfm", read("app/" + unit + ".lfm"))


if __name__ == "__main__":
    sys.exit(main())
