#include "controls/jpeg/wrbmp.h"

#include <cstring>

#include <jerror.h>

#include "platform/base/streams.h"

// Every function here may leave through the error manager's longjmp, so none holds an object
// with a destructor.

namespace {

void StoreLE16(JOCTET* p, unsigned value) {
  p[0] = static_cast<JOCTET>(value & 0xFF);
  p[1] = static_cast<JOCTET>((value >> 8) & 0xFF);
}

void StoreLE32(JOCTET* p, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<JOCTET>((value >> (8 * i)) & 0xFF);
}

void WriteOrFail(j_decompress_ptr cinfo, TBmpDest* dest, const void* data, std::int64_t count) {
  if (dest->OutputStream->Write(data, count) != count) ERREXIT(cinfo, JERR_FILE_WRITE);
}

// Colour output without a colour map: the library then delivers blue, green, red (asked for at
// creation), the order of a 24-bit BMP row.
bool IsTrueColor(j_decompress_ptr cinfo) {
  return (cinfo->out_color_space == JCS_RGB || cinfo->out_color_space == JCS_EXT_BGR) &&
         !cinfo->quantize_colors;
}

int ColormapEntries(j_decompress_ptr cinfo) {
  return IsTrueColor(cinfo) ? 0 : 256;
}

std::uint32_t HeaderSize(j_decompress_ptr cinfo, const TBmpDest* dest) {
  const auto entries = static_cast<std::uint32_t>(ColormapEntries(cinfo));
  return dest->IsOs2 ? 14 + 12 + 3 * entries : 14 + 40 + 4 * entries;
}

std::uint32_t FileSize(j_decompress_ptr cinfo, const TBmpDest* dest) {
  return HeaderSize(cinfo, dest) + dest->RowWidth * cinfo->output_height;
}

// Where decoded row n (0 is the image's top row) lies in the stream: BMP rows run bottom-up.
JSAMPROW StreamRow(j_decompress_ptr cinfo, const TBmpDest* dest, JDIMENSION n) {
  return dest->StreamRows + static_cast<std::size_t>(cinfo->output_height - 1 - n) * dest->RowWidth;
}

// An in-memory stream is sized to the whole file now, and the decoder writes every row straight
// into its place there: the image is neither buffered apart nor copied at the end. Any other
// stream gets the rows from WholeImage when the decode ends.
void StartOutput(j_decompress_ptr cinfo, TBmpDest* dest) {
  auto* memory = dynamic_cast<TMemoryStream*>(dest->OutputStream);
  // Without a whole image of its own the writer has nowhere but a memory stream to keep rows.
  if (memory == nullptr && dest->WholeImage == nullptr) ERREXIT(cinfo, JERR_VIRTUAL_BUG);
  if (memory == nullptr || cinfo->output_height == 0) return;
  memory->SetSize(FileSize(cinfo, dest));
  dest->StreamRows = static_cast<JSAMPROW>(memory->Memory()) + HeaderSize(cinfo, dest);
  dest->OwnRow = dest->Buffer[0];
  dest->Buffer[0] = StreamRow(cinfo, dest, dest->CurOutputRow);
}

// The row that Buffer holds is to be kept as row CurOutputRow: returns where it now lies, and
// makes Buffer ready for the next one.
JSAMPROW NextStoredRow(j_decompress_ptr cinfo, TBmpDest* dest) {
  if (dest->StreamRows != nullptr) {
    JSAMPROW row = dest->Buffer[0];
    ++dest->CurOutputRow;
    dest->Buffer[0] = dest->CurOutputRow < cinfo->output_height
                          ? StreamRow(cinfo, dest, dest->CurOutputRow)
                          : dest->OwnRow;
    return row;
  }
  JSAMPARRAY rows = (*cinfo->mem->access_virt_sarray)(
      reinterpret_cast<j_common_ptr>(cinfo), dest->WholeImage, dest->CurOutputRow, 1, TRUE);
  ++dest->CurOutputRow;
  return rows[0];
}

// The row comes from the library in BMP order already (blue, green, red at 24 bits; a grey level
// or a colour-map index at 8 bits): it is kept as it is, followed by zero pad bytes.
void PutRow(j_decompress_ptr cinfo, TBmpDest* dest) {
  const JSAMPLE* in = dest->Buffer[0];
  JSAMPROW out = NextStoredRow(cinfo, dest);
  if (out != in) std::memcpy(out, in, dest->DataWidth);
  std::memset(out + dest->DataWidth, 0, static_cast<std::size_t>(dest->PadBytes));
}

void Put24BitRows(j_decompress_ptr cinfo, TBmpDest* dest, JDIMENSION) {
  PutRow(cinfo, dest);
}

void Put8BitRows(j_decompress_ptr cinfo, TBmpDest* dest, JDIMENSION) {
  PutRow(cinfo, dest);
}

void WriteColormap(j_decompress_ptr cinfo, TBmpDest* dest, int entries, int entry_size) {
  JOCTET table[256 * 4];
  int count;
  const JSAMPARRAY map = cinfo->colormap;
  if (map != nullptr) {
    count = cinfo->actual_number_of_colors;
    if (count > entries) ERREXIT1(cinfo, cdBmpTooManyColors, count);
    JOCTET* p = table;
    for (int i = 0; i < count; ++i) {
      if (cinfo->out_color_components == 3) {
        *p++ = map[2][i];
        *p++ = map[1][i];
        *p++ = map[0][i];
      } else {
        *p++ = map[0][i];
        *p++ = map[0][i];
        *p++ = map[0][i];
      }
      if (entry_size == 4) *p++ = 0;
    }
  } else {
    count = 256;
    if (count > entries) ERREXIT1(cinfo, cdBmpTooManyColors, count);
    JOCTET* p = table;
    for (int i = 0; i < count; ++i) {
      *p++ = static_cast<JOCTET>(i);
      *p++ = static_cast<JOCTET>(i);
      *p++ = static_cast<JOCTET>(i);
      if (entry_size == 4) *p++ = 0;
    }
  }
  std::memset(table + count * entry_size, 0,
              static_cast<std::size_t>((entries - count) * entry_size));
  WriteOrFail(cinfo, dest, table, static_cast<std::int64_t>(entries) * entry_size);
}

// Sizes an in-memory stream once to the whole file, then starts the image at byte 0.
void PrepareStream(TBmpDest* dest, std::uint32_t file_size) {
  if (auto* memory = dynamic_cast<TMemoryStream*>(dest->OutputStream)) memory->SetSize(file_size);
  dest->OutputStream->SetPosition(0);
}

void WriteFileHeader(j_decompress_ptr cinfo, TBmpDest* dest, std::uint32_t header_size) {
  JOCTET header[14] = {};
  const std::uint32_t file_size = FileSize(cinfo, dest);
  PrepareStream(dest, file_size);
  header[0] = 'B';
  header[1] = 'M';
  StoreLE32(header + 2, file_size);
  StoreLE32(header + 10, header_size);
  WriteOrFail(cinfo, dest, header, sizeof header);
}

void WriteBmpHeader(j_decompress_ptr cinfo, TBmpDest* dest) {
  const int entries = ColormapEntries(cinfo);
  const unsigned bits = entries == 0 ? 24 : 8;
  WriteFileHeader(cinfo, dest, HeaderSize(cinfo, dest));

  JOCTET info[40] = {};
  StoreLE32(info + 0, 40);
  StoreLE32(info + 4, cinfo->output_width);
  StoreLE32(info + 8, cinfo->output_height);
  StoreLE16(info + 12, 1);
  StoreLE16(info + 14, bits);
  if (cinfo->density_unit == 2) {
    StoreLE32(info + 24, static_cast<std::uint32_t>(cinfo->X_density) * 100);
    StoreLE32(info + 28, static_cast<std::uint32_t>(cinfo->Y_density) * 100);
  }
  StoreLE32(info + 32, static_cast<std::uint32_t>(entries));
  WriteOrFail(cinfo, dest, info, sizeof info);
  if (entries > 0) WriteColormap(cinfo, dest, entries, 4);
}

void WriteOs2Header(j_decompress_ptr cinfo, TBmpDest* dest) {
  const int entries = ColormapEntries(cinfo);
  const unsigned bits = entries == 0 ? 24 : 8;
  WriteFileHeader(cinfo, dest, HeaderSize(cinfo, dest));

  JOCTET core[12] = {};
  StoreLE32(core + 0, 12);
  StoreLE16(core + 4, cinfo->output_width);
  StoreLE16(core + 6, cinfo->output_height);
  StoreLE16(core + 8, 1);
  StoreLE16(core + 10, bits);
  WriteOrFail(cinfo, dest, core, sizeof core);
  if (entries > 0) WriteColormap(cinfo, dest, entries, 3);
}

void FinishOutput(j_decompress_ptr cinfo, TBmpDest* dest) {
  if (dest->IsOs2) {
    WriteOs2Header(cinfo, dest);
  } else {
    WriteBmpHeader(cinfo, dest);
  }
  if (dest->StreamRows != nullptr) {
    // The rows are in place already.
    dest->OutputStream->SetPosition(FileSize(cinfo, dest));
    return;
  }
  // BMP rows run bottom-up.
  for (JDIMENSION row = cinfo->output_height; row > 0; --row) {
    JSAMPARRAY image = (*cinfo->mem->access_virt_sarray)(reinterpret_cast<j_common_ptr>(cinfo),
                                                         dest->WholeImage, row - 1, 1, FALSE);
    WriteOrFail(cinfo, dest, image[0], dest->RowWidth);
  }
}

}  // namespace

TBmpDest* CreateBmpWriter(j_decompress_ptr cinfo, bool is_os2, TStream* output) {
  auto common = reinterpret_cast<j_common_ptr>(cinfo);
  auto* dest =
      static_cast<TBmpDest*>((*cinfo->mem->alloc_small)(common, JPOOL_IMAGE, sizeof(TBmpDest)));
  std::memset(dest, 0, sizeof *dest);
  dest->StartOutput = StartOutput;
  dest->FinishOutput = FinishOutput;
  dest->IsOs2 = is_os2;

  if (cinfo->out_color_space == JCS_GRAYSCALE) {
    dest->PutPixelRows = Put8BitRows;
  } else if (cinfo->out_color_space == JCS_RGB) {
    dest->PutPixelRows = cinfo->quantize_colors ? Put8BitRows : Put24BitRows;
    // The library's colour conversion writes the same values in BMP order: no swap per pixel.
    if (!cinfo->quantize_colors) cinfo->out_color_space = JCS_EXT_BGR;
  } else {
    ERREXIT(cinfo, cdBmpColorSpace);
  }

  jpeg_calc_output_dimensions(cinfo);

  dest->DataWidth = cinfo->output_width * static_cast<JDIMENSION>(cinfo->output_components);
  dest->RowWidth = dest->DataWidth;
  while ((dest->RowWidth & 3) != 0) ++dest->RowWidth;
  dest->PadBytes = static_cast<std::int32_t>(dest->RowWidth - dest->DataWidth);

  // The file size field has 32 bits; refuse before anything is allocated for the image.
  const std::uint64_t entries = static_cast<std::uint64_t>(ColormapEntries(cinfo));
  const std::uint64_t header_size = is_os2 ? 14 + 12 + 3 * entries : 14 + 40 + 4 * entries;
  if (header_size + static_cast<std::uint64_t>(dest->RowWidth) * cinfo->output_height >
      0xFFFFFFFFull) {
    ERREXIT1(cinfo, JERR_IMAGE_TOO_BIG, JPEG_MAX_DIMENSION);
  }

  // An in-memory stream takes the rows in place (StartOutput): no whole image is held apart.
  dest->OutputStream = output;
  if (dynamic_cast<TMemoryStream*>(output) == nullptr) {
    dest->WholeImage = (*cinfo->mem->request_virt_sarray)(common, JPOOL_IMAGE, FALSE,
                                                          dest->RowWidth, cinfo->output_height, 1);
  }
  dest->CurOutputRow = 0;
  dest->Buffer = (*cinfo->mem->alloc_sarray)(common, JPOOL_IMAGE, dest->RowWidth, 1);
  dest->BufferHeight = 1;
  return dest;
}
