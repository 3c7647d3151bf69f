// Icons and cursors: the .ico and .cur file formats.
#include "platform/gdi/icon.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

#include "platform/base/exceptions.h"
#include "platform/base/resources.h"
#include "platform/base/streams.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/draw.h"
#include "platform/qt/qt_gdi_bmp.h"
#include "platform/qt/qt_gdi_canvas.h"
#include "platform/qt/qt_gdi_codecs.h"
#include "platform/qt/qt_gdi_draw.h"
#include "platform/qt/qt_gdi_objects.h"

namespace plat::gdi {

std::string ReadRest(TStream* stream);

namespace {

// Being noreturn, it lets the checks below go on without a return of their own.
[[noreturn]] void Bad(const char* why) {
  throw EInvalidGraphic(AnsiString("Icon image is not valid: ") + why);
}

// Builds the value from single bytes, lowest first, so p needs no alignment. The top byte is
// widened to unsigned before its shift to stay clear of the sign bit.
std::uint32_t U32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Turns one directory image into pixels with alpha. PNG data goes to its own decoder; otherwise
// the data is a DIB whose colour rows are followed by a 1-bit mask.
QImage DecodeEntry(const unsigned char* data, std::size_t size) {
  if (size >= 8 && std::memcmp(data, "\x89PNG", 4) == 0) return DecodePng(data, size);
  if (size < 12) Bad("an image is cut short");
  // The height counts the colour rows and the mask rows. An OS/2-style 12-byte header keeps
  // its fields as 16-bit values at other places than the 40-byte one.
  const bool core = U32(data) == 12;
  if (!core && size < 40) Bad("an image is cut short");
  const std::int32_t full_height = core ? U16(data + 6) : static_cast<std::int32_t>(U32(data + 8));
  // This value has no positive counterpart, so std::abs below could not represent the result.
  if (full_height == INT32_MIN) Bad("an image has a height out of range");
  // A 32-row icon announces 64 rows here, which gives 32.
  int height = std::abs(full_height) / 2;
  if (height == 0) Bad("an image has no rows");
  DibSource src;
  src.header = data;
  src.header_size = size;
  src.rows = height;
  src.keep_alpha = true;
  std::unique_ptr<BitmapObject> xor_image(ReadDib(src));
  std::size_t table_end = 0, rows = 0;
  // Called for table_end, the offset where the colour rows begin, which is needed to find the
  // mask.
  DibLayout(data, size, table_end, rows);
  int width = xor_image->Width();
  height = xor_image->Height();
  int bits = core ? U16(data + 10) : U16(data + 14);
  std::size_t xor_bytes = DibRowBytes(width, bits) * height;
  std::size_t mask_row = DibRowBytes(width, 1);
  QImage out = xor_image->image.convertToFormat(QImage::Format_ARGB32);
  bool has_alpha = false;
  // One pixel with non-zero alpha is enough to take the image's own alpha and ignore the mask. If
  // alpha is zero throughout, it carries no information and the mask decides.
  if (bits == 32) {
    for (int y = 0; y < out.height() && !has_alpha; ++y) {
      const auto* row = reinterpret_cast<const QRgb*>(out.constScanLine(y));
      for (int x = 0; x < width; ++x)
        if (qAlpha(row[x]) != 0) has_alpha = true;
    }
  }
  if (has_alpha) return out;
  // For 32 x 32 pixels at 4 bits with a 16-colour table, the table ends at 40 + 64 = 104, the
  // colour rows take 16 * 32 = 512 bytes, and the mask starts at 616.
  std::size_t mask_at = table_end + xor_bytes;
  // Without a complete mask every pixel becomes opaque.
  bool mask_present = mask_at + mask_row * height <= size;
  for (int r = 0; r < height; ++r) {
    // Mask rows are stored bottom-up, so row 0 of the mask belongs to the last line of the image.
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(height - 1 - r));
    const unsigned char* m = mask_present ? data + mask_at + mask_row * r : nullptr;
    for (int x = 0; x < width; ++x) {
      // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 5. A set bit
      // means transparent.
      bool clear = m != nullptr && ((m[x >> 3] >> (7 - (x & 7))) & 1);
      row[x] = clear ? 0u : (row[x] | 0xFF000000u);
    }
  }
  return out;
}

}  // namespace

// Checks the whole directory, decodes the best image and returns a new object that the caller
// owns. Bad input raises EInvalidGraphic.
CursorObject* ReadIconFile(const unsigned char* data, std::size_t size) {
  if (size < 6) Bad("the file is cut short");
  int type = U16(data + 2), count = U16(data + 4);
  if (U16(data) != 0 || (type != 1 && type != 2)) Bad("no icon signature");
  if (count == 0) Bad("the file holds no image");
  if (6 + 16 * static_cast<std::size_t>(count) > size) Bad("the directory is cut short");
  int best = -1;
  long long best_area = -1;
  int best_bits = -1;
  for (int i = 0; i < count; ++i) {
    const unsigned char* e = data + 6 + 16 * i;
    std::uint32_t bytes = U32(e + 8), offset = U32(e + 12);
    // Comparing with size - offset avoids the overflow that offset + bytes could have. Entries
    // that are not chosen are checked too, so one bad entry rejects the file.
    if (offset > size || bytes > size - offset || bytes == 0) Bad("an image lies outside the file");
    // The size fields are single bytes, in which 0 stands for 256.
    int w = e[0] ? e[0] : 256, h = e[1] ? e[1] : 256;
    // In a cursor file this field holds the hot spot's y instead of a bit depth, so it must not
    // influence the choice.
    int bits = type == 1 ? U16(e + 6) : 0;
    long long area = static_cast<long long>(w) * h;
    // The larger area wins, then the greater depth: 32 x 32 at 32 bits beats 32 x 32 at 8. On a
    // full tie the earlier entry stays.
    if (area > best_area || (area == best_area && bits > best_bits)) {
      best = i;
      best_area = area;
      best_bits = bits;
    }
  }
  const unsigned char* e = data + 6 + 16 * best;
  auto* icon = new CursorObject;
  // Frees the object if DecodeEntry throws.
  std::unique_ptr<CursorObject> guard(icon);
  icon->image = DecodeEntry(data + U32(e + 12), U32(e + 8));
  if (type == 2) icon->hot_spot = TPoint{U16(e + 4), U16(e + 6)};
  // The whole file is kept, including the images not chosen, so that SaveToStream can write it
  // back unchanged.
  icon->bytes.assign(reinterpret_cast<const char*>(data), size);
  return guard.release();
}

}  // namespace plat::gdi

TIcon::TIcon() = default;

TIcon::~TIcon() {
  delete handle_;
}

void TIcon::Assign(TPersistent* Source) {
  if (Source == this) return;
  if (Source == nullptr) {
    delete handle_;
    handle_ = nullptr;
    Changed();
    return;
  }
  if (auto* i = dynamic_cast<TIcon*>(Source)) {
    delete handle_;
    // Copies the object, because each icon deletes its own handle. A null or empty source leaves
    // this icon empty.
    handle_ = i->handle_ ? new plat::CursorObject(*i->handle_) : nullptr;
    Changed();
    return;
  }
  TGraphic::Assign(Source);
}

bool TIcon::Empty() const {
  return handle_ == nullptr;
}
int TIcon::Width() const {
  return handle_ ? handle_->image.width() : 0;
}
int TIcon::Height() const {
  return handle_ ? handle_->image.height() : 0;
}
void TIcon::SetWidth(int) {}
void TIcon::SetHeight(int) {}

void TIcon::Draw(TCanvas* ACanvas, const TRect& Rect) {
  if (ACanvas == nullptr || Empty()) return;
  plat::gdi::DrawImage(ACanvas->Handle(), Rect, handle_->image,
                       QRect(0, 0, handle_->image.width(), handle_->image.height()));
}

void TIcon::LoadFromStream(TStream* Stream) {
  if (Stream == nullptr) return;
  std::string bytes = plat::gdi::ReadRest(Stream);
  // Decoding comes before the delete: if it throws, the old handle is still in place and no
  // OnChange fires.
  plat::CursorObject* icon =
      plat::gdi::ReadIconFile(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  delete handle_;
  handle_ = icon;
  Changed();
}

void TIcon::SaveToStream(TStream* Stream) {
  if (Stream == nullptr || Empty()) return;
  Stream->WriteBuffer(handle_->bytes.data(), static_cast<std::int64_t>(handle_->bytes.size()));
}

HCURSOR LoadCursorA(HINSTANCE, const char* lpCursorName) {
  if (lpCursorName == nullptr) return nullptr;
  plat::ResourceBytes r = plat::FindResource("CURSOR", lpCursorName);
  if (!r) return nullptr;
  try {
    return plat::gdi::ReadIconFile(r.data, r.size);
  } catch (const Exception&) {
    return nullptr;
  }
}

BOOL DestroyCursor(HCURSOR hCursor) {
  delete hCursor;
  return TRUE;
}

BOOL DestroyIcon(HICON hIcon) {
  delete hIcon;
  return TRUE;
}

namespace plat::qt {

const QImage& CursorImage(HCURSOR cursor) {
  // The function returns a reference, so the image for a null cursor has to outlive the call.
  static const QImage empty;
  return cursor ? cursor->image : empty;
}

TPoint CursorHotSpot(HCURSOR cursor) {
  return cursor ? cursor->hot_spot : TPoint{};
}

}  // namespace plat::qt
