// Windows metafiles: placeable WMF and EMF, played record by record onto a canvas.
#include "platform/gdi/metafile.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/base/exceptions.h"
#include "platform/base/streams.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/draw.h"
#include "platform/qt/qt_gdi_bmp.h"
#include "platform/qt/qt_gdi_draw.h"
#include "platform/qt/qt_gdi_objects.h"

namespace plat::gdi {
std::string ReadRest(TStream* stream);
}

namespace {

using plat::DeviceContext;

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::uint32_t kEmfSignature = 0x464D4520;  // " EMF"

[[noreturn]] void Bad(const char* why) {
  throw EInvalidGraphic(AnsiString("Metafile is not valid: ") + why);
}

// A little-endian view of bytes it does not own, so the buffer must outlive it. A read that would
// pass the end gives 0 instead of failing.
struct Reader {
  const unsigned char* p;
  std::size_t n;
  std::uint32_t U32(std::size_t at) const {
    if (at + 4 > n) return 0;
    return p[at] | (p[at + 1] << 8) | (p[at + 2] << 16) |
           (static_cast<std::uint32_t>(p[at + 3]) << 24);
  }
  std::int32_t I32(std::size_t at) const { return static_cast<std::int32_t>(U32(at)); }
  std::uint16_t U16(std::size_t at) const {
    if (at + 2 > n) return 0;
    return static_cast<std::uint16_t>(p[at] | (p[at + 1] << 8));
  }
  std::int16_t I16(std::size_t at) const { return static_cast<std::int16_t>(U16(at)); }
  unsigned char U8(std::size_t at) const { return at < n ? p[at] : 0; }
};

// Mapped coordinates are kept far beyond any canvas, yet far inside int, so that the drawing
// code may still add sizes and offsets to them.
constexpr double kCoordinateLimit = 1 << 24;

LONG ToCoordinate(double v) {
  if (!(v > -kCoordinateLimit)) return static_cast<LONG>(-kCoordinateLimit);  // also NaN
  if (v > kCoordinateLimit) return static_cast<LONG>(kCoordinateLimit);
  return static_cast<LONG>(v);
}

// A size in pixels from a scale: at least 1, at most the coordinate limit.
int ToSize(double v) {
  if (!(v >= 1)) return 1;
  return v > kCoordinateLimit ? static_cast<int>(kCoordinateLimit) : static_cast<int>(v);
}

// The largest picture side, in screen pixels, that a metafile may claim: far beyond any screen
// or page, and small enough that a bitmap of it can be made.
constexpr long long kMaxSide = 32767;

// The drawing state of a playback; objects live in a table by index.
struct Tool {
  // kNone marks a free table slot. kOther keeps a slot taken by an object that is never drawn
  // with, and Select ignores both.
  enum Kind { kNone, kPen, kBrush, kFont, kOther } kind = kNone;
  COLORREF color = 0;
  int width = 1;
  bool clear = false;
  plat::FontSpec font;
};

struct State {
  // The window extents divide in Map, Sx and Sy, so they start at 1 and the record handlers store
  // 1 for a 0.
  double wox = 0, woy = 0, wex = 1, wey = 1;  // window origin and extent
  double vox = 0, voy = 0, vex = 1, vey = 1;  // viewport origin and extent
  bool window_set = false;                    // a window extent maps the window onto the viewport
  bool wmf = false;
  COLORREF text = 0, back = 0xFFFFFF;
  int bk_mode = OPAQUE;
  unsigned align = 0;
  TPoint pos;
  COLORREF pen = 0;
  int pen_width = 1;
  bool pen_clear = false;
  COLORREF brush = 0xFFFFFF;
  bool brush_clear = false;
  plat::FontSpec font;
};

// Holds the state of one playback. The frame (fx, fy, fw, fh) is the part of the picture that
// fills dest; fw and fh divide, so the caller must pass them non-zero. The record loops change s
// and the object table, and the drawing methods carry s over to the device context.
class Player {
 public:
  Player(HDC dc, const TRect& dest, double fx, double fy, double fw, double fh)
      : dc_(dc), dest_(dest), fx_(fx), fy_(fy), fw_(fw), fh_(fh) {}

  State s;
  std::vector<Tool> objects;
  std::vector<State> saved;

  // Logical to destination pixels.
  double Sx() const { return dest_.Width() / fw_ * (s.window_set ? s.vex / s.wex : 1.0); }
  double Sy() const { return dest_.Height() / fh_ * (s.window_set ? s.vey / s.wey : 1.0); }
  // Goes from window to viewport, then from frame to destination. With a window 100 wide, a
  // viewport and frame 200 wide and a destination 400 wide, all from 0, x 50 becomes 100, then
  // 200. The added 0.5 makes the cut to LONG round positive values to the nearest. A WMF without a
  // window extent leaves out vox and voy, because Draw keeps the bounding box there.
  TPoint Map(double x, double y) const {
    double dx =
        s.window_set ? (x - s.wox) * s.vex / s.wex + s.vox : x - s.wox + (s.wmf ? 0 : s.vox);
    double dy =
        s.window_set ? (y - s.woy) * s.vey / s.wey + s.voy : y - s.woy + (s.wmf ? 0 : s.voy);
    return TPoint{ToCoordinate(dest_.Left + (dx - fx_) * dest_.Width() / fw_ + 0.5),
                  ToCoordinate(dest_.Top + (dy - fy_) * dest_.Height() / fh_ + 0.5)};
  }

  // Each drawing method calls this before it draws, so a record that selects a tool or restores a
  // state only has to change s.
  void Apply() {
    dc_->pen_color = s.pen;
    dc_->pen_style = s.pen_clear ? psClear : psSolid;
    dc_->pen_width = ToSize(s.pen_width * std::abs(Sx()) + 0.5);
    dc_->brush_color = s.brush;
    dc_->brush_clear = s.brush_clear;
    dc_->text_color = s.text;
    dc_->bk_color = s.back;
    dc_->bk_mode = s.bk_mode;
    dc_->font = s.font;
    // A height of 0 is passed on unscaled. Otherwise the sign survives, since LOGFONT uses it to
    // tell character height from cell height: -12 at scale 2 gives -24.
    if (s.font.height != 0) {
      int h = ToSize(std::abs(s.font.height * Sy()) + 0.5);
      dc_->font.height = s.font.height < 0 ? -h : h;
    }
  }

  // Copies the tool's values into s, so deleting the table entry later does not disturb the
  // current selection.
  void Select(const Tool& t) {
    switch (t.kind) {
      case Tool::kPen:
        s.pen = t.color;
        s.pen_width = t.width;
        s.pen_clear = t.clear;
        break;
      case Tool::kBrush:
        s.brush = t.color;
        s.brush_clear = t.clear;
        break;
      case Tool::kFont:
        s.font = t.font;
        break;
      default:
        break;
    }
  }

  void Stock(unsigned index) {
    // WHITE_BRUSH 0 ... NULL_BRUSH 5, WHITE_PEN 6, BLACK_PEN 7, NULL_PEN 8, fonts 10 and up.
    static const COLORREF greys[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000};
    if (index <= 4) {
      s.brush = greys[index];
      s.brush_clear = false;
    } else if (index == 5) {
      s.brush_clear = true;
    } else if (index == 6 || index == 7) {
      s.pen = index == 6 ? 0xFFFFFF : 0;
      s.pen_clear = false;
      s.pen_width = 1;
    } else if (index == 8) {
      s.pen_clear = true;
    } else if (index >= 10) {
      s.font = plat::FontSpec{};
    }
  }

  void Store(int index, const Tool& t) {
    if (index < 0) return;
    if (index >= static_cast<int>(objects.size())) objects.resize(index + 1);
    objects[index] = t;
  }

  // WMF files name an object by the lowest slot free at its creation, so the search starts from 0
  // each time. The slot stays free until Store fills it; a second call before that returns the
  // same index.
  int FreeSlot() {
    for (std::size_t i = 0; i < objects.size(); ++i)
      if (objects[i].kind == Tool::kNone) return static_cast<int>(i);
    objects.emplace_back();
    return static_cast<int>(objects.size()) - 1;
  }

  void Rect(double l, double t, double r, double b, bool ellipse) {
    Apply();
    TPoint a = Map(l, t), c = Map(r, b);
    if (ellipse) {
      plat::gdi::DrawEllipse(dc_, TRect{a.x, a.y, c.x, c.y});
    } else {
      ::Rectangle(dc_, a.x, a.y, c.x, c.y);
    }
  }

  void Poly(const std::vector<TPoint>& logical, bool closed) {
    Apply();
    std::vector<TPoint> pts;
    for (const TPoint& p : logical) pts.push_back(Map(p.x, p.y));
    plat::gdi::DrawPolygon(dc_, pts, closed);
  }

  void LineTo(double x, double y) {
    Apply();
    plat::gdi::DrawLine(dc_, Map(s.pos.x, s.pos.y), Map(x, y));
    s.pos = TPoint{static_cast<LONG>(x), static_cast<LONG>(y)};
  }

  // Alignment is applied in pixels after mapping, because the extent is measured with the scaled
  // font that Apply has just set.
  void Text(double x, double y, const AnsiString& text) {
    Apply();
    TPoint p = Map(x, y);
    TSize size = plat::gdi::TextExtentOf(dc_, text);
    // TA_CENTER (6) contains the bit of TA_RIGHT (2), so both bits are compared together. Likewise
    // TA_BASELINE (24) contains TA_BOTTOM (8) and must be tested before it.
    unsigned horizontal = s.align & 6;
    if (horizontal == 6)
      p.x -= size.cx / 2;  // TA_CENTER
    else if (horizontal == 2)
      p.x -= size.cx;            // TA_RIGHT
    if ((s.align & 24) == 24) {  // TA_BASELINE
      QFontMetrics fm(plat::gdi::ToQFont(dc_->font));
      p.y -= fm.ascent();
    } else if (s.align & 8) {  // TA_BOTTOM
      p.y -= size.cy;
    }
    plat::gdi::TextOutAt(dc_, p.x, p.y, text, nullptr);
  }

  void Dib(double x, double y, double w, double h, int sx, int sy, int sw, int sh,
           const unsigned char* dib, std::size_t size, DWORD rop) {
    std::size_t table_end = 0, rows = 0;
    // A DIB that fails here or in ReadDib costs only this one picture; the playback goes on with
    // the next record.
    if (!plat::gdi::DibLayout(dib, size, table_end, rows)) return;
    plat::gdi::DibSource src;
    src.header = dib;
    src.header_size = size;
    std::unique_ptr<plat::BitmapObject> image;
    try {
      image.reset(plat::gdi::ReadDib(src));
    } catch (const Exception&) {
      return;
    }
    Apply();
    // Both corners are mapped and the size is their difference, so tiles that share a logical edge
    // share it in pixels too.
    TPoint a = Map(x, y), c = Map(x + w, y + h);
    // Source rows count from the bottom in a bottom-up DIB.
    // Source rectangles are the file's own numbers: ones that do not fit the picture's rows
    // and columns in int are no part of it, and nothing is drawn.
    Reader r{dib, size};
    // With 100 rows, sy 10 and sh 20, the strip starts at row 100 - 30 = 70 from the top. The sum
    // is made in long long because sy and sh can be any int.
    const long long src_y =
        r.I32(8) > 0 && r.U32(0) != 12 ? image->Height() - (static_cast<long long>(sy) + sh) : sy;
    if (std::llabs(sx) > kCoordinateLimit || std::llabs(src_y) > kCoordinateLimit ||
        std::llabs(sw) > kCoordinateLimit || std::llabs(sh) > kCoordinateLimit) {
      return;
    }
    plat::DeviceContext src_dc;
    src_dc.image = &image->image;
    plat::gdi::Blit(dc_, a.x, a.y, c.x - a.x, c.y - a.y, &src_dc, sx, static_cast<int>(src_y), sw,
                    sh, rop);
  }

 private:
  HDC dc_;
  TRect dest_;
  double fx_, fy_, fw_, fh_;
};

// Reads a LOGFONT: 32-bit fields and a UTF-16 name when wide, else 16-bit fields and a byte name.
// avail is the offset in the file where the record ends, not a byte count.
plat::FontSpec FontFrom(const Reader& file, std::size_t at, bool wide, std::size_t avail) {
  // The record's own bytes only: a short record (the last of the file, say) reads as zeros
  // past its end.
  const Reader r{file.p, std::min(avail, file.n)};
  plat::FontSpec f;
  f.height = wide ? r.I32(at) : r.I16(at);
  int weight = wide ? r.I32(at + 16) : r.I16(at + 8);
  std::size_t flags = wide ? at + 20 : at + 10;
  TFontStyles style;
  if (weight >= 600) style.Include(fsBold);
  if (r.U8(flags)) style.Include(fsItalic);
  if (r.U8(flags + 1)) style.Include(fsUnderline);
  if (r.U8(flags + 2)) style.Include(fsStrikeOut);
  f.style = style.Bits();
  std::size_t face = wide ? at + 28 : at + 18;
  AnsiString name;
  for (int i = 0; i < 32; ++i) {
    std::size_t pos = face + (wide ? 2 * i : i);
    if (pos + (wide ? 2 : 1) > avail) break;
    unsigned c = wide ? r.U16(pos) : r.U8(pos);
    if (c == 0) break;
    int b = UnicodeToAnsiByte(c);
    name.push_back(static_cast<char>(b < 0 ? '?' : b));
  }
  if (!name.empty()) f.name = name;
  return f;
}

// start is the offset of the standard header, whose length is in words: 9 words at offset 22 put
// the first record at 40. A record is a 32-bit size in words, a 16-bit function number and its
// parameters.
void PlayWmf(Player& pl, const Reader& r, std::size_t start) {
  std::size_t header_words = r.U16(start + 2);
  std::size_t pos = start + header_words * 2;
  int objects = r.U16(start + 10);
  pl.objects.assign(static_cast<std::size_t>(objects), Tool{});
  while (pos + 6 <= r.n) {
    std::size_t words = r.U32(pos);
    std::uint16_t fn = r.U16(pos + 4);
    // Three words are the record header alone; a size of 0 would never move pos on. A record that
    // runs past the data ends the playback and keeps what is already drawn.
    if (words < 3 || pos + words * 2 > r.n) break;
    std::size_t a = pos + 6;  // parameters
    std::size_t end = pos + words * 2;
    // Scalar parameters are stored in the reverse of the GDI call's order: y comes before x, and a
    // rectangle runs bottom, right, top, left.
    auto w = [&](int i) { return static_cast<double>(r.I16(a + 2 * i)); };
    switch (fn) {
      case 0x0000:  // end of file
        return;
      case 0x020B:
        pl.s.woy = w(0), pl.s.wox = w(1);
        break;
      case 0x020C:
        pl.s.wey = w(0) ? w(0) : 1, pl.s.wex = w(1) ? w(1) : 1;
        pl.s.window_set = true;
        break;
      case 0x0209:
        pl.s.text = r.U32(a) & 0xFFFFFF;
        break;
      case 0x0201:
        pl.s.back = r.U32(a) & 0xFFFFFF;
        break;
      case 0x0102:
        pl.s.bk_mode = r.U16(a) == TRANSPARENT ? TRANSPARENT : OPAQUE;
        break;
      case 0x012E:
        pl.s.align = r.U16(a);
        break;
      // Saves the mapping, colours, alignment, position and selected tools. The object table is
      // not part of the saved state.
      case 0x001E:
        pl.saved.push_back(pl.s);
        break;
      case 0x0127:
        if (!pl.saved.empty()) {
          pl.s = pl.saved.back();
          pl.saved.pop_back();
        }
        break;
      case 0x02FA: {  // CreatePenIndirect
        Tool t;
        t.kind = Tool::kPen;
        // The low four bits hold the line style, and 5 is PS_NULL. Other styles, dashes included,
        // are drawn solid.
        t.clear = (r.U16(a) & 0xF) == 5;
        // The width is a POINT whose y is not used, which is why the colour starts at offset 6.
        t.width = std::max(1, static_cast<int>(r.I16(a + 2)));
        t.color = r.U32(a + 6) & 0xFFFFFF;
        pl.Store(pl.FreeSlot(), t);
        break;
      }
      case 0x02FC: {  // CreateBrushIndirect
        Tool t;
        t.kind = Tool::kBrush;
        t.clear = r.U16(a) == 1;
        t.color = r.U32(a + 2) & 0xFFFFFF;
        pl.Store(pl.FreeSlot(), t);
        break;
      }
      case 0x02FB: {  // CreateFontIndirect
        Tool t;
        t.kind = Tool::kFont;
        t.font = FontFrom(r, a, false, end);
        pl.Store(pl.FreeSlot(), t);
        break;
      }
      case 0x00F7:
      case 0x06FF:
      case 0x01F9:
      case 0x0142: {  // palette, region, pattern brushes
        // These objects are not drawn with but must still take a slot. If a palette were skipped,
        // the next pen would get its index and later SelectObject records would pick wrong tools.
        Tool t;
        t.kind = Tool::kOther;
        pl.Store(pl.FreeSlot(), t);
        break;
      }
      case 0x012D: {  // SelectObject
        std::size_t i = r.U16(a);
        if (i < pl.objects.size()) pl.Select(pl.objects[i]);
        break;
      }
      case 0x01F0: {  // DeleteObject
        std::size_t i = r.U16(a);
        if (i < pl.objects.size()) pl.objects[i] = Tool{};
        break;
      }
      case 0x0214:
        pl.s.pos = TPoint{static_cast<LONG>(w(1)), static_cast<LONG>(w(0))};
        break;
      case 0x0213:
        pl.LineTo(w(1), w(0));
        break;
      case 0x041B:
        pl.Rect(w(3), w(2), w(1), w(0), false);
        break;
      case 0x061C:
        // The first two parameters are the corner sizes; they are passed over and a plain
        // rectangle is drawn.
        pl.Rect(w(5), w(4), w(3), w(2), false);
        break;
      case 0x0418:
        pl.Rect(w(3), w(2), w(1), w(0), true);
        break;
      case 0x0324:
      case 0x0325: {
        int count = r.I16(a);
        std::vector<TPoint> pts;
        // The count is the file's own, so the loop also stops at the record's end; a negative
        // count gives no points.
        for (int i = 0; i < count && a + 2 + 4 * i + 4 <= end; ++i) {
          pts.push_back(TPoint{r.I16(a + 2 + 4 * i), r.I16(a + 4 + 4 * i)});
        }
        pl.Poly(pts, fn == 0x0324);
        break;
      }
      case 0x0538: {  // PolyPolygon
        int polys = r.I16(a);
        // The point counts come first, then the points of all polygons in one run. With 2 polygons
        // the points start at a + 6, and at carries on from one polygon to the next.
        std::size_t at = a + 2 + 2 * static_cast<std::size_t>(std::max(0, polys));
        for (int k = 0; k < polys; ++k) {
          int count = r.I16(a + 2 + 2 * k);
          std::vector<TPoint> pts;
          for (int i = 0; i < count && at + 4 <= end; ++i, at += 4)
            pts.push_back(TPoint{r.I16(at), r.I16(at + 2)});
          pl.Poly(pts, true);
        }
        break;
      }
      case 0x0521: {  // TextOut
        int count = std::max(0, static_cast<int>(r.I16(a)));
        std::size_t str = a + 2;
        // The string is padded to whole words: 5 bytes take 6, and then y and x follow.
        std::size_t after = str + ((static_cast<std::size_t>(count) + 1) & ~std::size_t{1});
        if (after + 4 > end) break;
        pl.Text(r.I16(after + 2), r.I16(after),
                AnsiString(reinterpret_cast<const char*>(r.p + str), count));
        break;
      }
      case 0x0A32: {  // ExtTextOut
        int count = std::max(0, static_cast<int>(r.I16(a + 4)));
        unsigned options = r.U16(a + 6);
        // The opaque (2) and clipped (4) options put a rectangle of four 16-bit values before the
        // string; it is stepped over.
        std::size_t str = a + 8 + ((options & 0x6) ? 8 : 0);
        if (str + count > end) break;
        pl.Text(r.I16(a + 2), r.I16(a),
                AnsiString(reinterpret_cast<const char*>(r.p + str), count));
        break;
      }
      case 0x0F43: {  // StretchDIBits
        if (a + 22 > end) break;
        pl.Dib(w(9), w(8), w(7), w(6), r.I16(a + 14), r.I16(a + 12), r.I16(a + 10), r.I16(a + 8),
               r.p + a + 22, end - (a + 22), r.U32(a));
        break;
      }
      case 0x0B41: {  // DIBStretchBlt
        if (a + 20 > end) break;
        // The raster operation takes the first 4 bytes. Then come the source height, width, y and
        // x, the destination in the same order, and the DIB.
        pl.Dib(w(9), w(8), w(7), w(6), r.I16(a + 10), r.I16(a + 8), r.I16(a + 6), r.I16(a + 4),
               r.p + a + 20, end - (a + 20), r.U32(a));
        break;
      }
      case 0x0940: {  // DIBBitBlt
        if (a + 16 > end) break;
        pl.Dib(w(7), w(6), w(5), w(4), r.I16(a + 6), r.I16(a + 4), r.I16(a + 10), r.I16(a + 8),
               r.p + a + 16, end - (a + 16), r.U32(a));
        break;
      }
      default:  // records we do not draw are skipped
        break;
    }
    // Moves on by the stated size, not by what was read, so skipped and longer records keep the
    // walk in step.
    pos = end;
  }
}

// The walk starts at offset 0, so the file header is itself the first record, type 1, and falls to
// the default case. Objects are stored under indices given by the file.
void PlayEmf(Player& pl, const Reader& r) {
  std::size_t pos = 0;
  pl.objects.clear();
  while (pos + 8 <= r.n) {
    std::uint32_t type = r.U32(pos), size = r.U32(pos + 4);
    // The size is in bytes, counts the 8 bytes of type and size, and must be a multiple of 4.
    if (size < 8 || size % 4 != 0 || pos + size > r.n) break;
    std::size_t a = pos + 8, end = pos + size;
    auto l = [&](int i) { return static_cast<double>(r.I32(a + 4 * i)); };
    switch (type) {
      case 14:  // end of file
        return;
      case 9:
        pl.s.wex = l(0) ? l(0) : 1, pl.s.wey = l(1) ? l(1) : 1;
        pl.s.window_set = true;
        break;
      case 10:
        pl.s.wox = l(0), pl.s.woy = l(1);
        break;
      case 11:
        pl.s.vex = l(0) ? l(0) : 1, pl.s.vey = l(1) ? l(1) : 1;
        pl.s.window_set = true;
        break;
      case 12:
        pl.s.vox = l(0), pl.s.voy = l(1);
        break;
      case 18:
        pl.s.bk_mode = r.U32(a) == TRANSPARENT ? TRANSPARENT : OPAQUE;
        break;
      case 22:
        pl.s.align = r.U32(a);
        break;
      case 24:
        pl.s.text = r.U32(a) & 0xFFFFFF;
        break;
      case 25:
        pl.s.back = r.U32(a) & 0xFFFFFF;
        break;
      case 33:
        pl.saved.push_back(pl.s);
        break;
      case 34:
        if (!pl.saved.empty()) {
          pl.s = pl.saved.back();
          pl.saved.pop_back();
        }
        break;
      case 27:
        pl.s.pos = TPoint{r.I32(a), r.I32(a + 4)};
        break;
      case 54:
        pl.LineTo(l(0), l(1));
        break;
      case 42:
        pl.Rect(l(0), l(1), l(2), l(3), true);
        break;
      case 43:
      case 44:
        pl.Rect(l(0), l(1), l(2), l(3), false);
        break;
      case 3:
      case 4:
      case 86:
      case 87: {
        // Types 86 and 87 are the 16-bit forms, with 4 bytes a point instead of 8. The 16 bytes
        // before the count are bounds.
        bool small = type >= 86;
        std::size_t count = r.U32(a + 16), at = a + 20;
        std::vector<TPoint> pts;
        for (std::size_t i = 0; i < count && at + (small ? 4 : 8) <= end;
             ++i, at += small ? 4 : 8) {
          pts.push_back(small ? TPoint{r.I16(at), r.I16(at + 2)}
                              : TPoint{r.I32(at), r.I32(at + 4)});
        }
        pl.Poly(pts, type == 3 || type == 86);
        break;
      }
      case 38:
      case 39:
      case 82:
      case 95: {  // pen, brush, font, extended pen
        Tool t;
        std::size_t index = r.U32(a);
        if (type == 38) {
          t.kind = Tool::kPen;
          t.clear = (r.U32(a + 4) & 0xF) == 5;
          t.width = std::max(1, r.I32(a + 8));
          t.color = r.U32(a + 16) & 0xFFFFFF;
        } else if (type == 95) {
          t.kind = Tool::kPen;
          // An extended pen has two bitmap offsets and sizes before its style, so its fields start
          // at 20, not 4.
          t.clear = (r.U32(a + 20) & 0xF) == 5;
          t.width = std::max(1, static_cast<int>(r.U32(a + 24)));
          t.color = r.U32(a + 32) & 0xFFFFFF;
        } else if (type == 39) {
          t.kind = Tool::kBrush;
          t.clear = r.U32(a + 4) == 1;
          t.color = r.U32(a + 8) & 0xFFFFFF;
        } else {
          t.kind = Tool::kFont;
          t.font = FontFrom(r, a + 4, true, end);
        }
        // Store grows the table up to the file's own index, so this limit keeps it to 65536
        // entries.
        if (index < 0x10000) pl.Store(static_cast<int>(index), t);
        break;
      }
      case 37: {  // SelectObject
        std::uint32_t index = r.U32(a);
        // The high bit marks a stock object, which has no table entry: 0x80000005 is the null
        // brush.
        if (index & 0x80000000u)
          pl.Stock(index & 0x7FFFFFFF);
        else if (index < pl.objects.size())
          pl.Select(pl.objects[index]);
        break;
      }
      case 40: {
        std::uint32_t index = r.U32(a);
        if (index < pl.objects.size()) pl.objects[index] = Tool{};
        break;
      }
      case 83:
      case 84: {                    // ExtTextOutA / ExtTextOutW
        std::size_t text = a + 28;  // the EMRTEXT after bounds, mode and scales
        double x = r.I32(text), y = r.I32(text + 4);
        // The count is in characters, and the offset runs from the start of the record, not from
        // its parameters.
        std::size_t count = r.U32(text + 8), offset = r.U32(text + 12);
        if (pos + offset + count * (type == 84 ? 2 : 1) > end) break;
        AnsiString s;
        for (std::size_t i = 0; i < count; ++i) {
          if (type == 84) {
            int b = UnicodeToAnsiByte(r.U16(pos + offset + 2 * i));
            s.push_back(static_cast<char>(b < 0 ? '?' : b));
          } else {
            s.push_back(static_cast<char>(r.p[pos + offset + i]));
          }
        }
        pl.Text(x, y, s);
        break;
      }
      case 81: {  // StretchDIBits
        if (a + 72 > end) break;
        std::size_t off_bmi = r.U32(a + 40), cb_bmi = r.U32(a + 44), off_bits = r.U32(a + 48),
                    cb_bits = r.U32(a + 52);
        if (off_bmi + cb_bmi > size || off_bits + cb_bits > size || off_bmi < 8) break;
        // The DIB is handed over as one block: header and table, then the rows.
        std::string dib(reinterpret_cast<const char*>(r.p + pos + off_bmi), cb_bmi);
        dib.append(reinterpret_cast<const char*>(r.p + pos + off_bits), cb_bits);
        pl.Dib(l(4), l(5), l(14), l(15), r.I32(a + 24), r.I32(a + 28), r.I32(a + 32), r.I32(a + 36),
               reinterpret_cast<const unsigned char*>(dib.data()), dib.size(), r.U32(a + 60));
        break;
      }
      default:
        break;
    }
    pos = end;
  }
}

}  // namespace

// Nil empties the picture, where TPersistent::Assign would raise. Another metafile's bytes are
// copied, so the two are independent afterwards; other classes go to the base class.
void TMetafile::Assign(TPersistent* Source) {
  if (Source == this) return;
  if (Source == nullptr) {
    data_.clear();
    width_ = height_ = 0;
    Changed();
    return;
  }
  if (auto* m = dynamic_cast<TMetafile*>(Source)) {
    data_ = m->data_;
    enhanced_ = m->enhanced_;
    width_ = m->width_;
    height_ = m->height_;
    Changed();
    return;
  }
  TGraphic::Assign(Source);
}

// Only the reported size changes. SaveToStream still writes the bytes as loaded, and Draw scales
// to its Rect.
void TMetafile::SetWidth(int value) {
  if (value == width_) return;
  width_ = value;
  Changed();
}

void TMetafile::SetHeight(int value) {
  if (value == height_) return;
  height_ = value;
  Changed();
}

int TMetafile::MMWidth() const {
  // An inch is 96 pixels or 2540 hundredths of a millimetre, so 192 pixels give 5080. MulDiv
  // rounds the result.
  return MulDiv(width_, 2540, 96);
}
int TMetafile::MMHeight() const {
  return MulDiv(height_, 2540, 96);
}

// Works on locals and sets the members only after the checks have passed, so a rejected file
// leaves the present picture as it was.
void TMetafile::LoadFromStream(TStream* Stream) {
  if (Stream == nullptr) return;
  std::string bytes = plat::gdi::ReadRest(Stream);
  Reader r{reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()};
  int width = 0, height = 0;
  bool enhanced = false;
  if (r.n >= 22 && r.U32(0) == kPlaceableKey) {
    int inch = r.U16(14);
    const long long w = r.I16(10) - r.I16(6), h = r.I16(12) - r.I16(8);
    if (inch == 0 || w == 0 || h == 0) Bad("the picture has no size");
    // An 18-byte standard header must follow the 22-byte placeable one, with type 1 or 2 and a
    // length of 9 words. PlayWmf starts from it.
    if (r.n < 22 + 18 || (r.U16(22) != 1 && r.U16(22) != 2) || r.U16(24) != 9) {
      Bad("the metafile header is missing");
    }
    // The box may run backwards, hence the absolute values. 2880 units at 1440 per inch are 2
    // inches, or 192 pixels.
    const long long pw = std::llabs(w) * 96 / inch, ph = std::llabs(h) * 96 / inch;
    if (pw > kMaxSide || ph > kMaxSide) Bad("the picture is too large");
    width = static_cast<int>(pw);
    height = static_cast<int>(ph);
  } else if (r.n >= 88 && r.U32(0) == 1 && r.U32(40) == kEmfSignature) {
    enhanced = true;
    // The frame, in hundredths of a millimetre.
    const long long mw = static_cast<long long>(r.I32(32)) - r.I32(24),
                    mh = static_cast<long long>(r.I32(36)) - r.I32(28);
    if (mw <= 0 || mh <= 0) Bad("the picture has no size");
    const long long pw = mw * 96 / 2540, ph = mh * 96 / 2540;
    if (pw > kMaxSide || ph > kMaxSide) Bad("the picture is too large");
    width = static_cast<int>(pw);
    height = static_cast<int>(ph);
  } else {
    Bad("neither a placeable nor an enhanced metafile");
  }
  data_ = std::move(bytes);
  enhanced_ = enhanced;
  // A tiny picture can come out as 0 pixels, as a frame 20 units wide does (20 * 96 / 2540), and
  // still gets a side of 1.
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  Changed();
}

void TMetafile::SaveToStream(TStream* Stream) {
  if (Stream == nullptr || data_.empty()) return;
  Stream->WriteBuffer(data_.data(), static_cast<std::int64_t>(data_.size()));
}

void TMetafile::Draw(TCanvas* ACanvas, const TRect& Rect) {
  if (ACanvas == nullptr || data_.empty()) return;
  HDC dc = ACanvas->Handle();
  DeviceContext saved = *dc;  // the canvas's tools come back after the playback
  // The bitmap pointer is left out of the saved copy. restore keeps the one that dc holds by then,
  // so a bitmap attached during the playback is not lost.
  saved.stock_bitmap = nullptr;
  auto restore = [&] {
    plat::BitmapObject* stock = dc->stock_bitmap;
    *dc = saved;
    dc->stock_bitmap = stock;
  };
  Reader r{reinterpret_cast<const unsigned char*>(data_.data()), data_.size()};
  try {
    if (enhanced_) {
      // Logical units are pixels of the reference device; the frame says where the picture is.
      double dev_w = r.I32(72), dev_h = r.I32(76), mm_w = r.I32(80), mm_h = r.I32(84);
      // Pixels per hundredth of a millimetre on the reference device: 1920 pixels over 508 mm give
      // about 0.0378, so a frame 2540 wide spans 96. Without usable sizes the rate is 96 per inch.
      double px_per_unit_x = (mm_w > 0 && dev_w > 0) ? dev_w / (mm_w * 100.0) : 96.0 / 2540.0;
      double px_per_unit_y = (mm_h > 0 && dev_h > 0) ? dev_h / (mm_h * 100.0) : 96.0 / 2540.0;
      double fx = r.I32(24) * px_per_unit_x, fy = r.I32(28) * px_per_unit_y;
      double fw = (static_cast<double>(r.I32(32)) - r.I32(24)) * px_per_unit_x,
             fh = (static_cast<double>(r.I32(36)) - r.I32(28)) * px_per_unit_y;
      Player pl(dc, Rect, fx, fy, fw > 0 ? fw : 1, fh > 0 ? fh : 1);
      PlayEmf(pl, r);
    } else {
      double l = r.I16(6), t = r.I16(8), w = r.I16(10) - l, h = r.I16(12) - t;
      Player pl(dc, Rect, l, t, w != 0 ? w : 1, h != 0 ? h : 1);
      // A window extent maps the window onto the bounding box.
      pl.s.wmf = true;
      // The viewport equals the frame, so the two cancel out in Map and the window fills Rect:
      // with origin 0 and extent 500, x 250 lands in the middle.
      pl.s.vox = l, pl.s.voy = t, pl.s.vex = w, pl.s.vey = h;
      PlayWmf(pl, r, 22);
    }
  } catch (...) {
    // Runs for any exception, so the caller's canvas is not left with the metafile's tools.
    restore();
    throw;
  }
  restore();
}
