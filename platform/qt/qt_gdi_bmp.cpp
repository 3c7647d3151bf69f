// Reading and writing Windows BMP images.
#include "platform/qt/qt_gdi_bmp.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>

#if defined(__x86_64__)
#include <tmmintrin.h>
#endif

#include "platform/base/exceptions.h"
#include "platform/gdi/bitmap.h"

namespace plat::gdi {

namespace {

// Converts between BMP data and BitmapObject, whose pixels are held as a 32-bit QImage beside an
// optional colour table. Reading goes from ReadBmp, which strips the 14-byte file header, to
// ReadDib, which relies on ParseHeader for checked dimensions and offsets and then decodes packed,
// RLE or bit-field rows. Writing goes through WriteBmpInto, whose caller must first provide a
// buffer of BmpFileSize bytes. Malformed input is reported here as EInvalidGraphic; the functions
// that only probe a header catch it and return false or 0.
[[noreturn]] void Bad(const char* why) {
  throw EInvalidGraphic(AnsiString("Bitmap image is not valid: ") + why);
}

// Assembles the bytes low first, whatever the host's byte order. The top byte is cast before the
// shift because a plain int would be shifted into its sign bit.
std::uint32_t U32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
// Appends the low byte first, so 0x12345678 is stored as 78 56 34 12, the order U32 reads.
void Put32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& s, std::uint16_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>(v >> 8));
}

constexpr long long kMaxPixels = kMaxBitmapPixels;

// The facts about a DIB that decoding needs. Offsets count from the start of the info header, not
// of the file.
struct Header {
  bool core = false;  // the OS/2 12-byte header
  std::uint32_t size = 0;
  long long width = 0;
  long long height = 0;  // negative: top-down
  int bits = 0;
  std::uint32_t compression = BI_RGB;
  std::uint32_t colors_used = 0;
  // Red, green, blue and alpha in that order; a zero mask means the channel is absent.
  std::uint32_t masks[4] = {0, 0, 0, 0};
  std::size_t table_offset = 0;  // from the header's start
  // The number of usable entries, at most what the pixel depth can address; table_end accounts for
  // surplus stored entries as well.
  int table_entries = 0;
  int entry_size = 4;
  // Where the pixels start when no separate offset or pointer is given.
  std::size_t table_end = 0;
};

// Reads and checks the header at h, of which avail bytes may be touched. It throws through Bad on
// anything unsupported, but does not check that the colour table itself fits in avail; ReadDib
// does that.
Header ParseHeader(const unsigned char* h, std::size_t avail) {
  Header hd;
  if (avail < 4) Bad("the header is cut short");
  hd.size = U32(h);
  if (hd.size < 12 || hd.size > avail) Bad("the header is cut short or has a wrong size");
  // The 12-byte header has unsigned 16-bit dimensions, so it cannot describe a top-down picture,
  // and its table entries are three bytes without padding.
  if (hd.size == 12) {
    hd.core = true;
    hd.width = U16(h + 4);
    hd.height = U16(h + 6);
    hd.bits = U16(h + 10);
    hd.entry_size = 3;
  } else {
    // The bit count occupies bytes 14 and 15, so a shorter header would be read past its end. The
    // later fields are read only if the declared size reaches them and otherwise keep their
    // defaults.
    if (hd.size < 16) Bad("unknown header size");
    hd.width = static_cast<std::int32_t>(U32(h + 4));
    hd.height = static_cast<std::int32_t>(U32(h + 8));
    hd.bits = U16(h + 14);
    if (hd.size >= 20) hd.compression = U32(h + 16);
    if (hd.size >= 36) hd.colors_used = U32(h + 32);
    if (hd.size >= 56) {
      for (int i = 0; i < 4; ++i) hd.masks[i] = U32(h + 40 + 4 * i);
    } else if (hd.size >= 52) {
      for (int i = 0; i < 3; ++i) hd.masks[i] = U32(h + 40 + 4 * i);
    }
  }
  if (hd.width <= 0) Bad("the width is not positive");
  if (hd.height == 0) Bad("the height is zero");
  // This value has no positive 32-bit counterpart, and the height is later stored as a positive
  // int.
  if (hd.height == INT32_MIN) Bad("the height is out of range");
  if (hd.bits != 1 && hd.bits != 4 && hd.bits != 8 && hd.bits != 16 && hd.bits != 24 &&
      hd.bits != 32) {
    Bad("unsupported bits per pixel");
  }
  // Both factors are below 2^31 in magnitude here, so the long long product cannot overflow.
  if (hd.width * std::llabs(hd.height) > kMaxPixels) Bad("the picture is too large");
  switch (hd.compression) {
    case BI_RGB:
      break;
    case BI_RLE8:
      if (hd.bits != 8 || hd.height < 0) Bad("RLE8 needs 8 bits per pixel, bottom-up");
      break;
    case BI_RLE4:
      if (hd.bits != 4 || hd.height < 0) Bad("RLE4 needs 4 bits per pixel, bottom-up");
      break;
    case BI_BITFIELDS:
      if (hd.bits != 16 && hd.bits != 32) Bad("bit fields need 16 or 32 bits per pixel");
      break;
    default:
      Bad("unsupported compression");
  }
  std::size_t pos = hd.size;
  // A 40-byte header has no room for masks, so they follow it and push the colour table back by 12
  // bytes. Longer headers carry them inside, where they were read above.
  if (hd.compression == BI_BITFIELDS && hd.size == 40) {
    if (avail < pos + 12) Bad("the colour masks are cut short");
    for (int i = 0; i < 3; ++i) hd.masks[i] = U32(h + pos + 4 * i);
    pos += 12;
  }
  hd.table_offset = pos;
  if (hd.bits <= 8) {
    std::uint32_t max = 1u << hd.bits;
    // A count of zero means a full table, as does the 12-byte header, which has no count. An 8-bit
    // picture claiming 300 colours uses 256 of them but skips 300 * 4 = 1200 bytes.
    std::uint32_t n = hd.colors_used == 0 || hd.core ? max : hd.colors_used;
    hd.table_entries = static_cast<int>(std::min<std::uint32_t>(n, max));
    // A table longer than the depth can address still stands before the pixels.
    std::size_t stored = std::min<std::uint32_t>(n, 1u << 16);
    pos += stored * hd.entry_size;
  } else if (hd.colors_used > 0 && !hd.core) {
    pos += static_cast<std::size_t>(std::min<std::uint32_t>(hd.colors_used, 1u << 16)) * 4;
  }
  hd.table_end = pos;
  return hd;
}

// One colour channel inside a 16- or 32-bit pixel, described by its mask, its lowest bit and its
// number of bits.
struct Field {
  std::uint32_t mask = 0;
  int shift = 0;
  int width = 0;
  BYTE Get(std::uint32_t v) const {
    // A channel without a mask reads as 0. Callers that want opaque alpha must test the width
    // themselves.
    if (width == 0) return 0;
    std::uint32_t x = (v & mask) >> shift;
    if (width >= 8) return static_cast<BYTE>(x >> (width - 8));
    // Spread a narrow field over the full 8 bits.
    std::uint32_t r = 0;
    // Repeats the bits until at least 8 are gathered, then drops the surplus. A 5-bit 16 becomes
    // 528 after two rounds and 528 >> 2 = 132, and 31 becomes exactly 255.
    for (int got = 0; got < 8; got += width) r = (r << width) | x;
    return static_cast<BYTE>(r >> (((8 + width - 1) / width) * width - 8));
  }
};

// Finds the lowest set bit and the run of ones above it: 0x03E0 gives shift 5 and width 5. A zero
// mask must return early, since the search for a set bit would not end.
Field MakeField(std::uint32_t mask) {
  Field f;
  f.mask = mask;
  if (mask == 0) return f;
  while (((mask >> f.shift) & 1) == 0) ++f.shift;
  while (f.shift + f.width < 32 && ((mask >> (f.shift + f.width)) & 1)) ++f.width;
  return f;
}

// The 24-bit rows of a BMP hold blue, green, red, which is the byte order of an opaque QRgb
// without its fourth byte: both directions are a plain byte shuffle, done a row at a time.
void Row24ToRgb32Scalar(const unsigned char* __restrict in, QRgb* __restrict out, int width) {
  for (int x = 0; x < width; ++x) out[x] = qRgb(in[3 * x + 2], in[3 * x + 1], in[3 * x]);
}

void Rgb32ToRow24Scalar(const QRgb* __restrict in, unsigned char* __restrict out, int width) {
  for (int x = 0; x < width; ++x) {
    out[3 * x] = static_cast<unsigned char>(qBlue(in[x]));
    out[3 * x + 1] = static_cast<unsigned char>(qGreen(in[x]));
    out[3 * x + 2] = static_cast<unsigned char>(qRed(in[x]));
  }
}

#if defined(__x86_64__)
// Four pixels per step. A step loads (or stores) 16 bytes of the 24-bit row although four
// pixels take 12, so the vector loop stops while two whole pixels are left for the tail and
// never touches a byte beyond the row's pixels.
//
// A streaming conversion writes around the cache (the first pixels up to a 16-byte boundary of
// out go one by one): a large picture does not fit the cache anyway, and a plain store would
// first read every line it is about to overwrite.
__attribute__((target("ssse3"))) void Row24ToRgb32Ssse3(const unsigned char* in, QRgb* out,
                                                        int width, bool streaming) {
  // An index of -1 makes the shuffle write a zero byte, which is the alpha position of each pixel;
  // the or with opaque then sets it to 255.
  const __m128i order = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  int x = 0;
  if (streaming) {
    // The streaming store needs a 16-byte aligned address. If out ends in 4 modulo 16, (16 - 4) /
    // 4 = 3 pixels go first; a row shorter than that is done by the scalar loop alone.
    const int head = static_cast<int>(((16 - reinterpret_cast<std::uintptr_t>(out) % 16) % 16) / 4);
    x = std::min(head, width);
    Row24ToRgb32Scalar(in, out, x);
    for (; x + 6 <= width; x += 4) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 3 * x));
      _mm_stream_si128(reinterpret_cast<__m128i*>(out + x),
                       _mm_or_si128(_mm_shuffle_epi8(v, order), opaque));
    }
  } else {
    // The rows need not be aligned here, so the unaligned store is used.
    for (; x + 6 <= width; x += 4) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 3 * x));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                       _mm_or_si128(_mm_shuffle_epi8(v, order), opaque));
    }
  }
  Row24ToRgb32Scalar(in + 3 * x, out + x, width - x);
}

__attribute__((target("ssse3"))) void Rgb32ToRow24Ssse3(const QRgb* in, unsigned char* out,
                                                        int width) {
  // Drops every fourth byte, the alpha, and packs the remaining twelve to the front; the last four
  // lanes become zeros.
  const __m128i order = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  int x = 0;
  // The four bytes written past the twelfth are the next step's first.
  for (; x + 6 <= width; x += 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 3 * x), _mm_shuffle_epi8(v, order));
  }
  // The tail also overwrites the four surplus zero bytes left by the last vector step.
  Rgb32ToRow24Scalar(in + x, out + 3 * x, width - x);
}

// The vector routines contain instructions that fault on a processor without SSSE3, so each call
// to them is guarded by this test. The static local asks the processor only once.
bool HasSsse3() {
  static const bool has = __builtin_cpu_supports("ssse3");
  return has;
}
#endif

// Picks the converter for this processor. Only the vector version honours streaming; a caller that
// sets it must call FinishStreaming after the last row.
void Row24ToRgb32(const unsigned char* in, QRgb* out, int width, bool streaming) {
#if defined(__x86_64__)
  if (HasSsse3()) return Row24ToRgb32Ssse3(in, out, width, streaming);
#endif
  (void)streaming;
  Row24ToRgb32Scalar(in, out, width);
}

// Rows stored around the cache are ordered before anything that follows them.
void FinishStreaming(bool streaming) {
#if defined(__x86_64__)
  if (streaming) _mm_sfence();
#endif
  (void)streaming;
}

// From this many bytes of pixels on, a picture is converted around the cache: about a
// megapixel, several times what a core's own cache holds.
constexpr std::size_t kStreamingBytes = std::size_t{4} << 20;

void Rgb32ToRow24(const QRgb* in, unsigned char* out, int width) {
#if defined(__x86_64__)
  if (HasSsse3()) return Rgb32ToRow24Ssse3(in, out, width);
#endif
  Rgb32ToRow24Scalar(in, out, width);
}

}  // namespace

// Tells how far the header and table reach and how many bytes the uncompressed, padded rows would
// take. On a bad header it returns false and leaves both outputs untouched.
bool DibLayout(const unsigned char* header, std::size_t header_size, std::size_t& table_end,
               std::size_t& rows_size) {
  try {
    Header hd = ParseHeader(header, header_size);
    table_end = hd.table_end;
    rows_size = DibRowBytes(static_cast<int>(hd.width), hd.bits) *
                static_cast<std::size_t>(std::llabs(hd.height));
    return true;
  } catch (const EInvalidGraphic&) {
    return false;
  }
}

// Decodes a DIB into a new BitmapObject that the caller owns. Without a separate bits pointer the
// pixels are taken from right behind the colour table; a positive rows below the picture's height
// limits decoding to that many leading file rows.
BitmapObject* ReadDib(const DibSource& src) {
  Header hd = ParseHeader(src.header, src.header_size);
  if (src.header_size < hd.table_end) Bad("the colour table is cut short");
  const unsigned char* bits = src.bits;
  std::size_t bits_size = src.bits_size;
  if (bits == nullptr) {
    bits = src.header + hd.table_end;
    bits_size = src.header_size - hd.table_end;
  }
  int width = static_cast<int>(hd.width);
  bool top_down = hd.height < 0;
  int height = static_cast<int>(std::llabs(hd.height));
  if (src.rows > 0 && src.rows < height) height = src.rows;

  // The table has room for every index the depth can express, with black for entries the file
  // omits, so the pixel loops can look up colours without a range check.
  std::vector<QRgb> table(hd.bits <= 8 ? (1u << hd.bits) : 0, 0xFF000000u);
  for (int i = 0; i < hd.table_entries; ++i) {
    const unsigned char* e =
        src.header + hd.table_offset + static_cast<std::size_t>(i) * hd.entry_size;
    table[i] = qRgb(e[2], e[1], e[0]);
  }

  bool compressed = hd.compression == BI_RLE8 || hd.compression == BI_RLE4;
  std::size_t row_bytes = DibRowBytes(width, hd.bits);
  // The last row may lack its padding. At 24 bits, 3 by 2 pixels need 12 + 9 = 21 bytes, not 24.
  // Compressed data has no size known in advance, so its loop checks as it reads.
  std::size_t last_row = (static_cast<std::size_t>(width) * hd.bits + 7) / 8;
  if (!compressed && bits_size < row_bytes * (height - 1) + last_row) {
    Bad("the file ends before its pixels");
  }

  auto* out = new BitmapObject;
  // Frees the half-built bitmap if decoding throws; release() passes it to the caller at the end.
  std::unique_ptr<BitmapObject> guard(out);
  bool alpha = src.keep_alpha && hd.bits == 32;
  out->image = QImage(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (out->image.isNull()) throw EOutOfMemory("Out of memory");
  out->alpha = alpha;
  switch (hd.bits) {
    case 1:
      out->format = pf1bit;
      break;
    case 4:
      out->format = pf4bit;
      break;
    case 8:
      out->format = pf8bit;
      break;
    case 16:
      out->format = pf16bit;
      break;
    case 24:
      out->format = pf24bit;
      break;
    default:
      out->format = pf32bit;
      break;
  }
  if (hd.bits <= 8) {
    for (int i = 0; i < static_cast<int>(table.size()); ++i) {
      out->colors.push_back(RGBQUAD{static_cast<BYTE>(qBlue(table[i])),
                                    static_cast<BYTE>(qGreen(table[i])),
                                    static_cast<BYTE>(qRed(table[i])), 0});
    }
    // The bitmap keeps only the entries the file supplied, although the local lookup table stays
    // at full size.
    if (hd.table_entries < static_cast<int>(table.size()))
      out->colors.resize(std::max(1, hd.table_entries));
  }
  // The image is new and not shared: its rows are found from its first byte, without a
  // sharing check per row.
  uchar* const first = out->image.bits();
  const auto stride = static_cast<std::size_t>(out->image.bytesPerLine());
  auto row_of = [&](int file_row) -> QRgb* {
    // File rows normally run from the bottom: in a picture 10 rows high, file row 0 lands in image
    // row 9.
    int y = top_down ? file_row : height - 1 - file_row;
    if (src.rows > 0 && !top_down) y = height - 1 - file_row;
    return reinterpret_cast<QRgb*>(first + stride * static_cast<std::size_t>(y));
  };

  if (compressed) {
    // End-of-line codes and moves can skip pixels, and a new QImage is not initialised, so
    // everything starts as table entry 0.
    out->image.fill(table.empty() ? 0xFF000000u : table[0]);
    bool four = hd.compression == BI_RLE4;
    std::size_t p = 0;
    int x = 0, y = 0;  // y counts file rows from the bottom
    bool ended = false;
    // A run, a literal run or a delta that leaves the picture is bad data, not something to
    // clip: it means the stream is damaged or was made for another size.
    auto put = [&](int index) {
      if (x >= width || y >= height) Bad("the compressed pixels run outside the picture");
      row_of(y)[x] = table[static_cast<std::size_t>(index) % table.size()];
      ++x;
    };
    while (!ended) {
      if (p + 2 > bits_size) {
        if (y >= height) break;
        Bad("the compressed pixels are cut short");
      }
      int count = bits[p], value = bits[p + 1];
      p += 2;
      if (count > 0) {
        // A 4-bit run alternates between the two halves of its byte, high half first: count 5 with
        // value 0x12 gives 1, 2, 1, 2, 1.
        for (int i = 0; i < count; ++i) put(four ? ((i & 1) ? (value & 15) : (value >> 4)) : value);
      } else if (value == 0) {
        // Only this code and a move advance the row. A run does not wrap at the right edge, so x
        // may rest at width until one of them arrives.
        x = 0;
        ++y;
      } else if (value == 1) {
        ended = true;
      } else if (value == 2) {
        // The move's two operands lie beyond the pair already checked, so they need their own
        // bounds test.
        if (p + 2 > bits_size) Bad("the compressed pixels are cut short");
        x += bits[p];
        y += bits[p + 1];
        p += 2;
        if (x > width || y > height) Bad("a compressed move leaves the picture");
      } else {
        // Literal pixels are padded to an even number of bytes. Five 4-bit pixels take 3 bytes and
        // p advances by 4; the check at the top of the loop catches a step past the end.
        std::size_t bytes = four ? (static_cast<std::size_t>(value) + 1) / 2 : value;
        if (p + bytes > bits_size) Bad("the compressed pixels are cut short");
        for (int i = 0; i < value; ++i) {
          int b = bits[p + (four ? i / 2 : i)];
          put(four ? ((i & 1) ? (b & 15) : (b >> 4)) : b);
        }
        p += (bytes + 1) & ~static_cast<std::size_t>(1);
      }
      if (y >= height && !ended) {
        // Every row is filled; a missing end marker is forgiven.
        break;
      }
    }
    return guard.release();
  }

  Field fr, fg, fb, fa;
  if (hd.bits == 16 || hd.bits == 32) {
    if (hd.compression == BI_BITFIELDS) {
      fr = MakeField(hd.masks[0]);
      fg = MakeField(hd.masks[1]);
      fb = MakeField(hd.masks[2]);
      fa = MakeField(hd.masks[3]);
    } else if (hd.bits == 16) {
      // Without explicit masks, 16-bit pixels hold five bits per channel with the top bit unused.
      // Plain 32-bit pixels need no fields, as their bytes are read directly.
      fr = MakeField(0x7C00);
      fg = MakeField(0x03E0);
      fb = MakeField(0x001F);
    }
  }
  // Measured on the 32-bit output, so 1024 by 1024 pixels just reach the threshold. Only the
  // 24-bit converter has a streaming form.
  const bool streaming =
      hd.bits == 24 && static_cast<std::size_t>(width) * height * sizeof(QRgb) >= kStreamingBytes;
  for (int r = 0; r < height; ++r) {
    const unsigned char* in = bits + row_bytes * r;
    QRgb* o = row_of(r);
    switch (hd.bits) {
      case 1:
        // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 5.
        for (int x = 0; x < width; ++x) o[x] = table[(in[x >> 3] >> (7 - (x & 7))) & 1];
        break;
      case 4:
        // Even columns sit in the high half of the byte, odd ones in the low half.
        for (int x = 0; x < width; ++x) o[x] = table[(in[x >> 1] >> ((x & 1) ? 0 : 4)) & 15];
        break;
      case 8:
        for (int x = 0; x < width; ++x) o[x] = table[in[x]];
        break;
      case 16:
        for (int x = 0; x < width; ++x) {
          std::uint32_t v = U16(in + 2 * x);
          o[x] = qRgb(fr.Get(v), fg.Get(v), fb.Get(v));
        }
        break;
      case 24:
        Row24ToRgb32(in, o, width, streaming);
        break;
      default:
        if (hd.compression == BI_BITFIELDS) {
          for (int x = 0; x < width; ++x) {
            std::uint32_t v = U32(in + 4 * x);
            // Alpha comes from the file only if the caller asked for it and a mask defines it;
            // otherwise the pixel is opaque, as Format_RGB32 expects.
            o[x] = qRgba(fr.Get(v), fg.Get(v), fb.Get(v), alpha && fa.width ? fa.Get(v) : 255);
          }
        } else {
          for (int x = 0; x < width; ++x) {
            o[x] = qRgba(in[4 * x + 2], in[4 * x + 1], in[4 * x], alpha ? in[4 * x + 3] : 255);
          }
        }
        break;
    }
  }
  // Must follow the last row and precede the return, so that the streamed pixels are ordered
  // before whatever the caller does next.
  FinishStreaming(streaming);
  return guard.release();
}

// Needs only the start of the file up to the end of the info header, since neither table nor
// pixels are read. The height is positive for top-down pictures too; on failure both outputs stay
// as they were.
bool BmpDimensions(const unsigned char* data, std::size_t size, int& width, int& height) {
  if (size < 14 + 4 || data[0] != 'B' || data[1] != 'M') return false;
  try {
    const Header hd = ParseHeader(data + 14, size - 14);
    width = static_cast<int>(hd.width);
    height = static_cast<int>(std::llabs(hd.height));
    return true;
  } catch (const EInvalidGraphic&) {
    return false;
  }
}

// Computes from the headers how many bytes the file must have, or 0 if they are not usable. A
// pixel offset of 54 with 3 by 2 pixels at 24 bits gives 54 + 12 + 9 = 75, which agrees with the
// length test in ReadDib.
std::size_t BmpNeededSize(const unsigned char* data, std::size_t size) {
  if (size < 14 + 4 || data[0] != 'B' || data[1] != 'M') return 0;
  try {
    const Header hd = ParseHeader(data + 14, size - 14);
    const std::size_t off = U32(data + 10);
    const std::size_t start = off != 0 ? off : 14 + hd.table_end;
    // The length of a compressed stream cannot be told from the header, so only the bytes before
    // it are counted.
    if (hd.compression == BI_RLE8 || hd.compression == BI_RLE4) return start;
    const std::size_t height = static_cast<std::size_t>(std::llabs(hd.height));
    const int width = static_cast<int>(hd.width);
    return start + DibRowBytes(width, hd.bits) * (height - 1) +
           (static_cast<std::size_t>(width) * hd.bits + 7) / 8;
  } catch (const EInvalidGraphic&) {
    return 0;
  }
}

// Checks the file header and passes the rest to ReadDib; the caller owns the result.
BitmapObject* ReadBmp(const unsigned char* data, std::size_t size) {
  if (size < 14 + 12) Bad("the file is cut short");
  if (data[0] != 'B' || data[1] != 'M') Bad("no BMP signature");
  std::uint32_t off = U32(data + 10);
  DibSource src;
  src.header = data + 14;
  src.header_size = size - 14;
  // A zero offset is taken as not given, and ReadDib then finds the pixels behind the table. An
  // offset equal to the file size passes here but leaves no pixel bytes.
  if (off != 0) {
    if (off > size) Bad("the pixel offset lies outside the file");
    src.bits = data + off;
    src.bits_size = size - off;
  }
  return ReadDib(src);
}

// Rounds a row up to whole 32-bit words: 3 pixels at 24 bits are 72 bits and take 12 bytes, 33
// pixels at 1 bit take 8.
std::size_t DibRowBytes(int width, int bits) {
  return ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
}

// Chooses the depth for writing. A format not listed, pf16bit among them, is written with 24 bits.
int DibBitCount(const BitmapObject& b) {
  switch (b.format) {
    case pf1bit:
      return 1;
    case pf4bit:
      return 4;
    case pf8bit:
      return 8;
    case pf32bit:
      return 32;
    default:
      return 24;
  }
}

// The table to write: none above 8 bits, otherwise at most 2^bits entries and at least one, so
// that index 0 exists even for a bitmap without colours.
std::vector<RGBQUAD> DibColors(const BitmapObject& b, int bits) {
  if (bits > 8) return {};
  std::vector<RGBQUAD> colors = b.colors;
  std::size_t n = std::size_t{1} << bits;
  if (colors.size() > n) colors.resize(n);
  if (colors.empty()) colors.push_back(RGBQUAD{0, 0, 0, 0});
  return colors;
}

// Writes uncompressed rows from the bottom up, each padded to DibRowBytes. The buffer must hold
// that many bytes times the height, and colors should come from DibColors for the same depth so
// that indices fit.
void WriteDibRows(const BitmapObject& b, int bits, const std::vector<RGBQUAD>& colors,
                  unsigned char* out) {
  int width = b.Width(), height = b.Height();
  std::size_t row_bytes = DibRowBytes(width, bits);
  std::unordered_map<QRgb, int> index;
  std::vector<QRgb> table;
  for (std::size_t i = 0; i < colors.size(); ++i) {
    QRgb c = qRgb(colors[i].rgbRed, colors[i].rgbGreen, colors[i].rgbBlue) & 0xFFFFFF;
    table.push_back(c);
    // emplace keeps an existing key, so a colour listed twice maps to its first entry.
    index.emplace(c, static_cast<int>(i));
  }
  auto index_of = [&](QRgb p) {
    p &= 0xFFFFFF;
    auto it = index.find(p);
    if (it != index.end()) return it->second;
    // A colour outside the table takes the nearest entry.
    int best = 0, best_d = INT32_MAX;
    for (std::size_t i = 0; i < table.size(); ++i) {
      int dr = qRed(p) - qRed(table[i]), dg = qGreen(p) - qGreen(table[i]),
          db = qBlue(p) - qBlue(table[i]);
      int d = dr * dr + dg * dg + db * db;
      // The strict comparison gives ties to the lower index. The largest distance, 3 * 255 * 255 =
      // 195075, fits an int easily.
      if (d < best_d) {
        best_d = d;
        best = static_cast<int>(i);
      }
    }
    // Remembers the answer, so the table is searched only once per distinct colour rather than per
    // pixel.
    index.emplace(p, best);
    return best;
  };
  for (int r = 0; r < height; ++r) {
    unsigned char* o = out + row_bytes * r;
    // Packed depths build their bytes by or-ing; the others need only their pad bytes zeroed.
    const std::size_t used = bits < 8 ? 0 : static_cast<std::size_t>(width) * (bits / 8);
    std::memset(o + used, 0, row_bytes - used);
    const auto* in = reinterpret_cast<const QRgb*>(b.image.constScanLine(height - 1 - r));
    switch (bits) {
      case 1:
        for (int x = 0; x < width; ++x)
          o[x >> 3] |= static_cast<unsigned char>((index_of(in[x]) & 1) << (7 - (x & 7)));
        break;
      case 4:
        for (int x = 0; x < width; ++x)
          o[x >> 1] |= static_cast<unsigned char>((index_of(in[x]) & 15) << ((x & 1) ? 0 : 4));
        break;
      case 8:
        for (int x = 0; x < width; ++x) o[x] = static_cast<unsigned char>(index_of(in[x]));
        break;
      case 24:
        Rgb32ToRow24(in, o, width);
        break;
      default:
        for (int x = 0; x < width; ++x) {
          o[4 * x] = static_cast<unsigned char>(qBlue(in[x]));
          o[4 * x + 1] = static_cast<unsigned char>(qGreen(in[x]));
          o[4 * x + 2] = static_cast<unsigned char>(qRed(in[x]));
          // The fourth byte is meaningful only for a bitmap that carries alpha; otherwise it is
          // written as 0.
          o[4 * x + 3] = b.alpha ? static_cast<unsigned char>(qAlpha(in[x])) : 0;
        }
        break;
    }
  }
}

// Must count exactly what WriteBmpInto writes: 3 by 2 pixels at 24 bits make 14 + 40 + 2 * 12 = 78
// bytes. An empty bitmap has size 0.
std::size_t BmpFileSize(const BitmapObject& b) {
  if (b.Width() == 0 || b.Height() == 0) return 0;
  const int bits = DibBitCount(b);
  return 14 + 40 + DibColors(b, bits).size() * 4 + DibRowBytes(b.Width(), bits) * b.Height();
}

// Builds the headers and table in a string, then writes the rows directly behind them in out. An
// empty bitmap writes nothing, in step with BmpFileSize.
void WriteBmpInto(const BitmapObject& b, unsigned char* out) {
  if (b.Width() == 0 || b.Height() == 0) return;
  int bits = DibBitCount(b);
  std::vector<RGBQUAD> colors = DibColors(b, bits);
  std::size_t row_bytes = DibRowBytes(b.Width(), bits);
  std::size_t pixels = row_bytes * b.Height();
  std::uint32_t off = 14 + 40 + static_cast<std::uint32_t>(colors.size()) * 4;
  std::string s;
  s.reserve(off);
  s += "BM";
  Put32(s, static_cast<std::uint32_t>(off + pixels));
  Put32(s, 0);
  Put32(s, off);
  Put32(s, 40);
  Put32(s, static_cast<std::uint32_t>(b.Width()));
  // A positive height marks the rows as bottom-up, matching the order WriteDibRows uses.
  Put32(s, static_cast<std::uint32_t>(b.Height()));
  Put16(s, 1);
  Put16(s, static_cast<std::uint16_t>(bits));
  Put32(s, BI_RGB);
  Put32(s, static_cast<std::uint32_t>(pixels));
  Put32(s, 0);
  Put32(s, 0);
  // A shorter table must state its length, because readers take 0 as full: 200 colours at 8 bits
  // are written as 200, and 256 as 0.
  Put32(s, static_cast<std::uint32_t>(colors.size() < (1u << 8) || bits < 8 ? colors.size() : 0));
  Put32(s, 0);
  for (const RGBQUAD& q : colors) {
    s.push_back(static_cast<char>(q.rgbBlue));
    s.push_back(static_cast<char>(q.rgbGreen));
    s.push_back(static_cast<char>(q.rgbRed));
    s.push_back(0);
  }
  std::memcpy(out, s.data(), s.size());
  WriteDibRows(b, bits, colors, out + s.size());
}

// An empty bitmap yields an empty string.
std::string WriteBmp(const BitmapObject& b) {
  std::string s(BmpFileSize(b), '\0');
  WriteBmpInto(b, reinterpret_cast<unsigned char*>(s.data()));
  return s;
}

}  // namespace plat::gdi
