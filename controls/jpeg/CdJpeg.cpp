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

void SwapScalar(const JSAMPLE* __restrict in, JSAMPLE* __restrict out, JDIMENSION pixels) {
  for (JDIMENSION i = 0; i < pixels; ++i) {
    out[3 * i] = in[3 * i + 2];
    out[3 * i + 1] = in[3 * i + 1];
    out[3 * i + 2] = in[3 * i];
  }
}

#if defined(__x86_64__)
// Five pixels per step with one byte shuffle; the sixteenth byte written is the next step's
// first, so the vector loop stops while a whole sixth pixel is still left for the tail.
__attribute__((target("ssse3"))) void SwapSsse3(const JSAMPLE* in, JSAMPLE* out,
                                                JDIMENSION pixels) {
  const __m128i order = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15);
  JDIMENSION i = 0;
  for (; i + 6 <= pixels; i += 5) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 3 * i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 3 * i), _mm_shuffle_epi8(v, order));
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
