// Writing a file so that it is either whole or not there: the bytes go into a hidden file
// beside the target, which replaces the target only when everything was written.
#pragma once

#include <functional>

#include "platform/base/ansi_string.h"
#include "platform/base/streams.h"

namespace plat {

// Calls write with a stream onto a new hidden file in the target's folder (so the rename stays
// on one file system), then renames it over file_name. When write throws, or writing, closing
// or renaming fails, the hidden file is removed and the target is left as it was; the error
// goes on (EFCreateError or EWriteError naming file_name, or write's own). The new file gets
// the mode any new file would get.
void ReplaceFileWith(const AnsiString& file_name, const std::function<void(TStream&)>& write);

}  // namespace plat
