/*
 * Turns a BMP stream into rows of red, green and blue samples, handed over one per GetPixelRows
 * call with the image's top row first. StartInput checks the headers, loads any colour map and
 * stops at the first pixel byte, with GetPixelRows set to PreloadImage. That first row request
 * makes the whole pixel array reachable, then puts the 8- or 24-bit routine in its own place.
 * SourceRow links the calls by counting down from the image height, so at most image_height rows
 * may be asked for.
 */
#include "controls/jpeg/RdBmp.h"

#include <cstring>

#include <jerror.h>

#include "platform/base/streams.h"

// Every function here may leave through the error manager's longjmp, so none holds an object
// with a destructor.

namespace {

unsigned LoadLE16(const JOCTET* p) {
  return p[0] | (static_cast<unsigned>(p[1]) << 8);
}

// Each byte is widened to unsigned before its shift, since a high byte of 128 or more would
// overflow an int. The result is signed: FF FF FF FF gives -1, so callers have to test for
// negative values.
std::int32_t LoadLE32(const JOCTET* p) {
  return static_cast<std::int32_t>(p[0] | (static_cast<std::uint32_t>(p[1]) << 8) |
                                   (static_cast<std::uint32_t>(p[2]) << 16) |
                                   (static_cast<std::uint32_t>(p[3]) << 24));
}

// A short read counts as the end of the file. ERREXIT does not return, so callers use the buffer
// without a check of their own.
void ReadOrFail(TBmpSource* source, void* buffer, std::int64_t count) {
  if (source->InputStream->Read(buffer, count) != count)
    ERREXIT(source->Compressor, JERR_INPUT_EOF);
}

int ReadByte(TBmpSource* source) {
  JOCTET byte;
  ReadOrFail(source, &byte, 1);
  return byte;
}

// Entries are stored blue, green, red, while Colormap keeps red in row 0 and blue in row 2. The
// fourth byte of a 4-byte entry is read only to stay in step.
void ReadColormap(TBmpSource* source, int count, int entry_size) {
  for (int i = 0; i < count; ++i) {
    source->Colormap[2][i] = static_cast<JSAMPLE>(ReadByte(source));
    source->Colormap[1][i] = static_cast<JSAMPLE>(ReadByte(source));
    source->Colormap[0][i] = static_cast<JSAMPLE>(ReadByte(source));
    if (entry_size == 4) ReadByte(source);
  }
}

JSAMPROW StoredRow(j_compress_ptr cinfo, TBmpSource* source) {
  // Decrementing first makes the row stored last, the image's top one, come out first: a height of
  // 3 gives rows 2, 1, 0.
  --source->SourceRow;
  if (source->StreamRows != nullptr)
    return source->StreamRows + static_cast<std::size_t>(source->SourceRow) * source->RowWidth;
  return (*cinfo->mem->access_virt_sarray)(reinterpret_cast<j_common_ptr>(cinfo),
                                           source->WholeImage, source->SourceRow, 1, FALSE)[0];
}

JDIMENSION Get24BitRow(j_compress_ptr cinfo, TBmpSource* source) {
  // The result goes to Buffer, because the stored row may lie in the memory stream itself and must
  // stay as it is.
  SwapRedAndBlue(StoredRow(cinfo, source), source->Buffer[0], cinfo->image_width);
  return 1;
}

// Locals and restrict: sample pointers may alias anything, which would otherwise make the
// compiler reload the width and the pointers for every pixel.
JDIMENSION Get8BitRow(j_compress_ptr cinfo, TBmpSource* source) {
  const JSAMPLE* __restrict in = StoredRow(cinfo, source);
  JSAMPLE* __restrict out = source->Buffer[0];
  const JSAMPLE* __restrict red = source->Colormap[0];
  const JSAMPLE* __restrict green = source->Colormap[1];
  const JSAMPLE* __restrict blue = source->Colormap[2];
  const JDIMENSION width = cinfo->image_width;
  // Pad bytes are left out: a row 5 pixels wide takes 8 bytes, and the last 3 are not looked at.
  for (JDIMENSION col = 0; col < width; ++col) {
    const int index = in[col];
    out[3 * col] = red[index];
    out[3 * col + 1] = green[index];
    out[3 * col + 2] = blue[index];
  }
  return 1;
}

// The pixel array of a memory stream is read where it lies, once the stream is known to hold
// all of it; any other stream is read into WholeImage.
bool UseStreamRows(j_compress_ptr cinfo, TBmpSource* source) {
  auto* memory = dynamic_cast<TCustomMemoryStream*>(source->InputStream);
  if (memory == nullptr) return false;
  const std::int64_t at = memory->Position();
  // The product needs 64 bits: 65500 rows of 196500 bytes come to about 12.9 billion.
  const std::int64_t bytes = static_cast<std::int64_t>(source->RowWidth) * cinfo->image_height;
  if (at > memory->Size() || memory->Size() - at < bytes) {
    memory->SetPosition(memory->Size());
    ERREXIT(cinfo, JERR_INPUT_EOF);
  }
  // This points into the stream's own memory, so the stream must not be resized or freed before
  // the last row has been fetched.
  source->StreamRows = static_cast<JSAMPROW>(memory->Memory()) + at;
  // Leaves the stream just past the pixels, where reading them row by row would have left it.
  memory->SetPosition(at + bytes);
  return true;
}

JDIMENSION PreloadImage(j_compress_ptr cinfo, TBmpSource* source) {
  if (!UseStreamRows(cinfo, source)) {
    for (JDIMENSION row = 0; row < cinfo->image_height; ++row) {
      JSAMPARRAY image = (*cinfo->mem->access_virt_sarray)(reinterpret_cast<j_common_ptr>(cinfo),
                                                           source->WholeImage, row, 1, TRUE);
      // RowWidth includes the padding, which keeps the next read at the start of a row.
      ReadOrFail(source, image[0], source->RowWidth);
    }
  }
  source->GetPixelRows = source->BitsPerPixel == 8 ? Get8BitRow : Get24BitRow;
  // One past the last row, as StoredRow decrements before use. The call below then delivers the
  // top row, so the caller's first request gets a row like any other.
  source->SourceRow = cinfo->image_height;
  return (*source->GetPixelRows)(cinfo, source);
}

void StartInput(j_compress_ptr cinfo, TBmpSource* source) {
  auto common = reinterpret_cast<j_common_ptr>(cinfo);

  JOCTET file_header[14];
  ReadOrFail(source, file_header, sizeof file_header);
  if (file_header[0] != 'B' || file_header[1] != 'M') ERREXIT(cinfo, cdBmpNotBmp);
  const std::int32_t pixel_offset = LoadLE32(file_header + 10);

  JOCTET info[64];
  ReadOrFail(source, info, 4);
  const std::int32_t header_size = LoadLE32(info);
  // The upper bound is also the size of info, so the read below cannot overrun it. Sizes in
  // between that have no case, such as 52, are refused by the switch.
  if (header_size < 12 || header_size > 64) ERREXIT(cinfo, cdBmpBadHeader);
  ReadOrFail(source, info + 4, header_size - 4);

  std::int32_t width = 0, height = 0, colors_used = 0;
  unsigned planes = 0;
  int entry_size = 0;
  switch (header_size) {
    case 12:
      width = static_cast<std::int32_t>(LoadLE16(info + 4));
      height = static_cast<std::int32_t>(LoadLE16(info + 6));
      planes = LoadLE16(info + 8);
      source->BitsPerPixel = static_cast<std::int32_t>(LoadLE16(info + 10));
      if (source->BitsPerPixel == 8) {
        TRACEMS2(cinfo, 1, cdBmpTraceOs2_8, width, height);
      } else if (source->BitsPerPixel == 24) {
        TRACEMS2(cinfo, 1, cdBmpTraceOs2_24, width, height);
      } else {
        ERREXIT(cinfo, cdBmpBadDepth);
      }
      if (planes != 1) ERREXIT(cinfo, cdBmpBadPlanes);
      entry_size = 3;
      break;
    case 40:
    case 64: {
      // The OS/2 2.x header starts like the Windows one; its last 24 bytes are not needed.
      width = LoadLE32(info + 4);
      height = LoadLE32(info + 8);
      planes = LoadLE16(info + 12);
      source->BitsPerPixel = static_cast<std::int32_t>(LoadLE16(info + 14));
      const std::int32_t compression = LoadLE32(info + 16);
      const std::int32_t x_per_metre = LoadLE32(info + 24);
      const std::int32_t y_per_metre = LoadLE32(info + 28);
      colors_used = LoadLE32(info + 32);
      if (source->BitsPerPixel == 8) {
        TRACEMS2(cinfo, 1, cdBmpTrace8, width, height);
      } else if (source->BitsPerPixel == 24) {
        TRACEMS2(cinfo, 1, cdBmpTrace24, width, height);
      } else {
        ERREXIT(cinfo, cdBmpBadDepth);
      }
      if (planes != 1) ERREXIT(cinfo, cdBmpBadPlanes);
      if (compression != 0) ERREXIT(cinfo, cdBmpCompressed);
      // The file counts pixels per metre and density unit 2 means dots per centimetre, so 2835
      // becomes 28. Without two positive values the compressor's earlier density stays.
      if (x_per_metre > 0 && y_per_metre > 0) {
        cinfo->X_density = static_cast<UINT16>(x_per_metre / 100);
        cinfo->Y_density = static_cast<UINT16>(y_per_metre / 100);
        cinfo->density_unit = 2;
      }
      entry_size = 4;
      break;
    }
    default:
      ERREXIT(cinfo, cdBmpBadHeader);
  }

  // Counts the bytes between the headers and the pixels, less the colour map further down. With a
  // 40-byte header, 256 colours and an offset of 1078: 1078 - 54 = 1024, and 1024 - 256 * 4 = 0. A
  // negative result means the pixels would overlap what has been read.
  std::int64_t gap = static_cast<std::int64_t>(pixel_offset) - (header_size + 14);

  if (source->BitsPerPixel == 8) {
    // Zero stands for a full table. The 12-byte header has no such field and so ends up here too.
    if (colors_used <= 0) colors_used = 256;
    if (colors_used > 256) ERREXIT(cinfo, cdBmpBadColormap);
    // The table always has 256 columns, those beyond the colours used black, so that any pixel
    // byte indexes inside it.
    source->Colormap = (*cinfo->mem->alloc_sarray)(common, JPOOL_IMAGE, 256, 3);
    for (int c = 0; c < 3; ++c) std::memset(source->Colormap[c], 0, 256);
    ReadColormap(source, colors_used, entry_size);
    gap -= static_cast<std::int64_t>(colors_used) * entry_size;
  }

  if (gap < 0) ERREXIT(cinfo, cdBmpBadHeader);
  // Skipping by reading needs no seek, and a stream that ends within the gap fails as end of
  // input.
  for (; gap > 0; --gap) ReadByte(source);

  // A BMP stored top-down has a negative height and is refused here as well.
  if (width <= 0 || height <= 0) ERREXIT(cinfo, JERR_EMPTY_IMAGE);
  if (width > JPEG_MAX_DIMENSION || height > JPEG_MAX_DIMENSION)
    ERREXIT1(cinfo, JERR_IMAGE_TOO_BIG, JPEG_MAX_DIMENSION);

  const JDIMENSION w = static_cast<JDIMENSION>(width);
  const JDIMENSION h = static_cast<JDIMENSION>(height);
  // Rows are padded to a multiple of 4 bytes: 5 pixels at 24 bits take 15 bytes, rounded up to 16.
  source->RowWidth = source->BitsPerPixel == 24 ? w * 3 : w;
  while ((source->RowWidth & 3) != 0) ++source->RowWidth;

  // The rows of a memory stream are read where they lie (PreloadImage): no whole image is held
  // apart for them.
  if (dynamic_cast<TCustomMemoryStream*>(source->InputStream) == nullptr) {
    // This only registers the array. The library gives it memory in jpeg_start_compress, which is
    // why the pixels are read at the first row request and not here.
    source->WholeImage =
        (*cinfo->mem->request_virt_sarray)(common, JPOOL_IMAGE, FALSE, source->RowWidth, h, 1);
  }
  source->GetPixelRows = PreloadImage;
  source->Buffer = (*cinfo->mem->alloc_sarray)(common, JPOOL_IMAGE, w * 3, 1);
  source->BufferHeight = 1;

  // Holds for 8-bit files too, since Get8BitRow expands each index to three samples.
  cinfo->in_color_space = JCS_RGB;
  cinfo->input_components = 3;
  cinfo->data_precision = 8;
  cinfo->image_width = w;
  cinfo->image_height = h;
}

void FinishInput(j_compress_ptr, TBmpSource*) {}

}  // namespace

TBmpSource* CreateBmpReader(j_compress_ptr cinfo) {
  auto* source = static_cast<TBmpSource*>((*cinfo->mem->alloc_small)(
      reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE, sizeof(TBmpSource)));
  // Pool memory is not cleared by the library, and StoredRow relies on a null StreamRows to choose
  // WholeImage.
  std::memset(source, 0, sizeof *source);
  source->Compressor = cinfo;
  source->StartInput = StartInput;
  source->FinishInput = FinishInput;
  return source;
}
