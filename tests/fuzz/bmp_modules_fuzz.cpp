// The BMP reader and writer modules: the input (after a byte of choices) is a BMP image that
// the reader hands to the compressor; a JPEG made from it is decoded again through the writer,
// whose BMP image must read back at the reader's size. The choices: a memory stream or another
// kind of stream for the reader (two paths of its own), and the writer's OS/2 header.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "controls/jpeg/RdBmp.h"
#include "controls/jpeg/jpeg_layer.h"
#include "controls/jpeg/wrbmp.h"
#include "platform/base/exceptions.h"
#include "platform/base/streams.h"
#include "platform/gdi/gdi.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// Bytes read through the stream interface alone, as from a file.
class PlainStream : public TStream {
 public:
  PlainStream(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::int64_t Read(void* buffer, std::int64_t count) override {
    const std::int64_t n = std::max<std::int64_t>(0, std::min(count, Size() - pos_));
    if (n > 0) std::memcpy(buffer, data_ + pos_, static_cast<std::size_t>(n));
    pos_ += n;
    return n;
  }
  std::int64_t Write(const void*, std::int64_t) override { return 0; }
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override {
    const std::int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? pos_ : Size();
    pos_ = std::max<std::int64_t>(0, base + offset);
    return pos_;
  }
  void SetSize(std::int64_t) override {}
  std::int64_t Size() override { return static_cast<std::int64_t>(size_); }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::int64_t pos_ = 0;
};

struct Encoded {
  bool ok = false;
  unsigned width = 0, height = 0;
  std::string jpeg;
};

Encoded Compress(TStream& in) {
  Encoded result;
  jpeg_compress_struct cinfo{};
  jpeg_layer::ErrorManager err;
  unsigned char* out = nullptr;
  unsigned long out_size = 0;
  TBmpSource* source = nullptr;
  auto body = [&] {
    cinfo.err = jpeg_layer::SetUpErrorManager(err);
    jpeg_create_compress(&cinfo);
    // As a caller bounding the codec's memory: a pixel array that a few bytes claim beyond this
    // makes jpeg_start_compress fail with the library's memory error (a plain stream's rows are
    // held in a whole-image array), rather than reserve it.
    cinfo.mem->max_memory_to_use = 256L << 20;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    source = CreateBmpReader(&cinfo);
    source->InputStream = &in;
    source->StartInput(&cinfo, source);
    jpeg_default_colorspace(&cinfo);
    jpeg_set_quality(&cinfo, 50, FALSE);
    jpeg_mem_dest(&cinfo, &out, &out_size);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
      const JDIMENSION rows = source->GetPixelRows(&cinfo, source);
      jpeg_write_scanlines(&cinfo, source->Buffer, rows);
    }
    source->FinishInput(&cinfo, source);
    jpeg_finish_compress(&cinfo);
    result.width = cinfo.image_width;
    result.height = cinfo.image_height;
  };
  result.ok = jpeg_layer::Guard(err, body);
  jpeg_destroy_compress(&cinfo);
  if (result.ok) result.jpeg.assign(reinterpret_cast<const char*>(out), out_size);
  std::free(out);
  return result;
}

// The writer's BMP image of a JPEG; the library must take back what it made.
void Decompress(const std::string& jpeg, bool os2, TMemoryStream& bmp) {
  jpeg_decompress_struct cinfo{};
  jpeg_layer::ErrorManager err;
  TMemoryStream in;
  in.Write(jpeg.data(), static_cast<std::int64_t>(jpeg.size()));
  in.SetPosition(0);
  TBmpDest* dest = nullptr;
  auto body = [&] {
    cinfo.err = jpeg_layer::SetUpErrorManager(err);
    jpeg_create_decompress(&cinfo);
    jpeg_layer::InstallSource(&cinfo, &in);
    jpeg_read_header(&cinfo, TRUE);
    dest = CreateBmpWriter(&cinfo, os2);
    dest->OutputStream = &bmp;
    jpeg_start_decompress(&cinfo);
    dest->StartOutput(&cinfo, dest);
    while (cinfo.output_scanline < cinfo.output_height) {
      const JDIMENSION n = jpeg_read_scanlines(&cinfo, dest->Buffer, dest->BufferHeight);
      dest->PutPixelRows(&cinfo, dest, n);
    }
    dest->FinishOutput(&cinfo, dest);
    jpeg_finish_decompress(&cinfo);
  };
  const bool ok = jpeg_layer::Guard(err, body);
  jpeg_destroy_decompress(&cinfo);
  FUZZ_CHECK(ok);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const bool plain_stream = data[0] & 1, os2 = data[0] & 2;
  Encoded encoded;
  if (plain_stream) {
    PlainStream in(data + 1, size - 1);
    encoded = Compress(in);
  } else {
    TMemoryStream in;
    in.Write(data + 1, static_cast<std::int64_t>(size - 1));
    in.SetPosition(0);
    encoded = Compress(in);
  }
  if (!encoded.ok) return 0;
  TMemoryStream bmp;
  Decompress(encoded.jpeg, os2, bmp);
  bmp.SetPosition(0);
  TBitmap back;
  back.LoadFromStream(&bmp);
  FUZZ_CHECK(static_cast<unsigned>(back.Width()) == encoded.width);
  FUZZ_CHECK(static_cast<unsigned>(back.Height()) == encoded.height);
  return 0;
}
