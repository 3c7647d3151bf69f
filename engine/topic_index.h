// Index entries: the cleaning of the index's lines, and what is read from an entry (its level
// and its shown title). The whole entry is also its key in the topic text.
#pragma once

#include <string_view>
#include <vector>

#include "platform/base/ansi_string.h"

class TStringList;

namespace ormeca {

// Number of "+" characters at the start of the entry.
int EntryLevel(std::string_view entry);
// The entry without its leading "+" characters and without everything from the first "|x|" on.
AnsiString EntryTitle(std::string_view entry);
// Trims every line of the characters of codes 0 to 32 and drops the lines that come out empty
// or begin with ";".
void CleanEntries(TStringList& lines);

}  // namespace ormeca
