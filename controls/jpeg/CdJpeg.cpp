#include "controls/jpeg/CdJpeg.h"

#if defined(__x86_64__)
#include <tmmintrin.h>
#endif

const char* const kBmpAddonMessages[cdLastAddonCode - cdFirstAddonCode + 1] = {
    nullptr,
    "Unsupported BMP colormap format",
    "Only 8- and 24-bit BMP files are supported",
    "Invalid BMP file: bad header length",
    "Invalid BMP file: biPlanes not equal to 1",
    "BMP output must be grayscale or RGB",
    "Sorry, compressed BMPs not yet supported",
    "Not a BMP file - does not start with BM",
    "%dx%d 24-bit BMP image",
    "%dx%d 8-bit colormapped BMP image",
    "%dx%d 24-bit OS2 BMP image",
    "%dx%d 8-bit colormapped OS2 BMP image",
    nullptr,
    nullptr,
    "Output file format cannot handle %d colormap entries",
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

namespace {

// Each pixel is read whole before it is written, so in may be out.
void SwapScalar(const JSAMPLE* in, JSAMPLE* out, JDIMENSION pixels) {
  for (JDIMENSION i = 0; i < pixels; ++i) {
    const JSAMPLE first = in[3 * i], second = in[3 * i + 1], third = in[3 * i + 2];
    out[3 * i] = third;
    out[3 * i + 1] = second;
    out[3 * i + 2] = first;
  }
}

#if defined(__x86_64__)
// Sixteen pixels per step: three 16-byte loads and three stores that cover exactly 48 bytes, so
// no store overlaps the next and no store crosses more cache lines than the row needs. A few
// bytes of each output block come from the neighbouring input block; they are or-ed in. A step
// loads its 48 bytes before it stores them, so the swap also works in place.
__attribute__((target("ssse3"))) void SwapSsse3(const JSAMPLE* in, JSAMPLE* out,
                                                JDIMENSION pixels) {
  const __m128i a0 = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, -1);
  const __m128i a1 = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 1);
  const __m128i b0 = _mm_setr_epi8(-1, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
  const __m128i b1 = _mm_setr_epi8(0, -1, 4, 3, 2, 7, 6, 5, 10, 9, 8, 13, 12, 11, -1, 15);
  const __m128i b2 = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, -1);
  const __m128i c1 = _mm_setr_epi8(14, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
  const __m128i c2 = _mm_setr_epi8(-1, 3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10, 15, 14, 13);
  JDIMENSION i = 0;
  for (; i + 16 <= pixels; i += 16) {
    const auto* src = reinterpret_cast<const __m128i*>(in + 3 * i);
    const __m128i v0 = _mm_loadu_si128(src);
    const __m128i v1 = _mm_loadu_si128(src + 1);
    const __m128i v2 = _mm_loadu_si128(src + 2);
    auto* dst = reinterpret_cast<__m128i*>(out + 3 * i);
    _mm_storeu_si128(dst, _mm_or_si128(_mm_shuffle_epi8(v0, a0), _mm_shuffle_epi8(v1, a1)));
    _mm_storeu_si128(dst + 1,
                     _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(v0, b0), _mm_shuffle_epi8(v1, b1)),
                                  _mm_shuffle_epi8(v2, b2)));
    _mm_storeu_si128(dst + 2, _mm_or_si128(_mm_shuffle_epi8(v1, c1), _mm_shuffle_epi8(v2, c2)));
  }
  SwapScalar(in + 3 * i, out + 3 * i, pixels - i);
}
#endif

}  // namespace

void SwapRedAndBlue(const JSAMPLE* in, JSAMPLE* out, JDIMENSION pixels) {
#if defined(__x86_64__)
  static const bool has_ssse3 = __builtin_cpu_supports("ssse3");
  if (has_ssse3) {
    SwapSsse3(in, out, pixels);
    return;
  }
#endif
  SwapScalar(in, out, pixels);
}
