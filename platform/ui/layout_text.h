// The text form of a window layout, as a syntax tree: parsing text into it and writing it back.
// The format is described in platform/ui/layout_format.md. This level knows nothing of
// components or properties; platform/ui/form_reader.h and form_writer.h give the tree meaning.
#pragma once

#include <string_view>
#include <vector>

#include "platform/base/ansi_string.h"

namespace plat {

struct LayoutValue {
  enum class Kind { Integer, Float, String, Identifier, Set, Binary };
  Kind kind = Kind::Integer;
  long long integer = 0;
  double real = 0;
  // String: the Windows-1252 bytes; Identifier: the name; Binary: the raw bytes.
  AnsiString text;
  // Set: the element names, in the order written.
  std::vector<AnsiString> items;
  int line = 0;

  static LayoutValue Int(long long v);
  static LayoutValue Real(double v);
  static LayoutValue Str(AnsiString s);
  static LayoutValue Ident(AnsiString name);
  static LayoutValue SetOf(std::vector<AnsiString> names);
  static LayoutValue Bytes(AnsiString bytes);

  // Compares kind and content; the line is not part of the value.
  bool SameAs(const LayoutValue& other) const;
};

struct LayoutProperty {
  AnsiString name;  // "Left", "Font.Name", "BitmapButton.UseBitmaps"
  LayoutValue value;
  int line = 0;
};

struct LayoutObject {
  AnsiString name;
  AnsiString class_name;
  int line = 0;
  std::vector<LayoutProperty> properties;
  std::vector<LayoutObject> children;
};

// Parses one layout (a single top-level object). A syntax error raises EReadError with the
// message "<source>, line <n>: <what>".
LayoutObject ParseLayout(std::string_view text, std::string_view source);

// Writes the tree as layout text (two spaces of indent per level, one property a line);
// ParseLayout of the result gives the same tree.
AnsiString LayoutToText(const LayoutObject& root);

// The text of one value as it stands after "Name = " (at the given indent for values that
// span lines).
AnsiString LayoutValueToText(const LayoutValue& value, int indent = 0);

}  // namespace plat
