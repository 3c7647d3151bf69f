/*
 * Keeps lines as byte strings and converts between them and text with line breaks. Loading reads
 * the bytes into one string and lets SetText cut it up; saving joins the lines through Text and
 * writes them at once. Whatever breaks the loaded text had, Text writes CR LF, so a file may
 * change when loaded and saved.
 */
#include "platform/base/string_list.h"

#include "platform/base/streams.h"

namespace {

[[noreturn]] void list_index_error(int index) {
  throw EListError("List index out of bounds (" + IntToStr(index) + ")");
}

}  // namespace

const AnsiString& TStringList::Get(int index) const {
  if (index < 0 || index >= Count()) list_index_error(index);
  return lines_[static_cast<std::size_t>(index)];
}

void TStringList::Put(int index, const AnsiString& s) {
  if (index < 0 || index >= Count()) list_index_error(index);
  lines_[static_cast<std::size_t>(index)] = s;
}

int TStringList::Add(const AnsiString& s) {
  lines_.push_back(s);
  return Count() - 1;
}

void TStringList::Insert(int index, const AnsiString& s) {
  // Unlike the other methods, this accepts an index equal to Count(), which appends.
  if (index < 0 || index > Count()) list_index_error(index);
  lines_.insert(lines_.begin() + index, s);
}

void TStringList::Delete(int index) {
  if (index < 0 || index >= Count()) list_index_error(index);
  lines_.erase(lines_.begin() + index);
}

int TStringList::IndexOf(std::string_view s) const {
  for (std::size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i] == s) return static_cast<int>(i);
  return -1;
}

// The old lines go first, so text must not point into one of them. "a\r\n\nb" gives "a", "" and
// "b".
void TStringList::SetText(std::string_view text) {
  lines_.clear();
  std::size_t start = 0, i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      lines_.emplace_back(text.substr(start, i - start));
      // Steps over the LF of a pair, which would otherwise count as an extra empty line.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = ++i;
    } else {
      ++i;
    }
  }
  // Only a last line without a break is left here; text ending in a break adds no empty line.
  if (start < text.size()) lines_.emplace_back(text.substr(start));
}

AnsiString TStringList::Text() const {
  AnsiString out;
  for (const auto& line : lines_) {
    out += line;
    out += "\r\n";
  }
  return out;
}

void TStringList::LoadFromStream(TStream& stream) {
  // Reads from the current position to the end, without rewinding; at or past the end the list
  // becomes empty.
  auto size = stream.Size() - stream.Position();
  AnsiString text(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  if (!text.empty()) stream.ReadBuffer(text.data(), static_cast<std::int64_t>(text.size()));
  SetText(text);
}

void TStringList::LoadFromFile(const AnsiString& file_name) {
  TFileStream stream(file_name, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(stream);
}

void TStringList::SaveToFile(const AnsiString& file_name) const {
  TFileStream stream(file_name, fmCreate);
  AnsiString text = Text();
  if (!text.empty()) stream.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
}
