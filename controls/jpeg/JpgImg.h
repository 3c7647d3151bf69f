// The JPEG image control: an image control that holds the bytes of one JPEG file, decodes
// them into its Picture with selectable settings, and encodes its Picture as a JPEG file.
#pragma once

#include <cstdint>
#include <cstdio>

#include <jpeglib.h>

#include "platform/base/base.h"
#include "platform/ui/image.h"

enum class TNumOfColors : std::uint8_t { _16, _256, TrueColor };
enum class TDCTMethod : std::uint8_t { Integ, FastInteg, FloatingPoint };
enum class TDither : std::uint8_t { None, FS, Ordered };
using TDelta = std::uint8_t;          // 1..100
using t_jpeg_quality = std::uint8_t;  // 0..100

QUILTARA_EXCEPTION(EJPEGException, Exception);

class TCustomJPEGImage : public TImage {
 public:
  explicit TCustomJPEGImage(TComponent* AOwner);
  ~TCustomJPEGImage() override;
  AnsiString ClassName() const override { return "TCustomJPEGImage"; }

  // The bytes of the JPEG file last loaded; empty when none.
  TMemoryStream* JpegData;

  TNumOfColors NumOfColors() const { return num_of_colors_; }
  void SetNumOfColors(TNumOfColors Value);
  TDCTMethod DCTMethod() const { return dct_method_; }
  void SetDCTMethod(TDCTMethod Value);
  TDither Dither() const { return dither_; }
  void SetDither(TDither Value);

  // The four flags share one setter: 0 FastProcessing, 1 GrayScale, 2 NoSmooth, 3 OnePass.
  bool FastProcessing() const { return flags_[0]; }
  bool GrayScale() const { return flags_[1]; }
  bool NoSmooth() const { return flags_[2]; }
  bool OnePass() const { return flags_[3]; }
  void SetFlagOption(int Index, bool Value);
  void SetFastProcessing(bool Value) { SetFlagOption(0, Value); }
  void SetGrayScale(bool Value) { SetFlagOption(1, Value); }
  void SetNoSmooth(bool Value) { SetFlagOption(2, Value); }
  void SetOnePass(bool Value) { SetFlagOption(3, Value); }

  TDelta ProgressStep() const { return progress_step_; }
  // Kept within 1..100, the type's range.
  void SetProgressStep(TDelta Value);
  t_jpeg_quality Quality() const { return quality_; }
  // Kept within 0..100, the type's range.
  void SetQuality(t_jpeg_quality Value);
  bool Progressive() const { return progressive_; }
  void SetProgressive(bool Value) { progressive_ = Value; }

  // Called with the control as sender at every ProgressStep percent of a decode or encode.
  TNotifyEvent OnProgress;

  // Reads the whole file into JpegData and decodes it (the same as writing FileName).
  void LoadJpegFile(const AnsiString& FileName);
  // Writes Picture as a JPEG file. The file is written under a temporary name beside it and
  // renamed only when complete, so a failure leaves any earlier file untouched.
  void SaveJpegFile(const AnsiString& FileName);
  // Encodes Picture's bitmap as JPEG onto Stream (nothing when Stream is null).
  void EncodeToStream(TStream* Stream);
  // Decodes JpegData into Picture with the current settings; does nothing while loading.
  void DecodeImage();
  void ApplyDecodeOptions(j_decompress_ptr cinfo);

  // The processor of comment markers: skips the segment.
  static boolean SkipCommentMarker(j_decompress_ptr cinfo);
  static int ReadMarkerByte(j_decompress_ptr cinfo);

 protected:
  const AnsiString& FileName() const { return file_name_; }
  void SetFileName(const AnsiString& Value);

 private:
  void Progress(JDIMENSION done, JDIMENSION total, int& last_percent);

  TNumOfColors num_of_colors_ = TNumOfColors::_256;
  TDCTMethod dct_method_ = TDCTMethod::Integ;
  TDither dither_ = TDither::FS;
  bool flags_[4] = {false, false, false, false};
  AnsiString file_name_;
  TDelta progress_step_ = 10;
  t_jpeg_quality quality_ = 75;
  bool progressive_ = false;
};

class TJPEGImage : public TCustomJPEGImage {
 public:
  explicit TJPEGImage(TComponent* AOwner) : TCustomJPEGImage(AOwner) {}
  AnsiString ClassName() const override { return "TJPEGImage"; }
  using TCustomJPEGImage::FileName;
  using TCustomJPEGImage::SetFileName;
};
