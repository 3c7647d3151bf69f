// The glue between the control and libjpeg: the error manager that turns the library's errors,
// warnings and level-0 trace messages into exceptions, and the source and destination
// managers over our streams.
//
// libjpeg is C: no C++ exception may unwind through its frames. Errors therefore leave the
// library by longjmp to jpeg_layer::Guard, and are raised as EJpegLibError only there. Code run
// inside Guard must not hold objects with destructors, since a longjmp skips them.
#pragma once

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "platform/base/exceptions.h"

class TStream;

// Raised for every error, warning and level-0 trace message of the library or of the BMP
// modules, with the library's formatted text.
QUILTARA_EXCEPTION(EJpegLibError, Exception);

namespace jpeg_layer {

constexpr std::size_t kBufferSize = 4096;

struct ErrorManager {
  jpeg_error_mgr pub;  // first, so the library's pointer is also ours
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// jpeg_std_error with our exits and the BMP modules' add-on messages.
jpeg_error_mgr* SetUpErrorManager(ErrorManager& err);

// Runs body(); returns false when the library left it through the error manager, which has
// then formatted the message and destroyed the codec object. C++ exceptions thrown by body
// (outside library frames) pass through unchanged.
template <typename Body>
bool Guard(ErrorManager& err, Body& body);

[[noreturn]] void Raise(const ErrorManager& err);

// Source over a stream, read from its current position; the buffer comes from the
// decompressor's permanent pool.
void InstallSource(j_decompress_ptr cinfo, TStream* stream);
// Destination over a stream; the buffer comes from the compressor's image pool.
void InstallDestination(j_compress_ptr cinfo, TStream* stream);

// Non-inline so that setjmp's frame is this function's own.
bool GuardCall(ErrorManager& err, void (*call)(void*), void* context);

template <typename Body>
bool Guard(ErrorManager& err, Body& body) {
  return GuardCall(
      err, [](void* context) { (*static_cast<Body*>(context))(); }, &body);
}

}  // namespace jpeg_layer
