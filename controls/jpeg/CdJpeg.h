// The module records of the BMP writer (wrbmp) and the BMP reader (RdBmp), and the message
// codes of both modules. The records live in the codec's image pool and die with it, so they
// hold nothing that needs a destructor.
#pragma once

#include <cstdint>
#include <cstdio>  // jpeglib.h needs FILE and size_t first

#include <jerror.h>
#include <jpeglib.h>

class TStream;

// The modules' messages form one add-on table of 19 codes. They sit above the library's own
// table (which in this library release already reaches past 120), so that no code of ours
// shadows one of the library's.
enum TBmpMessageCode : int {
  cdFirstAddonCode = 1000,
  cdBmpBadColormap = cdFirstAddonCode + 1,
  cdBmpBadDepth = cdFirstAddonCode + 2,
  cdBmpBadHeader = cdFirstAddonCode + 3,
  cdBmpBadPlanes = cdFirstAddonCode + 4,
  cdBmpColorSpace = cdFirstAddonCode + 5,
  cdBmpCompressed = cdFirstAddonCode + 6,
  cdBmpNotBmp = cdFirstAddonCode + 7,
  cdBmpTrace24 = cdFirstAddonCode + 8,
  cdBmpTrace8 = cdFirstAddonCode + 9,
  cdBmpTraceOs2_24 = cdFirstAddonCode + 10,
  cdBmpTraceOs2_8 = cdFirstAddonCode + 11,
  cdBmpTooManyColors = cdFirstAddonCode + 14,
  cdLastAddonCode = cdFirstAddonCode + 18,
};
static_assert(static_cast<int>(cdFirstAddonCode) > static_cast<int>(JMSG_LASTMSGCODE),
              "add-on codes must not overlap the library's");

// The add-on message table, cdFirstAddonCode to cdLastAddonCode; unused codes are null and
// format as the library's "bogus message code".
extern const char* const kBmpAddonMessages[cdLastAddonCode - cdFirstAddonCode + 1];

struct TBmpDest;
using TBmpDestProc = void (*)(j_decompress_ptr cinfo, TBmpDest* dinfo);
using TBmpPutRowsProc = void (*)(j_decompress_ptr cinfo, TBmpDest* dinfo, JDIMENSION rows_supplied);

// BMP writer: collects the decoded rows and writes the whole BMP image at the end.
struct TBmpDest {
  TBmpDestProc StartOutput;
  TBmpPutRowsProc PutPixelRows;
  TBmpDestProc FinishOutput;
  TStream* OutputStream;  // not owned
  JSAMPARRAY Buffer;      // one row, filled by jpeg_read_scanlines
  JDIMENSION BufferHeight;
  bool IsOs2;
  jvirt_sarray_ptr WholeImage;  // rows in BMP layout, image top row at index 0
  JDIMENSION DataWidth;
  JDIMENSION RowWidth;
  std::int32_t PadBytes;
  JDIMENSION CurOutputRow;
  // With an in-memory output stream: the stream's pixel rows, into which the rows are decoded
  // in place (Buffer then points at the row due next); null when the rows go to WholeImage.
  JSAMPROW StreamRows;
  JSAMPROW OwnRow;  // Buffer's own row
};

struct TBmpSource;
using TBmpSourceProc = void (*)(j_compress_ptr cinfo, TBmpSource* sinfo);
using TBmpGetRowsProc = JDIMENSION (*)(j_compress_ptr cinfo, TBmpSource* sinfo);

// BMP reader: reads the headers up front, the pixel array on the first row request, and hands
// the rows out top row first as red, green, blue.
struct TBmpSource {
  TBmpSourceProc StartInput;
  TBmpGetRowsProc GetPixelRows;
  TBmpSourceProc FinishInput;
  TStream* InputStream;  // not owned
  JSAMPARRAY Buffer;     // one row of width * 3 samples
  JDIMENSION BufferHeight;
  j_compress_ptr Compressor;
  JSAMPARRAY Colormap;          // rows red, green, blue; 8-bit images only
  jvirt_sarray_ptr WholeImage;  // rows in file order: row 0 is the image's bottom row
  JDIMENSION SourceRow;
  JDIMENSION RowWidth;
  std::int32_t BitsPerPixel;
  // With an in-memory input stream: its pixel rows in file order, read where they lie in place
  // of WholeImage; null otherwise.
  JSAMPROW StreamRows;
};

// Copies `pixels` three-byte pixels from in to out with the first and third byte of each
// exchanged (red, green, blue to blue, green, red and back). in and out are the same row (a swap
// in place) or do not overlap.
void SwapRedAndBlue(const JSAMPLE* in, JSAMPLE* out, JDIMENSION pixels);
