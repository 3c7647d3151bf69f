// Reading a large file whole into a new buffer. Most of such a read goes on the first touch of
// the buffer's pages, which two threads take at once: a large file is read in two slices side
// by side.
#pragma once

#include <cstdint>

#include "platform/base/streams.h"

namespace plat {

// Reads the first count bytes of stream's file into buffer, whatever the stream's position
// (which it leaves as it was). EReadError "Stream read error" when the file holds fewer bytes
// or a read fails.
void ReadFromStart(THandleStream& stream, char* buffer, std::int64_t count);

}  // namespace plat
