/*
 * Shows a JPEG file as the bitmap of an image control and encodes that bitmap back to JPEG.
 * SetFileName reads the compressed bytes into JpegData; DecodeImage runs them through the library
 * into an in-memory BMP, which the bitmap then loads. The setters of decoding options decode the
 * same bytes again. EncodeToStream goes the other way, from the bitmap through an in-memory BMP to
 * the library, and leaves JpegData alone. Both make their library calls under jpeg_layer::Guard,
 * whose false result stands for a library error.
 */
#include "controls/jpeg/JpgImg.h"

#include <cstdlib>

#include <jerror.h>

#include "controls/jpeg/RdBmp.h"
#include "controls/jpeg/jpeg_layer.h"
#include "controls/jpeg/wrbmp.h"
#include "platform/base/file_replace.h"
#include "platform/base/files.h"
#include "platform/base/streams.h"
#include "platform/gdi/bitmap.h"
#include "platform/ui/published.h"

namespace {

J_DCT_METHOD LibraryDctMethod(TDCTMethod method) {
  switch (method) {
    case TDCTMethod::FastInteg:
      return JDCT_IFAST;
    case TDCTMethod::FloatingPoint:
      return JDCT_FLOAT;
    case TDCTMethod::Integ:
      break;
  }
  return JDCT_ISLOW;
}

// The picture goes into a bitmap, which holds at most plat::kMaxBitmapPixels.
void RefuseTooLarge(JDIMENSION width, JDIMENSION height) {
  // Multiplied in 64 bits: 65,500 x 65,500 is 4,290,250,000, more than a signed 32-bit integer
  // holds.
  if (static_cast<long long>(width) * height <= plat::kMaxBitmapPixels) return;
  throw EJPEGException(Format("The picture is too large: %u x %u pixels (at most %lld)", width,
                              height, plat::kMaxBitmapPixels));
}

}  // namespace

// JpegData has to exist before the body runs, since SetFileName clears it and the setters call
// DecodeImage. With no data yet, those calls only empty the picture.
TCustomJPEGImage::TCustomJPEGImage(TComponent* AOwner)
    : TImage(AOwner), JpegData(new TMemoryStream) {
  SetFileName("");
  SetNumOfColors(TNumOfColors::_256);
  SetDCTMethod(TDCTMethod::Integ);
  SetDither(TDither::FS);
  SetGrayScale(false);
  SetNoSmooth(false);
  SetOnePass(false);
  SetProgressStep(10);
  SetQuality(75);
}

TCustomJPEGImage::~TCustomJPEGImage() {
  delete JpegData;
}

void TCustomJPEGImage::SetNumOfColors(TNumOfColors Value) {
  num_of_colors_ = Value;
  DecodeImage();
}

void TCustomJPEGImage::SetDCTMethod(TDCTMethod Value) {
  dct_method_ = Value;
  DecodeImage();
}

void TCustomJPEGImage::SetDither(TDither Value) {
  dither_ = Value;
  DecodeImage();
}

void TCustomJPEGImage::SetFlagOption(int Index, bool Value) {
  // An index outside the four flags is ignored without decoding.
  if (Index < 0 || Index > 3) return;
  flags_[Index] = Value;
  DecodeImage();
}

void TCustomJPEGImage::SetProgressStep(TDelta Value) {
  // Never below 1, because Progress takes a remainder by this value.
  progress_step_ = Value < 1 ? 1 : Value > 100 ? 100 : Value;
}

void TCustomJPEGImage::SetQuality(t_jpeg_quality Value) {
  // Takes effect at the next encoding; the shown picture does not depend on it, so nothing is
  // decoded.
  quality_ = Value > 100 ? 100 : Value;
}

void TCustomJPEGImage::SetFileName(const AnsiString& Value) {
  file_name_ = Value;
  if (Value.empty()) {
    JpegData->Clear();
  } else {
    TFileStream file(Value, fmOpenRead | fmShareExclusive);
    // The whole file is copied into memory and closed before decoding, so later option changes
    // need no file access.
    JpegData->LoadFromStream(file);
  }
  DecodeImage();
}

void TCustomJPEGImage::LoadJpegFile(const AnsiString& FileName) {
  SetFileName(FileName);
}

void TCustomJPEGImage::ApplyDecodeOptions(j_decompress_ptr cinfo) {
  cinfo->err->trace_level = 0;
  switch (num_of_colors_) {
    case TNumOfColors::_16:
      cinfo->quantize_colors = TRUE;
      cinfo->desired_number_of_colors = 16;
      break;
    case TNumOfColors::_256:
      cinfo->quantize_colors = TRUE;
      cinfo->desired_number_of_colors = 256;
      break;
    case TNumOfColors::TrueColor:
      break;
  }
  cinfo->dct_method = LibraryDctMethod(dct_method_);
  switch (dither_) {
    case TDither::None:
      cinfo->dither_mode = JDITHER_NONE;
      break;
    case TDither::FS:
      cinfo->dither_mode = JDITHER_FS;
      break;
    case TDither::Ordered:
      cinfo->dither_mode = JDITHER_ORDERED;
      break;
  }
  // Comes after the individual choices because it overrides the dither and DCT settings made
  // above. The flags below can only restrict the result further.
  if (FastProcessing()) {
    cinfo->two_pass_quantize = FALSE;
    cinfo->dither_mode = JDITHER_ORDERED;
    if (!cinfo->quantize_colors) cinfo->desired_number_of_colors = 216;
    cinfo->dct_method = JDCT_IFAST;
    cinfo->do_fancy_upsampling = FALSE;
  }
  if (GrayScale()) cinfo->out_color_space = JCS_GRAYSCALE;
  if (NoSmooth()) cinfo->do_fancy_upsampling = FALSE;
  if (OnePass()) cinfo->two_pass_quantize = FALSE;
}

// Runs inside library frames: leaves only through the error manager.
int TCustomJPEGImage::ReadMarkerByte(j_decompress_ptr cinfo) {
  jpeg_source_mgr* src = cinfo->src;
  // Skipping a comment keeps no state to resume from, so a source that can deliver no more bytes
  // is an error here, not a pause.
  if (src->bytes_in_buffer == 0 && !(*src->fill_input_buffer)(cinfo))
    ERREXIT(cinfo, JERR_CANT_SUSPEND);
  --src->bytes_in_buffer;
  return GETJOCTET(*src->next_input_byte++);
}

boolean TCustomJPEGImage::SkipCommentMarker(j_decompress_ptr cinfo) {
  // The length is stored high byte first and counts its own two bytes: 0x00 0x10 means 16, which
  // leaves 14 bytes to skip.
  long length = static_cast<long>(ReadMarkerByte(cinfo)) << 8;
  length += ReadMarkerByte(cinfo);
  for (length -= 2; length > 0; --length) ReadMarkerByte(cinfo);
  return TRUE;
}

void TCustomJPEGImage::Progress(JDIMENSION done, JDIMENSION total, int& last_percent) {
  // Fires once per whole percentage that is a multiple of the step. With step 10 and 1000 rows,
  // row 100 fires and rows 101 to 109 repeat 10 and do not; with 7 rows only the last one, at 100,
  // fires. The total must not be 0.
  const int percent = static_cast<int>(static_cast<std::uint64_t>(done) * 100 / total);
  if (percent != last_percent && percent % progress_step_ == 0) {
    last_percent = percent;
    if (OnProgress) OnProgress(this);
  }
}

void TCustomJPEGImage::DecodeImage() {
  // While the component is being loaded, each stored property goes through its setter; without
  // this test each would decode the picture.
  if (ComponentState().Contains(csLoading)) return;
  JpegData->SetPosition(0);
  if (JpegData->Size() == 0) {
    Picture()->SetGraphic(nullptr);
    Invalidate();
    return;
  }

  // Zeroed so that jpeg_destroy_decompress below finds a null memory manager, and does nothing, if
  // an exception comes before the object is created.
  jpeg_decompress_struct cinfo{};
  jpeg_layer::ErrorManager err;
  TMemoryStream bmp;
  TBmpDest* dest = nullptr;
  int last_percent = 0;
  // Library errors come back here by longjmp: nothing in this body owns a destructor.
  auto body = [&] {
    // Set before the create call, which can already report errors through it.
    cinfo.err = jpeg_layer::SetUpErrorManager(err);
    jpeg_create_decompress(&cinfo);
    jpeg_set_marker_processor(&cinfo, JPEG_COM, SkipCommentMarker);
    // Of these settings only the trace level outlasts jpeg_read_header.
    ApplyDecodeOptions(&cinfo);
    jpeg_layer::InstallSource(&cinfo, JpegData);
    jpeg_read_header(&cinfo, TRUE);
    // Reading the header reset the settings to the image's defaults.
    ApplyDecodeOptions(&cinfo);
    dest = CreateBmpWriter(&cinfo, false, &bmp);
    // Refused from the header, before anything is decoded or allocated for the picture.
    RefuseTooLarge(cinfo.output_width, cinfo.output_height);
    jpeg_start_decompress(&cinfo);
    dest->StartOutput(&cinfo, dest);
    while (cinfo.output_scanline < cinfo.output_height) {
      // Buffer is read afresh on each turn, since the writer may point it at the next row of the
      // stream.
      const JDIMENSION rows = jpeg_read_scanlines(&cinfo, dest->Buffer, dest->BufferHeight);
      dest->PutPixelRows(&cinfo, dest, rows);
      Progress(cinfo.output_scanline, cinfo.output_height, last_percent);
    }
    // Must precede jpeg_finish_decompress, which releases the image pool that holds the writer's
    // record.
    dest->FinishOutput(&cinfo, dest);
    jpeg_finish_decompress(&cinfo);
  };
  bool finished;
  try {
    finished = jpeg_layer::Guard(err, body);
  } catch (...) {
    // Reached by C++ exceptions, such as the one from RefuseTooLarge or one thrown by an
    // OnProgress handler.
    jpeg_destroy_decompress(&cinfo);
    throw;
  }
  if (!finished) jpeg_layer::Raise(err);
  jpeg_destroy_decompress(&cinfo);
  // A warning counts as failure. The bitmap has not been touched yet, so the previous picture
  // stays.
  if (err.pub.num_warnings != 0) throw EJPEGException("There are warnings");

  bmp.SetPosition(0);
  TBitmap* bitmap = Picture()->Bitmap();
  bitmap->LoadFromStream(&bmp);
  // Reading the palette builds it from the colour table.
  bitmap->SetPalette(bitmap->Palette());
  Invalidate();
}

void TCustomJPEGImage::EncodeToStream(TStream* Stream) {
  if (Stream == nullptr) return;

  jpeg_compress_struct cinfo{};
  jpeg_layer::ErrorManager err;
  TMemoryStream bmp;
  TBmpSource* source = nullptr;
  int last_percent = 0;
  // Library errors come back here by longjmp: nothing in this body owns a destructor.
  auto body = [&] {
    cinfo.err = jpeg_layer::SetUpErrorManager(err);
    jpeg_create_compress(&cinfo);
    // jpeg_set_defaults derives its settings from the input colour space, so this has to be set
    // first.
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    Picture()->Bitmap()->SaveToStream(&bmp);
    bmp.SetPosition(0);
    source = CreateBmpReader(&cinfo);
    // StartInput reads the BMP headers from this stream, so it is assigned before that call.
    source->InputStream = &bmp;
    source->StartInput(&cinfo, source);
    // Picks the file's colour space from the input's once the reader has started; GrayScale then
    // overrides the choice.
    jpeg_default_colorspace(&cinfo);
    if (GrayScale()) jpeg_set_colorspace(&cinfo, JCS_GRAYSCALE);
    cinfo.dct_method = LibraryDctMethod(dct_method_);
    // Optimized coding gathers statistics in an extra pass for smaller output; fast processing
    // does without it.
    cinfo.optimize_coding = FastProcessing() ? FALSE : TRUE;
    // FALSE lets table entries exceed 255 at low quality: quality 10 scales by 500 percent, so an
    // entry of 99 becomes 495.
    jpeg_set_quality(&cinfo, quality_, FALSE);
    // After the colour space, so that the script fits it.
    if (progressive_) jpeg_simple_progression(&cinfo);
    jpeg_layer::InstallDestination(&cinfo, Stream);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
      const JDIMENSION rows = source->GetPixelRows(&cinfo, source);
      jpeg_write_scanlines(&cinfo, source->Buffer, rows);
      Progress(cinfo.next_scanline, cinfo.image_height, last_percent);
    }
    // The reader's record lives in the image pool, which jpeg_finish_compress releases, so this
    // comes first.
    source->FinishInput(&cinfo, source);
    jpeg_finish_compress(&cinfo);
  };
  bool finished;
  try {
    finished = jpeg_layer::Guard(err, body);
  } catch (...) {
    jpeg_destroy_compress(&cinfo);
    throw;
  }
  if (!finished) jpeg_layer::Raise(err);
  jpeg_destroy_compress(&cinfo);
}

void TCustomJPEGImage::SaveJpegFile(const AnsiString& FileName) {
  // Encodes the current picture anew with the present settings; the bytes in JpegData are not
  // copied.
  plat::ReplaceFileWith(FileName, [this](TStream& stream) { EncodeToStream(&stream); });
}

PUBLISHED_ENUM(TNumOfColors, "_16", "_256", "TrueColor");
PUBLISHED_ENUM(TDCTMethod, "Integ", "FastInteg", "FloatingPoint");
PUBLISHED_ENUM(TDither, "None", "FS", "Ordered");

// Only Progressive declares a default; every other setting is always stored.
PUBLISHED_CLASS(TCustomJPEGImage, TImage) {
  Property("NumOfColors", &TCustomJPEGImage::NumOfColors, &TCustomJPEGImage::SetNumOfColors);
  Property("DCTMethod", &TCustomJPEGImage::DCTMethod, &TCustomJPEGImage::SetDCTMethod);
  Property("Dither", &TCustomJPEGImage::Dither, &TCustomJPEGImage::SetDither);
  Property("FastProcessing", &TCustomJPEGImage::FastProcessing,
           &TCustomJPEGImage::SetFastProcessing);
  Property("GrayScale", &TCustomJPEGImage::GrayScale, &TCustomJPEGImage::SetGrayScale);
  Property("NoSmooth", &TCustomJPEGImage::NoSmooth, &TCustomJPEGImage::SetNoSmooth);
  Property("OnePass", &TCustomJPEGImage::OnePass, &TCustomJPEGImage::SetOnePass);
  Property("ProgressStep", &TCustomJPEGImage::ProgressStep, &TCustomJPEGImage::SetProgressStep);
  Event("OnProgress", &TCustomJPEGImage::OnProgress);
  Property("Quality", &TCustomJPEGImage::Quality, &TCustomJPEGImage::SetQuality);
  // A value equal to the default is not stored, so the default must match what a new object starts
  // with.
  Property("Progressive", &TCustomJPEGImage::Progressive, &TCustomJPEGImage::SetProgressive)
      .Default(false);
}

// Publishes FileName here only, so the base class does not store it.
PUBLISHED_CLASS(TJPEGImage, TCustomJPEGImage) {
  Property("FileName", &TJPEGImage::FileName, &TJPEGImage::SetFileName);
}
