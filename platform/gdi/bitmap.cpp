/*
 * Implements a bitmap as one owned BitmapObject, whose rows are handled as 32-bit QRgb values
 * whatever the pixel format; the format and the colour table say which colours occur and how it is
 * saved. Loading, assigning and setting a handle end in ReplaceObject, which frees the old object
 * and points an existing canvas context at the new one. Drawing on the canvas reports back through
 * OnChange to Changed. The object, the canvas and the palette belong to the bitmap until a Release
 * method hands one over.
 */
#include "platform/gdi/bitmap.h"

#include <QPainter>
#include <algorithm>
#include <climits>
#include <cstring>
#include <unordered_map>

#include "platform/base/exceptions.h"
#include "platform/base/resources.h"
#include "platform/base/streams.h"
#include "platform/gdi/draw.h"
#include "platform/qt/qt_gdi_bmp.h"
#include "platform/qt/qt_gdi_canvas.h"
#include "platform/qt/qt_gdi_draw.h"
#include "platform/qt/qt_gdi_objects.h"

using plat::BitmapObject;
using namespace plat::gdi;

// The canvas of a bitmap makes its context over the bitmap's pixels on demand.
class TBitmapCanvas : public TCanvas {
 public:
  explicit TBitmapCanvas(TBitmap* bitmap) : bitmap_(bitmap) {}
  ~TBitmapCanvas() override { FreeContext(); }
  void FreeContext() {
    HDC dc = handle_;
    // The canvas lets go of the context before it is deleted, so it never holds a dangling handle.
    SetHandle(nullptr);
    delete dc;
  }
  // Must follow each exchange of object_, or an existing context would go on drawing into the old
  // one. Without a context there is nothing to do, since CreateHandle reads object_ when it is
  // needed.
  void Retarget() {
    if (handle_ != nullptr) {
      handle_->bitmap = bitmap_->object_;
      handle_->image = &bitmap_->object_->image;
    }
  }

 protected:
  void CreateHandle() override {
    auto* dc = new plat::DeviceContext;
    dc->bitmap = bitmap_->object_;
    dc->image = &bitmap_->object_->image;
    SetHandle(dc);
  }

 private:
  TBitmap* bitmap_;
};

namespace {

// Finds the table colour with the smallest squared RGB distance; on a tie the lower index wins.
// With black and white, grey 100 is at 30000 from black and 72075 from white, so it becomes black.
// An empty table returns the pixel unchanged.
QRgb Quantise(const std::vector<RGBQUAD>& table, QRgb p) {
  int best = 0, best_d = INT32_MAX;
  for (std::size_t i = 0; i < table.size(); ++i) {
    int dr = qRed(p) - table[i].rgbRed, dg = qGreen(p) - table[i].rgbGreen,
        db = qBlue(p) - table[i].rgbBlue;
    int d = dr * dr + dg * dg + db * db;
    if (d < best_d) {
      best_d = d;
      best = static_cast<int>(i);
    }
  }
  if (table.empty()) return p;
  return qRgb(table[best].rgbRed, table[best].rgbGreen, table[best].rgbBlue);
}

// Brings every pixel to the nearest colour of the table (a new, smaller pixel format).
void QuantiseImage(BitmapObject* b) {
  // Remembers the answer for each colour met, so the table is searched once per distinct colour
  // and not once per pixel.
  std::unordered_map<QRgb, QRgb> seen;
  for (int y = 0; y < b->Height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(b->image.scanLine(y));
    for (int x = 0; x < b->Width(); ++x) {
      auto it = seen.find(row[x]);
      if (it == seen.end()) it = seen.emplace(row[x], Quantise(b->colors, row[x])).first;
      row[x] = it->second;
    }
  }
}

}  // namespace

TBitmap::TBitmap() : object_(NewBitmapObject(0, 0, pfDevice)) {}

TBitmap::~TBitmap() {
  // The canvas goes first, because its context points into object_.
  delete canvas_;
  delete object_;
  delete palette_;
}

// Takes ownership of object and deletes the old one, so earlier handles and image pointers to that
// become invalid. The remembered empty size and the palette belonged to the old object and go with
// it.
void TBitmap::ReplaceObject(HBITMAP object) {
  if (object == object_) return;
  delete object_;
  object_ = object;
  empty_width_ = empty_height_ = 0;
  delete palette_;
  palette_ = nullptr;
  if (auto* c = static_cast<TBitmapCanvas*>(canvas_)) c->Retarget();
}

void TBitmap::Changed() {
  modified_ = true;
  TGraphic::Changed();
}

void TBitmap::Assign(TPersistent* Source) {
  if (Source == this) return;
  if (Source == nullptr) {
    ReplaceObject(NewBitmapObject(0, 0, pfDevice));
    Changed();
    return;
  }
  if (auto* b = dynamic_cast<TBitmap*>(Source)) {
    // Copying the object is cheap at first: QImage shares its pixels until one side writes to
    // them.
    auto* copy = new BitmapObject(*b->object_);
    ReplaceObject(copy);
    // Set after ReplaceObject, which resets the empty size to 0.
    empty_width_ = b->empty_width_;
    empty_height_ = b->empty_height_;
    transparent_color_ = b->transparent_color_;
    transparent_mode_ = b->transparent_mode_;
    transparent_ = b->transparent_;
    Changed();
    return;
  }
  if (auto* g = dynamic_cast<TGraphic*>(Source)) {
    // Another kind of graphic is painted onto a fresh bitmap of its size, so its own Draw does the
    // conversion.
    ReplaceObject(NewBitmapObject(g->Width(), g->Height(), pfDevice));
    if (!g->Empty()) Canvas()->Draw(0, 0, g);
    Changed();
    return;
  }
  TGraphic::Assign(Source);
}

bool TBitmap::Empty() const {
  return object_->Width() == 0 || object_->Height() == 0;
}
int TBitmap::Width() const {
  // An empty bitmap still reports the size asked for. Setting width 100 on a new bitmap gives 100
  // by 0 without pixels; setting height 50 then reads that 100 back and creates a 100 by 50 image.
  return Empty() ? empty_width_ : object_->Width();
}
int TBitmap::Height() const {
  return Empty() ? empty_height_ : object_->Height();
}
void TBitmap::SetWidth(int value) {
  SetSize(value, Height());
}
void TBitmap::SetHeight(int value) {
  SetSize(Width(), value);
}

// Keeps the overlapping top left part and fills the rest with white, or with table entry 1 for a
// monochrome bitmap. Going from 100 by 50 to 60 by 80 copies 60 pixels of 50 rows and leaves 30
// filled rows below. Negative sizes count as 0, and a zero side drops the pixels. The object
// itself stays the same, so the canvas context needs no new target.
void TBitmap::SetSize(int width, int height) {
  width = std::max(0, width);
  height = std::max(0, height);
  if (width == Width() && height == Height()) return;
  empty_width_ = width;
  empty_height_ = height;
  QImage next;
  if (width > 0 && height > 0) {
    next = QImage(width, height, object_->alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (next.isNull()) throw EOutOfMemory("Out of memory");
    QRgb fill = 0xFFFFFFFFu;
    if (object_->Monochrome() && object_->colors.size() >= 2) {
      fill =
          qRgb(object_->colors[1].rgbRed, object_->colors[1].rgbGreen, object_->colors[1].rgbBlue);
    }
    next.fill(fill);
    int w = std::min(width, object_->Width()), h = std::min(height, object_->Height());
    for (int y = 0; y < h; ++y) {
      std::copy_n(reinterpret_cast<const QRgb*>(object_->image.constScanLine(y)), w,
                  reinterpret_cast<QRgb*>(next.scanLine(y)));
    }
  }
  object_->image = next;
  Changed();
}

TPixelFormat TBitmap::PixelFormat() const {
  return object_->format;
}

void TBitmap::SetPixelFormat(TPixelFormat value) {
  if (value == object_->format) return;
  bool was_indexed =
      object_->format == pf1bit || object_->format == pf4bit || object_->format == pf8bit;
  object_->format = value;
  if (value == pf1bit || value == pf4bit || value == pf8bit) {
    // A throwaway object supplies the standard colour table of the new format; the pixels are then
    // brought to those colours.
    BitmapObject* fresh = NewBitmapObject(0, 0, value);
    object_->colors = fresh->colors;
    delete fresh;
    QuantiseImage(object_);
  } else {
    object_->colors.clear();
    if (value == pf32bit || value == pf24bit || value == pfDevice) {
      // The pixels stay as they are; only the saved depth changes.
    }
  }
  (void)was_indexed;
  delete palette_;
  palette_ = nullptr;
  Changed();
}

bool TBitmap::Monochrome() const {
  return object_->Monochrome();
}

void TBitmap::SetMonochrome(bool value) {
  if (value == Monochrome()) return;
  TCanvas* c = Canvas();
  // Only the 24 colour bits are compared, so the top byte of a pixel cannot spoil a match.
  QRgb back = plat::ColorToPixel(c->Brush()->Color()) & 0xFFFFFF;
  if (value) {
    for (int y = 0; y < object_->Height(); ++y) {
      auto* row = reinterpret_cast<QRgb*>(object_->image.scanLine(y));
      for (int x = 0; x < object_->Width(); ++x) {
        // Pixels in the canvas's brush colour become white, all others black, matching entries 1
        // and 0 of the table set below.
        row[x] = (row[x] & 0xFFFFFF) == back ? 0xFFFFFFFFu : 0xFF000000u;
      }
    }
    object_->format = pf1bit;
    object_->colors = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
  } else {
    // The way back: pixels of entry 1 take the brush colour, all others the font colour. The
    // colours from before the bitmap became monochrome do not return.
    QRgb text = plat::ColorToPixel(c->Font()->Color());
    QRgb one = object_->colors.size() >= 2
                   ? qRgb(object_->colors[1].rgbRed, object_->colors[1].rgbGreen,
                          object_->colors[1].rgbBlue)
                   : 0xFFFFFFFFu;
    for (int y = 0; y < object_->Height(); ++y) {
      auto* row = reinterpret_cast<QRgb*>(object_->image.scanLine(y));
      for (int x = 0; x < object_->Width(); ++x)
        row[x] = row[x] == one ? (0xFF000000u | back) : text;
    }
    object_->format = pfDevice;
    object_->colors.clear();
  }
  delete palette_;
  palette_ = nullptr;
  Changed();
}

std::vector<RGBQUAD> TBitmap::ColorTable() const {
  return object_->colors;
}

void TBitmap::SetColorTable(const std::vector<RGBQUAD>& table) {
  // The pixels keep their entry: a pixel of old entry i takes new entry i.
  std::unordered_map<QRgb, QRgb> remap;
  // Pixels hold colours, not indices, so the old colour stands for the entry. emplace keeps the
  // first of two equal old colours, so their pixels take the lower entry's new colour. Colours
  // beyond the shorter table are not mapped.
  for (std::size_t i = 0; i < object_->colors.size() && i < table.size(); ++i) {
    const RGBQUAD& o = object_->colors[i];
    remap.emplace(qRgb(o.rgbRed, o.rgbGreen, o.rgbBlue),
                  qRgb(table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue));
  }
  bool same = object_->colors.size() == table.size();
  // Unequal lengths already make same false, so the loop never reads past the shorter table.
  for (std::size_t i = 0; same && i < table.size(); ++i) {
    same = std::memcmp(&object_->colors[i], &table[i], sizeof(RGBQUAD)) == 0;
  }
  if (same) return;
  for (int y = 0; y < object_->Height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(object_->image.scanLine(y));
    for (int x = 0; x < object_->Width(); ++x) {
      // The top byte is filled in to match the qRgb keys. Each pixel is looked up once against the
      // old colours, so exchanging black and white works without one change undoing the other.
      auto it = remap.find(row[x] | 0xFF000000u);
      if (it != remap.end()) row[x] = it->second;
    }
  }
  object_->colors = table;
  Changed();
}

HPALETTE TBitmap::Palette() {
  // Built from the colour table at the first request and kept; without a table the result is null.
  // The bitmap still owns what it returns.
  if (palette_ == nullptr && !object_->colors.empty()) {
    palette_ = new plat::PaletteObject;
    for (const RGBQUAD& q : object_->colors) {
      palette_->entries.push_back(PALETTEENTRY{q.rgbRed, q.rgbGreen, q.rgbBlue, 0});
    }
  }
  return palette_;
}

// Takes ownership of value. If the bitmap has a colour table, the palette's colours also replace
// it and recolour the pixels.
void TBitmap::SetPalette(HPALETTE value) {
  if (value == palette_) return;
  if (value != nullptr && !object_->colors.empty()) {
    std::vector<RGBQUAD> table;
    for (const PALETTEENTRY& e : value->entries) {
      // The members change places: RGBQUAD begins with blue, PALETTEENTRY with red.
      table.push_back(RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0});
    }
    // Cuts the table to what the depth can address: at 4 bits, 256 entries become 16.
    table.resize(std::min(table.size(), std::size_t{1} << DibBitCount(*object_)));
    SetColorTable(table);
  }
  delete palette_;
  palette_ = value;
}

HPALETTE TBitmap::ReleasePalette() {
  // Goes through Palette() so that one is built if needed; the caller then owns it.
  HPALETTE p = Palette();
  palette_ = nullptr;
  return p;
}

HBITMAP TBitmap::Handle() const {
  // The bitmap keeps ownership; a caller who wants to keep the object uses ReleaseHandle.
  return Empty() ? nullptr : object_;
}

void TBitmap::SetHandle(HBITMAP value) {
  if (value == object_) return;
  // Takes ownership of value; null leaves an empty bitmap, so object_ is never null here.
  ReplaceObject(value != nullptr ? value : NewBitmapObject(0, 0, pfDevice));
  Changed();
}

HBITMAP TBitmap::ReleaseHandle() {
  if (Empty()) return nullptr;
  HBITMAP h = object_;
  // The caller now owns the old object. A new empty one takes its place at once, and the canvas
  // must follow it, or it would draw into the released bitmap.
  object_ = NewBitmapObject(0, 0, pfDevice);
  empty_width_ = empty_height_ = 0;
  if (auto* c = static_cast<TBitmapCanvas*>(canvas_)) c->Retarget();
  return h;
}

bool TBitmap::HandleAllocated() const {
  return !Empty();
}

TCanvas* TBitmap::Canvas() {
  if (canvas_ == nullptr) {
    canvas_ = new TBitmapCanvas(this);
    canvas_->OnChange = [this](TObject*) { Changed(); };
  }
  return canvas_;
}

// Returns the fixed colour if one is set. Otherwise the bottom left pixel decides, except that
// monochrome and empty bitmaps give white; the test for empty must come before the row is read.
TColor TBitmap::TransparentColor() {
  if (transparent_mode_ == tmFixed && transparent_color_ != clDefault) {
    return ColorToRGB(transparent_color_);
  }
  if (Monochrome()) return clWhite;
  if (Empty()) return clWhite;
  QRgb p = reinterpret_cast<const QRgb*>(object_->image.constScanLine(Height() - 1))[0];
  return static_cast<TColor>(plat::PixelToRef(p));
}

void TBitmap::SetTransparentColor(TColor value) {
  if (value == transparent_color_) return;
  transparent_color_ = value;
  // The colour decides the mode as well: clDefault means automatic, any other value fixed.
  transparent_mode_ = value == clDefault ? tmAuto : tmFixed;
  Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode value) {
  if (value == transparent_mode_) return;
  if (value == tmAuto) {
    SetTransparentColor(clDefault);
  } else {
    // Freezes the colour that applies at this moment, so later changes to the bottom left pixel no
    // longer matter.
    SetTransparentColor(TransparentColor());
  }
}

void TBitmap::Dormant() {
  // Frees only the drawing context; the pixels stay, and the canvas makes a new context when next
  // needed.
  if (auto* c = static_cast<TBitmapCanvas*>(canvas_)) c->FreeContext();
}

// Chooses one of three ways: an image with alpha for transparent bitmaps, a smoothly scaled copy
// for plain stretching, and a block transfer for the rest.
void TBitmap::Draw(TCanvas* ACanvas, const TRect& Rect) {
  if (ACanvas == nullptr || Empty()) return;
  HDC dst = ACanvas->Handle();
  QRect whole(0, 0, Width(), Height());
  if (Transparent() || object_->alpha) {
    // Works on a converted copy, so clearing the pixels of the transparent colour leaves the
    // bitmap itself unchanged.
    QImage img = object_->image.convertToFormat(QImage::Format_ARGB32);
    if (Transparent()) {
      QRgb key = plat::ColorToPixel(TransparentColor()) & 0xFFFFFF;
      for (int y = 0; y < img.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
          if ((row[x] & 0xFFFFFF) == key) row[x] = 0;
        }
      }
    }
    DrawImage(dst, Rect, img, whole);
    return;
  }
  plat::DeviceContext src;
  src.bitmap = object_;
  src.image = &object_->image;
  QImage smooth;
  bool scaled = Rect.Width() != Width() || Rect.Height() != Height();
  // Monochrome bitmaps, other copy modes and zero or negative target sizes are left to the block
  // transfer below.
  if (scaled && dst->image != nullptr && !Monochrome() && ACanvas->CopyMode() == SRCCOPY &&
      Rect.Width() > 0 && Rect.Height() > 0) {
    // A picture stretched onto a canvas is filtered, so that a photograph fitted to the screen
    // keeps its detail; block transfers themselves stay exact.
    smooth =
        object_->image
            .scaled(Rect.Width(), Rect.Height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB32);
    plat::DeviceContext scaled_src;
    scaled_src.image = &smooth;
    // The copy already has the target size, so this transfer is one to one.
    Blit(dst, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), &scaled_src, 0, 0, Rect.Width(),
         Rect.Height(), SRCCOPY);
    return;
  }
  // The context belongs to the target canvas, so its colours are put back after the transfer.
  COLORREF text = dst->text_color, back = dst->bk_color;
  if (Monochrome()) {
    // A monochrome bitmap shows as black and white.
    dst->text_color = 0x000000;
    dst->bk_color = 0xFFFFFF;
  }
  Blit(dst, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), &src, 0, 0, Width(), Height(),
       ACanvas->CopyMode());
  dst->text_color = text;
  dst->bk_color = back;
}

namespace {

// How many of the size bytes from data on belong to the image: the declared size of a BMP
// bounds it inside a longer stream. A declared size that falls short of what the headers call
// for is wrong and ignored (it would cut the pixels short).
std::size_t ImageBytes(const unsigned char* data, std::size_t size) {
  if (size < 14 || data[0] != 'B' || data[1] != 'M') return size;
  const std::uint32_t declared =
      data[2] | (data[3] << 8) | (data[4] << 16) | (static_cast<std::uint32_t>(data[5]) << 24);
  // With 1000 bytes at hand and 500 needed, a declared size of 600 gives 600, while 400 is ignored
  // and gives 1000. A needed size of 0 also leaves all the bytes.
  const std::size_t needed = BmpNeededSize(data, size);
  return needed != 0 && declared >= needed && declared < size ? declared : size;
}

}  // namespace

// Reads one image from the current position and leaves the stream just behind it, so that data
// following the image can be read next. The old picture is replaced only after ReadBmp has
// returned, so it survives if that throws.
void TBitmap::LoadFromStream(TStream* Stream) {
  if (Stream == nullptr) return;
  std::int64_t start = Stream->Position();
  std::int64_t avail = Stream->Size() - start;
  if (avail <= 0) {
    // An empty stream holds an empty bitmap.
    Assign(nullptr);
    return;
  }
  BitmapObject* b;
  if (auto* memory = dynamic_cast<TCustomMemoryStream*>(Stream)) {
    // Read in place: a decoded picture arrives in a memory stream, and copying its bytes out
    // first would cost as much as converting them.
    const auto* data = static_cast<const unsigned char*>(memory->Memory()) + start;
    const std::size_t want = ImageBytes(data, static_cast<std::size_t>(avail));
    memory->SetPosition(start + static_cast<std::int64_t>(want));
    b = ReadBmp(data, want);
  } else {
    std::string bytes(static_cast<std::size_t>(avail), '\0');
    const std::int64_t got = std::max<std::int64_t>(Stream->Read(bytes.data(), avail), 0);
    // Read may deliver less than asked; the decoder is given only the bytes that arrived.
    bytes.resize(static_cast<std::size_t>(got));
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t want = ImageBytes(data, bytes.size());
    Stream->SetPosition(start + static_cast<std::int64_t>(want));
    b = ReadBmp(data, want);
  }
  ReplaceObject(b);
  Changed();
}

void TBitmap::SaveToStream(TStream* Stream) {
  if (Stream == nullptr || Empty()) return;
  if (auto* memory = dynamic_cast<TMemoryStream*>(Stream)) {
    // Written straight into the stream's block, grown once, without an intermediate copy.
    const std::int64_t start = memory->Position();
    const auto size = static_cast<std::int64_t>(BmpFileSize(*object_));
    // Growing may move the block, so Memory() is asked for only afterwards. A stream that is
    // already long enough keeps its size and the bytes behind the image.
    if (start + size > memory->Size()) memory->SetSize(start + size);
    WriteBmpInto(*object_, static_cast<unsigned char*>(memory->Memory()) + start);
    memory->SetPosition(start + size);
    return;
  }
  std::string bytes = WriteBmp(*object_);
  Stream->WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

void TBitmap::LoadFromResourceName(HINSTANCE, const AnsiString& ResName) {
  plat::ResourceBytes r = plat::FindResource("BITMAP", ResName);
  if (!r) throw EInvalidGraphic("Resource " + ResName + " not found");
  ReplaceObject(ReadBmp(r.data, r.size));
  Changed();
}

void TBitmap::SaveToClipboardFormat(WORD& Format, THandle& Data, HPALETTE& APalette) {
  Format = CF_BITMAP;
  // Hands out a copy that the receiver owns, so later changes to this bitmap do not reach it.
  Data = reinterpret_cast<THandle>(new BitmapObject(*object_));
  APalette = nullptr;
}

namespace plat::qt {

QImage BitmapImage(TBitmap* bitmap) {
  if (bitmap == nullptr || bitmap->Empty()) return QImage();
  // Returned by value, the image shares its pixels until either side writes, so a caller can
  // change its copy freely.
  return bitmap->Handle()->image;
}

// The reference lasts only as long as the bitmap object; for null it names a shared empty image.
const QImage& BitmapImageRef(HBITMAP bitmap) {
  static const QImage empty;
  return bitmap ? bitmap->image : empty;
}

HBITMAP CreateBitmapFromImage(const QImage& image) {
  auto* b = new BitmapObject;
  b->alpha = image.hasAlphaChannel();
  // Converts to one of the two 32-bit formats, because the methods above read rows as QRgb. The
  // caller owns the result.
  b->image = image.convertToFormat(b->alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  b->format = b->alpha ? pf32bit : pf24bit;
  return b;
}

}  // namespace plat::qt
