// Device contexts and the shape drawing calls.
#include <QPainter>
#include <algorithm>

#include "platform/gdi/draw.h"
#include "platform/qt/qt_application.h"
#include "platform/qt/qt_gdi_canvas.h"
#include "platform/qt/qt_gdi_draw.h"
#include "platform/qt/qt_gdi_objects.h"

namespace plat {

// Drawing goes to one of two targets held by a context: the pixels of a QImage, written directly,
// or a QPainter that the caller keeps active. Plain fills turn a logical rectangle into device
// pixels with ToDevice and end in FillDevice, which cuts them to DeviceBounds. Shapes that need Qt
// go through Paint, which brackets them with BeginPaint and EndPaint. A monochrome bitmap is held
// to its two table colours by TargetPixel, during a fill or after painting. Of the objects a
// context points at, it owns only the stock bitmap, so images, painters and selected bitmaps must
// outlive their use.
DeviceContext::~DeviceContext() {
  delete stock_bitmap;
}

// With neither an image nor a painter device the rectangle stays empty, and so does the result
// when the clip misses the target. Callers read an empty result as nothing to draw.
QRect DeviceContext::DeviceBounds() const {
  QRect r;
  if (image != nullptr) {
    r = QRect(0, 0, image->width(), image->height());
  } else if (painter != nullptr && painter->device() != nullptr) {
    r = QRect(0, 0, painter->device()->width(), painter->device()->height());
  }
  if (has_clip) r = r.intersected(clip);
  return r;
}

}  // namespace plat

namespace plat::gdi {
using plat::PixelToRef;
using plat::RefToPixel;

namespace {

std::vector<RGBQUAD> DefaultColors(TPixelFormat format) {
  std::vector<RGBQUAD> table;
  auto add = [&](int r, int g, int b) {
    table.push_back(RGBQUAD{static_cast<BYTE>(b), static_cast<BYTE>(g), static_cast<BYTE>(r), 0});
  };
  const int vga[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                          {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {128, 128, 128},
                          {192, 192, 192}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                          {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
  switch (format) {
    case pf1bit:
      add(0, 0, 0);
      add(255, 255, 255);
      break;
    case pf4bit:
      for (auto& c : vga) add(c[0], c[1], c[2]);
      break;
    case pf8bit:
      for (auto& c : vga) add(c[0], c[1], c[2]);
      for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
          for (int b = 0; b < 6; ++b) add(r * 51, g * 51, b * 51);
      // The 16 fixed colours and the 216 of the 6 by 6 by 6 cube make 232 entries; the last 24 are
      // greys from 10 to 240, which brings the table to exactly 256.
      for (int i = 1; table.size() < 256; ++i) add(i * 10, i * 10, i * 10);
      break;
    // Other formats get an empty table, so code that reads entries has to check the size first, as
    // TargetPixel does.
    default:
      break;
  }
  return table;
}

// Squared distance is enough for comparing; its largest value, 3 * 255 * 255 = 195075, fits an int
// easily.
inline int Dist(QRgb a, QRgb b) {
  int dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
  return dr * dr + dg * dg + db * db;
}

}  // namespace

// A zero or negative size still gives a valid object with its format and colours, but its image
// stays null and Width() and Height() return 0. Otherwise the pixels start white. The caller owns
// the result.
BitmapObject* NewBitmapObject(int width, int height, TPixelFormat format) {
  auto* b = new BitmapObject;
  b->format = format;
  b->colors = DefaultColors(format);
  if (width > 0 && height > 0) {
    b->image = QImage(width, height, QImage::Format_RGB32);
    b->image.fill(0xFFFFFFFFu);
  }
  return b;
}

// Swapped corners are put in order, and right and bottom stay exclusive. With the origin at (100,
// 20), the rectangle {10, 5, 4, 9} becomes a device rectangle at (104, 25), 6 wide and 4 high.
QRect ToDevice(HDC dc, const TRect& r) {
  int l = std::min(r.Left, r.Right), rr = std::max(r.Left, r.Right);
  int t = std::min(r.Top, r.Bottom), b = std::max(r.Top, r.Bottom);
  return QRect(l + dc->origin.x, t + dc->origin.y, rr - l, b - t);
}

QRgb TargetPixel(HDC dc, QRgb pixel) {
  // Targets with more colours only have their alpha forced to opaque. The size check also covers a
  // monochrome bitmap whose table is too short to choose from.
  if (!dc->Monochrome() || dc->bitmap->colors.size() < 2) return pixel | 0xFF000000u;
  QRgb c0 = 0xFF000000u | (dc->bitmap->colors[0].rgbRed << 16) |
            (dc->bitmap->colors[0].rgbGreen << 8) | dc->bitmap->colors[0].rgbBlue;
  QRgb c1 = 0xFF000000u | (dc->bitmap->colors[1].rgbRed << 16) |
            (dc->bitmap->colors[1].rgbGreen << 8) | dc->bitmap->colors[1].rgbBlue;
  // A tie goes to the first colour. With a black and white table, grey 127 becomes black and grey
  // 128 becomes white.
  return Dist(pixel, c1) < Dist(pixel, c0) ? c1 : c0;
}

void FillDevice(HDC dc, const QRect& r, QRgb pixel) {
  // This intersection is what keeps the row writes below inside the image, so r itself may lie
  // partly or wholly outside it.
  QRect box = r.intersected(dc->DeviceBounds());
  if (box.isEmpty()) return;
  if (dc->image != nullptr) {
    pixel = TargetPixel(dc, pixel);
    // QRect::bottom() is the last row inside the rectangle, hence the <= here.
    for (int y = box.top(); y <= box.bottom(); ++y) {
      auto* row = reinterpret_cast<QRgb*>(dc->image->scanLine(y));
      std::fill(row + box.left(), row + box.left() + box.width(), pixel);
    }
  } else if (dc->painter != nullptr) {
    // The rectangle already includes the context's origin, so the painter is used without the
    // translation that BeginPaint adds.
    dc->painter->fillRect(box, QColor::fromRgb(pixel));
  }
}

// Returns nullptr when there is nothing to draw on, and Paint then skips both the drawing and
// EndPaint. For that reason each nullptr return has to come before the painter's state is saved.
QPainter* BeginPaint(HDC dc, QPainter& local) {
  plat::qt::EnsureApplication();
  QPainter* p = nullptr;
  QRect bounds = dc->DeviceBounds();
  if (bounds.isEmpty()) return nullptr;
  if (dc->image != nullptr) {
    if (!local.begin(dc->image)) return nullptr;
    p = &local;
  } else if (dc->painter != nullptr) {
    p = dc->painter;
    p->save();
  } else {
    return nullptr;
  }
  // The bounds are in device pixels, so the clip must be set before the translation; in the other
  // order it would be shifted by the origin.
  p->setClipRect(bounds, Qt::IntersectClip);
  p->translate(dc->origin.x, dc->origin.y);
  p->setRenderHint(QPainter::Antialiasing, false);
  p->setRenderHint(QPainter::TextAntialiasing, true);
  return p;
}

void EndPaint(HDC dc, QPainter& local, const QRect& touched) {
  if (dc->image != nullptr) {
    // The painter must let go of the image before its rows are rewritten below.
    local.end();
    if (dc->Monochrome()) {
      // Smoothed text leaves blended shades on a monochrome image, and only the touched area is
      // brought back to two colours. A caller that passes too small an area would leave those
      // shades behind.
      QRect box = touched.intersected(dc->DeviceBounds());
      for (int y = box.top(); y <= box.bottom(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(dc->image->scanLine(y));
        for (int x = box.left(); x <= box.right(); ++x) row[x] = TargetPixel(dc, row[x]);
      }
    }
  } else if (dc->painter != nullptr) {
    dc->painter->restore();
  }
}

namespace {

Qt::PenStyle QtPenStyle(TPenStyle s) {
  switch (s) {
    case psDash:
      return Qt::DashLine;
    case psDot:
      return Qt::DotLine;
    case psDashDot:
      return Qt::DashDotLine;
    case psDashDotDot:
      return Qt::DashDotDotLine;
    case psClear:
      return Qt::NoPen;
    default:
      return Qt::SolidLine;
  }
}

QPen PenOf(HDC dc) {
  if (dc->pen_style == psClear) return QPen(Qt::NoPen);
  QPen pen(QColor::fromRgb(RefToPixel(dc->pen_color)));
  // Qt takes width 0 as a cosmetic pen, one pixel wide whatever the painter's scale, so the width
  // is at least 1 here.
  pen.setWidth(std::max(1, dc->pen_width));
  pen.setStyle(QtPenStyle(dc->pen_style));
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  return pen;
}

QBrush BrushOf(HDC dc) {
  if (dc->brush_clear) return QBrush(Qt::NoBrush);
  return QBrush(QColor::fromRgb(RefToPixel(dc->brush_color)));
}

// The device rectangle around the points, widened by pad for the pen's thickness. The extra 1
// counts the last point's own pixel: (0, 0) and (10, 4) with pad 1 and no origin give x from -1 to
// 11 and y from -1 to 5.
QRect TouchedBy(HDC dc, const std::vector<TPoint>& points, int pad) {
  if (points.empty()) return QRect();
  int l = points[0].x, r = l, t = points[0].y, b = t;
  for (const TPoint& p : points) {
    l = std::min(l, p.x);
    r = std::max(r, p.x);
    t = std::min(t, p.y);
    b = std::max(b, p.y);
  }
  return QRect(l - pad + dc->origin.x, t - pad + dc->origin.y, r - l + 2 * pad + 1,
               b - t + 2 * pad + 1);
}

}  // namespace

void DrawLine(HDC dc, TPoint from, TPoint to) {
  if (dc->pen_style == psClear) return;
  int w = std::max(1, dc->pen_width);
  bool solid = dc->pen_style == psSolid || dc->pen_style == psInsideFrame;
  QRgb pixel = RefToPixel(dc->pen_color);
  if (solid && (from.y == to.y || from.x == to.x)) {
    // Straight lines exactly as the system draws them: the end point is left out.
    if (from.y == to.y) {
      // Going from x = 2 to 6 fills 2 to 5; going from 6 to 2 fills 3 to 6, so it is the end point
      // that drops out in both directions. Equal points give an empty span and draw nothing.
      int l = from.x < to.x ? from.x : to.x + 1;
      int r = from.x < to.x ? to.x : from.x + 1;
      // The thickness is centred on the line: width 3 at y = 10 covers rows 9 to 11. An even width
      // puts its extra row below.
      FillDevice(dc, ToDevice(dc, TRect{l, from.y - (w - 1) / 2, r, from.y - (w - 1) / 2 + w}),
                 pixel);
    } else {
      int t = from.y < to.y ? from.y : to.y + 1;
      int b = from.y < to.y ? to.y : from.y + 1;
      FillDevice(dc, ToDevice(dc, TRect{from.x - (w - 1) / 2, t, from.x - (w - 1) / 2 + w, b}),
                 pixel);
    }
    return;
  }
  Paint(dc, TouchedBy(dc, {from, to}, w), [&](QPainter& p) {
    p.setPen(PenOf(dc));
    p.drawLine(QPoint(from.x, from.y), QPoint(to.x, to.y));
  });
}

// Only a closed polygon is filled with the brush. Fewer than two points draw nothing.
void DrawPolygon(HDC dc, const std::vector<TPoint>& points, bool closed) {
  if (points.size() < 2) return;
  QPolygon poly;
  for (const TPoint& pt : points) poly << QPoint(pt.x, pt.y);
  Paint(dc, TouchedBy(dc, points, std::max(1, dc->pen_width)), [&](QPainter& p) {
    p.setPen(PenOf(dc));
    if (closed) {
      p.setBrush(BrushOf(dc));
      p.drawPolygon(poly);
    } else {
      p.drawPolyline(poly);
    }
  });
}

void DrawEllipse(HDC dc, const TRect& r) {
  QRect box = ToDevice(dc, r);
  Paint(dc, box.adjusted(-2, -2, 2, 2), [&](QPainter& p) {
    p.setPen(PenOf(dc));
    p.setBrush(BrushOf(dc));
    // The painter already adds the origin, so the ordered device box is moved back to logical
    // units. Qt's outline reaches one pixel past the size it is given, so a box 10 wide is passed
    // as 9 and covers 10 pixels.
    QRect lr = box.translated(-dc->origin.x, -dc->origin.y);
    p.drawEllipse(
        QRect(lr.left(), lr.top(), std::max(0, lr.width() - 1), std::max(0, lr.height() - 1)));
  });
}

}  // namespace plat::gdi

using namespace plat::gdi;
using plat::PixelToRef;
using plat::RefToPixel;

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  if (dc == nullptr) return FALSE;
  TRect r{std::min(left, right), std::min(top, bottom), std::max(left, right),
          std::max(top, bottom)};
  if (dc->pen_style == psClear) {
    // Without a pen the fill covers one pixel less to the right and below.
    if (!dc->brush_clear) {
      FillDevice(dc, ToDevice(dc, TRect{r.Left, r.Top, r.Right - 1, r.Bottom - 1}),
                 RefToPixel(dc->brush_color));
    }
    return TRUE;
  }
  int w = std::max(1, dc->pen_width);
  // A wide pen straddles the edge: with width 3, a left edge at 10 moves to 9 and its bar covers 9
  // to 11. An inside-frame pen keeps the rectangle as given, so its border grows inwards only.
  if (w > 1 && dc->pen_style != psInsideFrame) InflateRect(&r, (w - 1) / 2, (w - 1) / 2);
  if (!dc->brush_clear) {
    FillDevice(dc, ToDevice(dc, TRect{r.Left + w, r.Top + w, r.Right - w, r.Bottom - w}),
               RefToPixel(dc->brush_color));
  }
  if (dc->pen_style == psSolid || dc->pen_style == psInsideFrame) {
    QRgb pen = RefToPixel(dc->pen_color);
    // Keeps each bar within the rectangle when the pen is wider than the rectangle itself. The
    // bars overlap at the corners, which does no harm as they share one colour.
    int ww = std::min(w, r.Width()), hw = std::min(w, r.Height());
    FillDevice(dc, ToDevice(dc, TRect{r.Left, r.Top, r.Right, r.Top + hw}), pen);
    FillDevice(dc, ToDevice(dc, TRect{r.Left, r.Bottom - hw, r.Right, r.Bottom}), pen);
    FillDevice(dc, ToDevice(dc, TRect{r.Left, r.Top, r.Left + ww, r.Bottom}), pen);
    FillDevice(dc, ToDevice(dc, TRect{r.Right - ww, r.Top, r.Right, r.Bottom}), pen);
  } else {
    // Broken pen styles are traced by Qt through the centres of the border pixels, hence the - 1
    // on the exclusive edges. The first point is repeated because the outline is drawn open,
    // without a fill.
    std::vector<TPoint> pts = {{r.Left, r.Top},
                               {r.Right - 1, r.Top},
                               {r.Right - 1, r.Bottom - 1},
                               {r.Left, r.Bottom - 1},
                               {r.Left, r.Top}};
    bool clear = dc->brush_clear;
    dc->brush_clear = true;
    DrawPolygon(dc, pts, false);
    dc->brush_clear = clear;
  }
  return TRUE;
}

// A clear brush paints nothing but still counts as success.
int FillRect(HDC dc, const TRect* r, HBRUSH brush) {
  if (dc == nullptr || r == nullptr || brush == nullptr) return 0;
  if (!brush->clear) FillDevice(dc, ToDevice(dc, *r), RefToPixel(brush->color));
  return 1;
}

// The frame is one pixel thick and lies wholly inside the rectangle, whose last column is Right -
// 1 and last row Bottom - 1.
int FrameRect(HDC dc, const TRect* r, HBRUSH brush) {
  if (dc == nullptr || r == nullptr || brush == nullptr || r->IsEmpty()) return 0;
  QRgb c = RefToPixel(brush->color);
  FillDevice(dc, ToDevice(dc, TRect{r->Left, r->Top, r->Right, r->Top + 1}), c);
  FillDevice(dc, ToDevice(dc, TRect{r->Left, r->Bottom - 1, r->Right, r->Bottom}), c);
  FillDevice(dc, ToDevice(dc, TRect{r->Left, r->Top, r->Left + 1, r->Bottom}), c);
  FillDevice(dc, ToDevice(dc, TRect{r->Right - 1, r->Top, r->Right, r->Bottom}), c);
  return 1;
}

BOOL DrawEdge(HDC dc, TRect* rc, UINT edge, UINT flags) {
  if (dc == nullptr || rc == nullptr) return FALSE;
  TRect r = *rc;
  auto hline = [&](int l, int rr, int y, COLORREF c) {
    FillDevice(dc, ToDevice(dc, TRect{l, y, rr, y + 1}), RefToPixel(c));
  };
  auto vline = [&](int x, int t, int b, COLORREF c) {
    FillDevice(dc, ToDevice(dc, TRect{x, t, x + 1, b}), RefToPixel(c));
  };
  struct Level {
    bool present;
    COLORREF top_left, bottom_right;
  };
  COLORREF light = GetSysColor(COLOR_3DLIGHT), dark = GetSysColor(COLOR_3DDKSHADOW);
  COLORREF hilight = GetSysColor(COLOR_3DHILIGHT), shadow = GetSysColor(COLOR_3DSHADOW);
  if (flags & BF_MONO) light = dark = hilight = shadow = GetSysColor(COLOR_WINDOWFRAME);
  // A raised level is lit from the top left and dark at the bottom right; a sunken one reverses
  // that. If both bits of a level are set, raised wins.
  Level outer{(edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) != 0,
              (edge & BDR_RAISEDOUTER) ? light : shadow, (edge & BDR_RAISEDOUTER) ? dark : hilight};
  Level inner{(edge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) != 0,
              (edge & BDR_RAISEDINNER) ? hilight : dark, (edge & BDR_RAISEDINNER) ? shadow : light};
  int levels = 0;
  // Outer comes first because each drawn side moves r in by one pixel, which places the inner
  // level inside it. With both levels on all four sides, {0, 0, 10, 10} ends as {2, 2, 8, 8}, the
  // area that BF_MIDDLE fills and BF_ADJUST hands back. Sides not asked for do not move.
  for (const Level& level : {outer, inner}) {
    if (!level.present) continue;
    ++levels;
    // Top and left stop one pixel short; bottom and right run the full length, so the
    // bottom-right colour takes the top-right and bottom-left corners.
    if (flags & BF_TOP) hline(r.Left, r.Right - 1, r.Top, level.top_left);
    if (flags & BF_LEFT) vline(r.Left, r.Top, r.Bottom - 1, level.top_left);
    if (flags & BF_BOTTOM) hline(r.Left, r.Right, r.Bottom - 1, level.bottom_right);
    if (flags & BF_RIGHT) vline(r.Right - 1, r.Top, r.Bottom, level.bottom_right);
    if (flags & BF_LEFT) ++r.Left;
    if (flags & BF_TOP) ++r.Top;
    if (flags & BF_RIGHT) --r.Right;
    if (flags & BF_BOTTOM) --r.Bottom;
  }
  if (flags & BF_MIDDLE) FillDevice(dc, ToDevice(dc, r), RefToPixel(GetSysColor(COLOR_3DFACE)));
  (void)levels;
  if (flags & BF_ADJUST) *rc = r;
  return TRUE;
}

// Works by XOR, so on a colour image a second call with the same rectangle and colours removes the
// frame. It has to read pixels back, so a painter context gets FALSE.
BOOL DrawFocusRect(HDC dc, const TRect* rc) {
  if (dc == nullptr || rc == nullptr || dc->image == nullptr || rc->IsEmpty()) return FALSE;
  QRect bounds = dc->DeviceBounds();
  // The top byte is masked off so that the XOR leaves alpha alone. With the default white
  // background and black text, every other pixel is inverted and the rest stay as they are.
  QRgb on = RefToPixel(dc->bk_color) & 0xFFFFFF, off = RefToPixel(dc->text_color) & 0xFFFFFF;
  auto invert = [&](int x, int y) {
    int dx = x + dc->origin.x, dy = y + dc->origin.y;
    if (!bounds.contains(dx, dy)) return;
    auto* row = reinterpret_cast<QRgb*>(dc->image->scanLine(dy));
    // A checkerboard brush inverted onto the frame: the set squares by the background
    // colour, the others by the text colour.
    row[dx] = TargetPixel(dc, row[dx] ^ (((x + y) & 1) == 0 ? on : off));
  };
  const TRect& r = *rc;
  for (int x = r.Left; x < r.Right; ++x) {
    invert(x, r.Top);
    // In a rectangle one pixel high, top and bottom are the same row, and inverting it twice would
    // erase it. The side loop has the same guard for width, and leaves out the corners, already
    // done here.
    if (r.Bottom - 1 > r.Top) invert(x, r.Bottom - 1);
  }
  for (int y = r.Top + 1; y < r.Bottom - 1; ++y) {
    invert(r.Left, y);
    if (r.Right - 1 > r.Left) invert(r.Right - 1, y);
  }
  return TRUE;
}

COLORREF SetTextColor(HDC dc, COLORREF c) {
  if (dc == nullptr) return CLR_INVALID;
  COLORREF old = dc->text_color;
  // Only the 0x00BBGGRR part is kept. The old colour is returned so that the caller can put it
  // back.
  dc->text_color = c & 0xFFFFFF;
  return old;
}
COLORREF GetTextColor(HDC dc) {
  return dc ? dc->text_color : CLR_INVALID;
}
COLORREF SetBkColor(HDC dc, COLORREF c) {
  if (dc == nullptr) return CLR_INVALID;
  COLORREF old = dc->bk_color;
  dc->bk_color = c & 0xFFFFFF;
  return old;
}
COLORREF GetBkColor(HDC dc) {
  return dc ? dc->bk_color : CLR_INVALID;
}
int SetBkMode(HDC dc, int mode) {
  // An unknown mode is refused with 0 and leaves the current one in place.
  if (dc == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  int old = dc->bk_mode;
  dc->bk_mode = mode;
  return old;
}
int GetBkMode(HDC dc) {
  return dc ? dc->bk_mode : 0;
}

// Only image contexts can be read; a painter context, or a point outside the bounds, gives
// CLR_INVALID.
COLORREF GetPixel(HDC dc, int x, int y) {
  if (dc == nullptr || dc->image == nullptr) return CLR_INVALID;
  int dx = x + dc->origin.x, dy = y + dc->origin.y;
  if (!dc->DeviceBounds().contains(dx, dy)) return CLR_INVALID;
  return PixelToRef(reinterpret_cast<const QRgb*>(dc->image->constScanLine(dy))[dx]);
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF c) {
  if (dc == nullptr) return CLR_INVALID;
  FillDevice(dc, QRect(x + dc->origin.x, y + dc->origin.y, 1, 1), RefToPixel(c));
  // The result is the colour asked for, even if a monochrome target stored its nearer one. A
  // painter context draws the pixel but still reports CLR_INVALID, since GetPixel cannot read it
  // back.
  return GetPixel(dc, x, y) == CLR_INVALID ? CLR_INVALID : c;
}

int GetClipBox(HDC dc, TRect* r) {
  if (dc == nullptr || r == nullptr) return 0;
  // The box is returned in logical units: a 100 by 50 image with the origin at (10, 20) gives
  // {-10, -20, 90, 30}.
  QRect b = dc->DeviceBounds();
  *r = TRect{b.left() - dc->origin.x, b.top() - dc->origin.y, b.left() - dc->origin.x + b.width(),
             b.top() - dc->origin.y + b.height()};
  return b.isEmpty() ? 1 : 2;  // NULLREGION, SIMPLEREGION
}

// The argument is not used. The stock bitmap gives the context a valid image before anything is
// selected. SelectObject later hands it out as the old object, but the context still owns it, so
// callers must not delete it.
HDC CreateCompatibleDC(HDC) {
  auto* dc = new plat::DeviceContext;
  dc->memory = true;
  dc->stock_bitmap = NewBitmapObject(1, 1, pf1bit);
  dc->bitmap = dc->stock_bitmap;
  dc->image = &dc->stock_bitmap->image;
  return dc;
}

// Selected bitmaps and brushes are not deleted with the context.
BOOL DeleteDC(HDC dc) {
  delete dc;
  return TRUE;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  if (dc == nullptr || object == nullptr) return nullptr;
  if (auto* bitmap = dynamic_cast<plat::BitmapObject*>(object)) {
    // Image and painter contexts draw on a target their creator supplied, so a bitmap cannot
    // replace it.
    if (!dc->memory) return nullptr;
    plat::BitmapObject* old = dc->bitmap;
    dc->bitmap = bitmap;
    // The context now points into the bitmap object, so another bitmap must be selected before
    // this one is deleted.
    dc->image = &bitmap->image;
    return old;
  }
  if (auto* brush = dynamic_cast<plat::BrushObject*>(object)) {
    HBRUSH old = dc->selected_brush;
    dc->selected_brush = brush;
    // Colour and clear flag are copied, and drawing uses the copies. The first brush selected into
    // a context returns nullptr, as there was none before it.
    dc->brush_color = brush->color;
    dc->brush_clear = brush->clear;
    return old;
  }
  return nullptr;
}

BOOL DeleteObject(HGDIOBJ object) {
  if (object == nullptr) return FALSE;
  delete object;
  return TRUE;
}

HBRUSH CreateSolidBrush(COLORREF color) {
  auto* b = new plat::BrushObject;
  b->color = color & 0xFFFFFF;
  return b;
}

namespace plat::qt {

// No bitmap is attached, so this context never counts as monochrome and its colours are not
// reduced.
HDC CreateImageDC(QImage* image) {
  auto* dc = new plat::DeviceContext;
  dc->image = image;
  return dc;
}

HDC CreatePainterDC(QPainter* painter) {
  auto* dc = new plat::DeviceContext;
  dc->painter = painter;
  return dc;
}

TCanvas* CreateCanvas(HDC dc);

void SetDCOrigin(HDC dc, int x, int y) {
  if (dc) dc->origin = TPoint{x, y};
}

void SetDCClip(HDC dc, const TRect& r) {
  if (dc == nullptr) return;
  // Set even for an empty rectangle, so that it blocks all drawing rather than meaning no clip;
  // negative sizes are treated as empty.
  dc->has_clip = true;
  dc->clip = QRect(r.Left, r.Top, std::max(0, r.Width()), std::max(0, r.Height()));
}

void ClearDCClip(HDC dc) {
  if (dc) dc->has_clip = false;
}

}  // namespace plat::qt
