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
// The entry that a line of the index gives: the line trimmed of the characters of codes 0 to
// 32, as a part of line; empty when the line gives none (it comes out empty or begins with ";").
std::string_view CleanEntry(std::string_view line);
// Replaces every line by its entry and drops the lines that give none.
void CleanEntries(TStringList& lines);

}  // namespace ormeca
