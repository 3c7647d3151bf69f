/*
 * Turns raw index lines into entries and reads an entry's depth and title, with CleanEntry
 * deciding what a line yields and CleanEntries applying that to a whole list.
 */
#include "engine/topic_index.h"

#include "platform/base/string_list.h"

namespace ormeca {

int EntryLevel(std::string_view entry) {
  std::size_t n = 0;
  while (n < entry.size() && entry[n] == '+') ++n;
  return static_cast<int>(n);
}

AnsiString EntryTitle(std::string_view entry) {
  // The level is at most entry.size(), so substr cannot throw; "++Dogs|x|7" has level 2 and gives
  // "Dogs".
  std::string_view title = entry.substr(static_cast<std::size_t>(EntryLevel(entry)));
  std::size_t cut = title.find("|x|");
  if (cut != std::string_view::npos) title = title.substr(0, cut);
  return AnsiString(title);
}

std::string_view CleanEntry(std::string_view line) {
  // Without the cast, a signed char of code 128 or more would be negative and trimmed as blank.
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  std::size_t i = 0, n = line.size();
  while (i < n && blank(line[i])) ++i;
  while (n > i && blank(line[n - 1])) --n;
  std::string_view entry = line.substr(i, n - i);
  // Tested after trimming, so an indented ";" line is dropped too.
  return !entry.empty() && entry[0] == ';' ? std::string_view() : entry;
}

void CleanEntries(TStringList& lines) {
  // One pass that keeps what survives, in order: the same list as deleting in place.
  std::vector<AnsiString> kept;
  kept.reserve(static_cast<std::size_t>(lines.Count()));
  // Each entry points into its line, so it must be in kept before Clear.
  for (const AnsiString& line : lines.Lines())
    if (std::string_view entry = CleanEntry(line); !entry.empty()) kept.emplace_back(entry);
  lines.Clear();
  for (AnsiString& s : kept) lines.Add(s);
}

}  // namespace ormeca
