#include "engine/topic_index.h"

#include "platform/base/string_list.h"

namespace ormeca {

int EntryLevel(std::string_view entry) {
  std::size_t n = 0;
  while (n < entry.size() && entry[n] == '+') ++n;
  return static_cast<int>(n);
}

AnsiString EntryTitle(std::string_view entry) {
  std::string_view title = entry.substr(static_cast<std::size_t>(EntryLevel(entry)));
  std::size_t cut = title.find("|x|");
  if (cut != std::string_view::npos) title = title.substr(0, cut);
  return AnsiString(title);
}

void CleanEntries(TStringList& lines) {
  // One pass that keeps what survives, in order: the same list as deleting in place.
  std::vector<AnsiString> kept;
  kept.reserve(static_cast<std::size_t>(lines.Count()));
  for (const AnsiString& line : lines.Lines()) {
    AnsiString s = Trim(line);
    if (!s.empty() && s[0] != ';') kept.push_back(std::move(s));
  }
  lines.Clear();
  for (AnsiString& s : kept) lines.Add(s);
}

}  // namespace ormeca
