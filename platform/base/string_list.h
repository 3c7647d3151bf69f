// A list of byte strings, as the class library's string list.
#pragma once

#include <vector>

#include "platform/base/ansi_string.h"
#include "platform/base/object.h"

class TStream;

class TStringList : public TObject {
 public:
  int Count() const { return static_cast<int>(lines_.size()); }
  // Get and put raise EListError for an index outside the list.
  const AnsiString& Get(int index) const;
  void Put(int index, const AnsiString& s);
  const AnsiString& operator[](int index) const { return Get(index); }
  int Add(const AnsiString& s);
  void Insert(int index, const AnsiString& s);
  void Delete(int index);
  void Clear() { lines_.clear(); }
  // Exact, case-sensitive match; -1 when absent.
  int IndexOf(std::string_view s) const;
  void Assign(const TStringList& other) { lines_ = other.lines_; }

  // The whole file as text: a line ends at CR LF, at a lone CR or at a lone LF; the last line
  // needs no break. Raises EFOpenError when the file cannot be opened.
  void LoadFromFile(const AnsiString& file_name);
  void LoadFromStream(TStream& stream);
  void SaveToFile(const AnsiString& file_name) const;
  // Lines joined with CR LF after each.
  AnsiString Text() const;
  void SetText(std::string_view text);

  const std::vector<AnsiString>& Lines() const { return lines_; }

 private:
  std::vector<AnsiString> lines_;
};
