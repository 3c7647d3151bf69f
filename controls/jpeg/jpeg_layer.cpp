/*
 * Lets libjpeg read from and write to streams through 4096-byte buffers, and turns its failures
 * into a false result from GuardCall. SetUpErrorManager comes first, then the codec is created and
 * a source or destination installed, with the library calls made under GuardCall. A stream
 * exception is caught in the callback and becomes a count of -1, which raises a library error;
 * ErrorExit then jumps back to GuardCall, and Raise throws the saved text.
 */
#include "controls/jpeg/jpeg_layer.h"

#include <cstring>

#include <jerror.h>

#include "controls/jpeg/CdJpeg.h"
#include "platform/base/streams.h"

namespace jpeg_layer {
namespace {

void ErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  // Frees all the codec's pools, including the source or destination record, so none of it may be
  // used after the jump. The message survives because it lies in the ErrorManager.
  jpeg_destroy(cinfo);
  std::longjmp(err->jump, 1);
}

// A warning (level -1) ends the run like an error, and so does a trace message at or below the
// trace level; nothing is ever counted or printed.
void EmitMessage(j_common_ptr cinfo, int msg_level) {
  // jpeg_std_error sets the trace level to 0, so levels -1 and 0 end the run and the BMP reader's
  // level 1 messages are dropped. Raising the level to 1 would make those fatal.
  if (msg_level <= cinfo->err->trace_level) ErrorExit(cinfo);
}

void OutputMessage(j_common_ptr) {}

// Stream calls made from inside library frames must not throw through them.
std::int64_t ReadNoThrow(TStream* stream, void* buffer, std::int64_t count) noexcept {
  try {
    return stream->Read(buffer, count);
  } catch (...) {
    // Kept apart from 0, which means the end of the stream.
    return -1;
  }
}

std::int64_t WriteNoThrow(TStream* stream, const void* buffer, std::int64_t count) noexcept {
  try {
    return stream->Write(buffer, count);
  } catch (...) {
    return -1;
  }
}

struct Source {
  jpeg_source_mgr pub;
  TStream* stream;
  JOCTET* buffer;
  // Tells an empty input from one that breaks off later, for the choice of error.
  bool start_of_file;
};

void InitSource(j_decompress_ptr cinfo) {
  reinterpret_cast<Source*>(cinfo->src)->start_of_file = true;
}

boolean FillInputBuffer(j_decompress_ptr cinfo) {
  auto* src = reinterpret_cast<Source*>(cinfo->src);
  std::int64_t n = ReadNoThrow(src->stream, src->buffer, kBufferSize);
  if (n < 0) ERREXIT(cinfo, JERR_FILE_READ);
  if (n == 0) {
    if (src->start_of_file) ERREXIT(cinfo, JERR_INPUT_EMPTY);
    WARNMS(cinfo, JWRN_JPEG_EOF);
    // Not reached with our error manager; a fake end marker keeps the library consistent.
    src->buffer[0] = 0xFF;
    src->buffer[1] = JPEG_EOI;
    n = 2;
  }
  src->pub.next_input_byte = src->buffer;
  src->pub.bytes_in_buffer = static_cast<std::size_t>(n);
  src->start_of_file = false;
  return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long num_bytes) {
  if (num_bytes <= 0) return;
  auto* src = reinterpret_cast<Source*>(cinfo->src);
  // To skip 10000 bytes with 1000 buffered, two full buffers are dropped and 808 bytes of the
  // third are passed over. A skip beyond the end stops because FillInputBuffer fails there.
  while (num_bytes > static_cast<long>(src->pub.bytes_in_buffer)) {
    num_bytes -= static_cast<long>(src->pub.bytes_in_buffer);
    FillInputBuffer(cinfo);
  }
  src->pub.next_input_byte += num_bytes;
  src->pub.bytes_in_buffer -= static_cast<std::size_t>(num_bytes);
}

// The stream is not moved back, so it may stand past the end of the image by whatever is still
// buffered.
void TermSource(j_decompress_ptr) {}

struct Destination {
  jpeg_destination_mgr pub;
  TStream* stream;
  JOCTET* buffer;
};

void InitDestination(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<Destination*>(cinfo->dest);
  // Allocated anew for each image, since the image pool is emptied when a compression finishes.
  dest->buffer = static_cast<JOCTET*>(
      (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE, kBufferSize));
  dest->pub.next_output_byte = dest->buffer;
  dest->pub.free_in_buffer = kBufferSize;
}

boolean EmptyOutputBuffer(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<Destination*>(cinfo->dest);
  // The whole buffer is written without looking at free_in_buffer, as the library calls this only
  // when the buffer is full.
  if (WriteNoThrow(dest->stream, dest->buffer, kBufferSize) != kBufferSize)
    ERREXIT(cinfo, JERR_FILE_WRITE);
  dest->pub.next_output_byte = dest->buffer;
  dest->pub.free_in_buffer = kBufferSize;
  return TRUE;
}

void TermDestination(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<Destination*>(cinfo->dest);
  // With 3000 bytes free, 1096 are still to be written. jpeg_finish_compress makes this call, so
  // without it the tail of the file is missing.
  const auto count = static_cast<std::int64_t>(kBufferSize - dest->pub.free_in_buffer);
  if (count > 0 && WriteNoThrow(dest->stream, dest->buffer, count) != count)
    ERREXIT(cinfo, JERR_FILE_WRITE);
}

}  // namespace

jpeg_error_mgr* SetUpErrorManager(ErrorManager& err) {
  // Has to come first, as it fills in the whole record, including the handlers replaced below.
  jpeg_std_error(&err.pub);
  err.pub.error_exit = ErrorExit;
  err.pub.emit_message = EmitMessage;
  err.pub.output_message = OutputMessage;
  err.pub.addon_message_table = kBmpAddonMessages;
  err.pub.first_addon_message = cdFirstAddonCode;
  err.pub.last_addon_message = cdLastAddonCode;
  err.message[0] = '\0';
  return &err.pub;
}

bool GuardCall(ErrorManager& err, void (*call)(void*), void* context) {
  // The jump target is valid only while this function runs. A nested call with the same
  // ErrorManager would overwrite it.
  if (setjmp(err.jump) != 0) return false;
  call(context);
  return true;
}

// For use after GuardCall has returned false; before any failure the message is empty.
void Raise(const ErrorManager& err) {
  throw EJpegLibError(AnsiString(err.message));
}

void InstallSource(j_decompress_ptr cinfo, TStream* stream) {
  // Needs a created decompressor, whose pool holds the record. The permanent pool keeps it usable
  // for several images in turn.
  auto* src = static_cast<Source*>((*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo),
                                                              JPOOL_PERMANENT, sizeof(Source)));
  src->buffer = static_cast<JOCTET*>((*cinfo->mem->alloc_small)(
      reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, kBufferSize));
  src->stream = stream;
  src->start_of_file = true;
  src->pub.init_source = InitSource;
  src->pub.fill_input_buffer = FillInputBuffer;
  src->pub.skip_input_data = SkipInputData;
  src->pub.resync_to_restart = jpeg_resync_to_restart;
  src->pub.term_source = TermSource;
  // An empty buffer makes the library call FillInputBuffer for its first byte.
  src->pub.bytes_in_buffer = 0;
  src->pub.next_input_byte = nullptr;
  cinfo->src = &src->pub;
}

void InstallDestination(j_compress_ptr cinfo, TStream* stream) {
  auto* dest = static_cast<Destination*>((*cinfo->mem->alloc_small)(
      reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(Destination)));
  dest->stream = stream;
  // InitDestination supplies the buffer when compression starts.
  dest->buffer = nullptr;
  dest->pub.init_destination = InitDestination;
  dest->pub.empty_output_buffer = EmptyOutputBuffer;
  dest->pub.term_destination = TermDestination;
  cinfo->dest = &dest->pub;
}

}  // namespace jpeg_layer
