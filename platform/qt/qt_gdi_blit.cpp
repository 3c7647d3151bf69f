// Block transfers with ternary raster operations, and drawing images onto contexts.
#include <QPainter>
#include <algorithm>
#include <vector>

#include "platform/gdi/canvas.h"
#include "platform/gdi/draw.h"
#include "platform/qt/qt_gdi_draw.h"
#include "platform/qt/qt_gdi_objects.h"

namespace plat::gdi {

namespace {

// Carries out bitmap transfers pixel by pixel on 32-bit images and hands printer output to a
// QPainter. The Win32-style entry points at the end all lead to Blit, which turns negative sizes
// into flips, asks MapSpan for a source index per destination column and row, and merges pattern,
// source and destination through Rop3. DrawImage uses the same mapping but blends by alpha instead
// of applying a raster operation. Both clip to the context's device bounds before touching a row,
// because scan lines are written through raw pointers.
constexpr QRgb kRgbMask = 0xFFFFFF;

// The result of a ternary raster operation on 24-bit words: bit i of the code is the result
// for pattern bit (i >> 2), source bit (i >> 1) and destination bit (i) & 1.
inline QRgb Rop3(unsigned code, QRgb p, QRgb s, QRgb d) {
  // The listed codes are shortcuts for the general loop below and give the same low 24 bits. For
  // 0xE2, set source bits select the pattern and clear ones keep the destination. Inverted results
  // have their top byte set, so callers mask the result with kRgbMask.
  switch (code) {
    case 0xCC:
      return s;
    case 0xE2:
      return d ^ (s & (p ^ d));
    case 0xF0:
      return p;
    case 0x00:
      return 0;
    case 0xFF:
      return kRgbMask;
    case 0x88:
      return s & d;
    case 0xEE:
      return s | d;
    case 0x66:
      return s ^ d;
    case 0x5A:
      return p ^ d;
    case 0x55:
      return ~d;
    case 0x33:
      return ~s;
    default:
      break;
  }
  QRgb r = 0;
  for (unsigned i = 0; i < 8; ++i) {
    if ((code >> i) & 1) r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  }
  return r;
}

// A table too short for the index falls back to opaque black for entry 0 and opaque white for the
// rest, so a monochrome bitmap without colours still has two distinct values.
QRgb TableColor(const BitmapObject& b, int index) {
  if (static_cast<int>(b.colors.size()) <= index) return index ? 0xFFFFFFFFu : 0xFF000000u;
  const RGBQUAD& q = b.colors[index];
  return 0xFF000000u | (q.rgbRed << 16) | (q.rgbGreen << 8) | q.rgbBlue;
}

struct Mapping {
  int dest_start;  // device
  int count;
  std::vector<int> source;  // source device coordinate per destination pixel, -1 outside
};

// Nearest-pixel mapping of a destination span onto a source span, sampling pixel centres.
Mapping MapSpan(int dest, int dest_len, int src, int src_len, bool flip, int bound_lo, int bound_hi,
                int src_limit) {
  // Clipping shortens the span, but k still counts from the unclipped start, so the scale does not
  // shift. Shrinking 4 source pixels to 2 gives (1*4)/4 = 1 and (3*4)/4 = 3; equal lengths give s
  // = src + k. A dest_len of zero or less leaves count at 0, so the division is not reached.
  Mapping m;
  int lo = std::max(dest, bound_lo), hi = std::min(dest + dest_len, bound_hi);
  m.dest_start = lo;
  m.count = std::max(0, hi - lo);
  m.source.resize(m.count);
  for (int i = 0; i < m.count; ++i) {
    long long k = lo + i - dest;
    if (flip) k = dest_len - 1 - k;
    long long s = src + ((2 * k + 1) * src_len) / (2LL * dest_len);
    m.source[i] = (s >= 0 && s < src_limit) ? static_cast<int>(s) : -1;
  }
  return m;
}

}  // namespace

// Returns true when nothing needs drawing, such as a zero size or a fully clipped target, and
// false when there is no destination, no surface to draw on, or no source image for an operation
// that needs one.
bool Blit(HDC dst, int xd, int yd, int wd, int hd, HDC src, int xs, int ys, int ws, int hs,
          DWORD rop) {
  if (dst == nullptr) return false;
  // The operation code sits in bits 16 to 23, so SRCCOPY, 0x00CC0020, gives 0xCC. The source
  // matters if the result bits for source 1 differ from those for source 0: 0xCC compares 0x33
  // with 0x00, while 0xF0 compares 0x30 with 0x30 and needs no source.
  unsigned code = (rop >> 16) & 0xFF;
  bool uses_source = ((code >> 2) & 0x33) != (code & 0x33);
  if (uses_source && (src == nullptr || src->image == nullptr)) return false;
  // Each negative size moves the origin to the other edge and toggles the flip, so x 10 with width
  // -4 becomes x 6 with width 4. Negative sizes on both sides cancel out.
  bool flip_x = false, flip_y = false;
  if (wd < 0) {
    xd += wd;
    wd = -wd;
    flip_x = !flip_x;
  }
  if (hd < 0) {
    yd += hd;
    hd = -hd;
    flip_y = !flip_y;
  }
  if (ws < 0) {
    xs += ws;
    ws = -ws;
    flip_x = !flip_x;
  }
  if (hs < 0) {
    ys += hs;
    hs = -hs;
    flip_y = !flip_y;
  }
  if (wd == 0 || hd == 0 || (uses_source && (ws == 0 || hs == 0))) return true;
  if (!uses_source) {
    ws = wd;
    hs = hd;
  }

  QRect bounds = dst->DeviceBounds();
  int dx0 = xd + dst->origin.x, dy0 = yd + dst->origin.y;
  int sx0 = xs + (src ? src->origin.x : 0), sy0 = ys + (src ? src->origin.y : 0);
  int src_w = (src && src->image) ? src->image->width() : 0;
  int src_h = (src && src->image) ? src->image->height() : 0;
  // Without a source, the limits are placed at the end of the span so that MapSpan does not drop
  // pixels for exceeding an image width that plays no part.
  if (!uses_source) {
    src_w = sx0 + ws;
    src_h = sy0 + hs;
  }
  // The upper bound is left plus width because QRect::right() is one less than the exclusive end
  // MapSpan expects.
  Mapping mx =
      MapSpan(dx0, wd, sx0, ws, flip_x, bounds.left(), bounds.left() + bounds.width(), src_w);
  Mapping my =
      MapSpan(dy0, hd, sy0, hs, flip_y, bounds.top(), bounds.top() + bounds.height(), src_h);
  if (mx.count == 0 || my.count == 0) return true;

  // A copy within one surface reads the source as it was before the copy.
  QImage before;
  plat::DeviceContext snapshot;
  if (uses_source && dst->image != nullptr && src->image == dst->image) {
    before = src->image->copy();
    // The copied context keeps the source's colours and bitmap table but reads pixels from before.
    // Both locals must outlive the loops below, since src now points at them.
    snapshot = *src;
    snapshot.stock_bitmap = nullptr;
    snapshot.image = &before;
    src = &snapshot;
  }
  bool dst_mono = dst->Monochrome();
  bool src_mono = uses_source && src->Monochrome();
  QRgb src_one = src_mono ? TableColor(*src->bitmap, 1) & kRgbMask : 0;
  QRgb dst_one = dst_mono ? TableColor(*dst->bitmap, 1) & kRgbMask : 0;
  QRgb dst_zero = dst_mono ? TableColor(*dst->bitmap, 0) & kRgbMask : 0;
  QRgb text = RefToPixel(dst->text_color) & kRgbMask;
  QRgb back = RefToPixel(dst->bk_color) & kRgbMask;
  QRgb src_back = src ? RefToPixel(src->bk_color) & kRgbMask : 0;
  QRgb pattern = dst->brush_clear ? 0 : RefToPixel(dst->brush_color) & kRgbMask;
  // On a monochrome destination, pattern, source and destination are all widened to all ones or
  // all zeros, so Rop3 works on them as on single bits.
  if (dst_mono) pattern = (TargetPixel(dst, pattern) & kRgbMask) == dst_one ? kRgbMask : 0;

  // The source pixel in the destination's terms.
  auto source_word = [&](QRgb p) -> QRgb {
    p &= kRgbMask;
    // A monochrome source takes the destination's background colour for ones and text colour for
    // zeros. In the other direction, only pixels equal to the source's background colour become
    // ones.
    if (src_mono && !dst_mono) return p == src_one ? back : text;
    if (!src_mono && dst_mono) return p == src_back ? kRgbMask : 0;
    if (src_mono && dst_mono) return p == src_one ? kRgbMask : 0;
    return p;
  };

  if (dst->image != nullptr) {
    for (int j = 0; j < my.count; ++j) {
      int sy = my.source[j];
      if (sy < 0) continue;
      auto* drow = reinterpret_cast<QRgb*>(dst->image->scanLine(my.dest_start + j)) + mx.dest_start;
      const QRgb* srow =
          uses_source ? reinterpret_cast<const QRgb*>(src->image->constScanLine(sy)) : nullptr;
      for (int i = 0; i < mx.count; ++i) {
        int sx = mx.source[i];
        // Pixels with no source counterpart keep their old destination value.
        if (sx < 0) continue;
        QRgb s = srow ? source_word(srow[sx]) : 0;
        QRgb d = drow[i] & kRgbMask;
        if (dst_mono) d = d == dst_one ? kRgbMask : 0;
        QRgb r = Rop3(code, pattern, s, d) & kRgbMask;
        if (dst_mono)
          r = (r == kRgbMask) ? dst_one : (r == 0 ? dst_zero : (TargetPixel(dst, r) & kRgbMask));
        drow[i] = 0xFF000000u | r;
      }
    }
    return true;
  }
  if (dst->painter != nullptr && code == 0xCC) {
    // A plain copy onto a printer page: the device scales the source pixels itself, smoothly.
    QRect from(std::min(sx0, sx0 + ws), std::min(sy0, sy0 + hs), ws, hs);
    from = from.intersected(QRect(0, 0, src_w, src_h));
    if (from.isEmpty()) return true;
    QImage piece(from.width(), from.height(), QImage::Format_RGB32);
    for (int j = 0; j < from.height(); ++j) {
      const auto* srow =
          reinterpret_cast<const QRgb*>(src->image->constScanLine(from.top() + j)) + from.left();
      auto* prow = reinterpret_cast<QRgb*>(piece.scanLine(j));
      for (int i = 0; i < from.width(); ++i) prow[i] = 0xFF000000u | source_word(srow[i]);
    }
    if (flip_x || flip_y) piece = piece.mirrored(flip_x, flip_y);
    // The part of the destination that the clipped source covers.
    double kx = static_cast<double>(wd) / ws, ky = static_cast<double>(hd) / hs;
    QRectF target(dx0 + (from.left() - sx0) * kx, dy0 + (from.top() - sy0) * ky, from.width() * kx,
                  from.height() * ky);
    // Saving and restoring keeps the clip and the smoothing hint from affecting later drawing;
    // IntersectClip also respects a clip already set on the painter.
    dst->painter->save();
    dst->painter->setClipRect(bounds, Qt::IntersectClip);
    dst->painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    dst->painter->drawImage(target, piece);
    dst->painter->restore();
    return true;
  }
  if (dst->painter != nullptr) {
    // A printer page cannot be read back: the destination counts as white.
    QImage out(mx.count, my.count, QImage::Format_RGB32);
    out.fill(0xFFFFFFFFu);
    for (int j = 0; j < my.count; ++j) {
      int sy = my.source[j];
      auto* orow = reinterpret_cast<QRgb*>(out.scanLine(j));
      const QRgb* srow = (uses_source && sy >= 0)
                             ? reinterpret_cast<const QRgb*>(src->image->constScanLine(sy))
                             : nullptr;
      for (int i = 0; i < mx.count; ++i) {
        int sx = mx.source[i];
        QRgb s = (srow && sx >= 0) ? source_word(srow[sx]) : 0;
        // With white as the destination, 0x88 yields the source itself and 0x55 yields black.
        orow[i] = 0xFF000000u | (Rop3(code, pattern, s, kRgbMask) & kRgbMask);
      }
    }
    dst->painter->save();
    dst->painter->setClipRect(bounds, Qt::IntersectClip);
    dst->painter->drawImage(QRect(mx.dest_start, my.dest_start, mx.count, my.count), out);
    dst->painter->restore();
    return true;
  }
  return false;
}

// Draws the source part of the image into dest, respecting its alpha. A context without an image
// goes through Paint; otherwise the pixels are blended straight into the rows.
void DrawImage(HDC dc, const TRect& dest, const QImage& image, const QRect& source) {
  if (dc == nullptr || image.isNull() || dest.Width() == 0 || dest.Height() == 0) return;
  QRect d = ToDevice(dc, dest);
  if (dc->image == nullptr) {
    Paint(dc, d, [&](QPainter& p) {
      p.drawImage(QRect(dest.Left, dest.Top, dest.Width(), dest.Height()), image, source);
    });
    return;
  }
  // ARGB32 holds colours not multiplied by alpha, which the blend below relies on.
  QImage argb = image.format() == QImage::Format_ARGB32
                    ? image
                    : image.convertToFormat(QImage::Format_ARGB32);
  QRect from = source;
  if (d.width() != source.width() || d.height() != source.height()) {
    // Stretched pictures are filtered.
    argb = argb.copy(source).scaled(d.width(), d.height(), Qt::IgnoreAspectRatio,
                                    Qt::SmoothTransformation);
    // The scaled copy already has the target size and starts at 0, so MapSpan becomes one to one
    // and only clips.
    from = QRect(0, 0, d.width(), d.height());
  }
  Mapping mx =
      MapSpan(d.left(), d.width(), from.left(), from.width(), false, dc->DeviceBounds().left(),
              dc->DeviceBounds().left() + dc->DeviceBounds().width(), argb.width());
  Mapping my =
      MapSpan(d.top(), d.height(), from.top(), from.height(), false, dc->DeviceBounds().top(),
              dc->DeviceBounds().top() + dc->DeviceBounds().height(), argb.height());
  for (int j = 0; j < my.count; ++j) {
    int sy = my.source[j];
    if (sy < 0) continue;
    auto* drow = reinterpret_cast<QRgb*>(dc->image->scanLine(my.dest_start + j)) + mx.dest_start;
    const auto* srow = reinterpret_cast<const QRgb*>(argb.constScanLine(sy));
    for (int i = 0; i < mx.count; ++i) {
      int sx = mx.source[i];
      if (sx < 0) continue;
      QRgb s = srow[sx];
      int a = qAlpha(s);
      if (a == 255) {
        drow[i] = TargetPixel(dc, s);
      } else if (a > 0) {
        QRgb o = drow[i];
        // Adding 127 rounds the division to nearest: source 200 with alpha 128 over 100 gives
        // (25600 + 12700 + 127) / 255 = 150.
        int r = (qRed(s) * a + qRed(o) * (255 - a) + 127) / 255;
        int g = (qGreen(s) * a + qGreen(o) * (255 - a) + 127) / 255;
        int b = (qBlue(s) * a + qBlue(o) * (255 - a) + 127) / 255;
        drow[i] = TargetPixel(dc, qRgb(r, g, b));
      }
    }
  }
}

}  // namespace plat::gdi

// Source and destination share w and h, so negative sizes flip twice and the copy is not mirrored.
BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int xs, int ys, DWORD rop) {
  return plat::gdi::Blit(dst, x, y, w, h, src, xs, ys, w, h, rop) ? TRUE : FALSE;
}

BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs,
                DWORD rop) {
  return plat::gdi::Blit(dst, x, y, w, h, src, xs, ys, ws, hs, rop) ? TRUE : FALSE;
}

// With no source context, an operation that depends on the source returns FALSE.
BOOL PatBlt(HDC dc, int x, int y, int w, int h, DWORD rop) {
  return plat::gdi::Blit(dc, x, y, w, h, nullptr, 0, 0, w, h, rop) ? TRUE : FALSE;
}
