/*
 * Turns layout text into a tree of objects and properties, and back. A recursive descent parser
 * goes through the text once, sharing pos_ and line_ between its methods; each construct is
 * recognised by its first word or character, and its method leaves pos_ just behind what it read.
 * Syntax errors go through Fail, which throws, so no partial tree is returned. Writing walks the
 * tree the same way and picks spellings that parse back to the same kind of value.
 */
#include "platform/ui/layout_text.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "platform/base/exceptions.h"

namespace plat {

// Like the other factories, this sets the kind and the one field that goes with it; the rest keep
// their defaults, and line stays 0 until the parser fills it in.
LayoutValue LayoutValue::Int(long long v) {
  LayoutValue r;
  r.kind = Kind::Integer;
  r.integer = v;
  return r;
}
LayoutValue LayoutValue::Real(double v) {
  LayoutValue r;
  r.kind = Kind::Float;
  r.real = v;
  return r;
}
LayoutValue LayoutValue::Str(AnsiString s) {
  LayoutValue r;
  r.kind = Kind::String;
  r.text = std::move(s);
  return r;
}
LayoutValue LayoutValue::Ident(AnsiString name) {
  LayoutValue r;
  r.kind = Kind::Identifier;
  r.text = std::move(name);
  return r;
}
LayoutValue LayoutValue::SetOf(std::vector<AnsiString> names) {
  LayoutValue r;
  r.kind = Kind::Set;
  r.items = std::move(names);
  return r;
}
LayoutValue LayoutValue::Bytes(AnsiString bytes) {
  LayoutValue r;
  r.kind = Kind::Binary;
  r.text = std::move(bytes);
  return r;
}

// Kinds must match first, so the integer 1 and the float 1.0 differ. Names are compared with
// SameText, strings and binary data byte for byte. Sets are compared position by position, so [a,
// b] and [b, a] are not the same.
bool LayoutValue::SameAs(const LayoutValue& o) const {
  if (kind != o.kind) return false;
  switch (kind) {
    case Kind::Integer:
      return integer == o.integer;
    case Kind::Float:
      return real == o.real;
    case Kind::Identifier:
      return SameText(text, o.text);
    case Kind::Set: {
      if (items.size() != o.items.size()) return false;
      for (std::size_t i = 0; i < items.size(); ++i)
        if (!SameText(items[i], o.items[i])) return false;
      return true;
    }
    case Kind::String:
    case Kind::Binary:
      return text == o.text;
  }
  return false;
}

namespace {

bool IsIdentStart(char c) {
  // The cast matters: a byte above 0x7F may be negative as a char, which std::isalpha does not
  // accept.
  return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool IsIdentChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Far deeper than any window needs; reading, writing and freeing a tree recurse per level.
constexpr int kMaxLayoutDepth = 100;

// Holds views, so the text and the source name must outlive the parser. SkipSpace is the only
// method that moves past a newline, and this keeps line_ right; code that steps over one in
// another way must count it too.
class Parser {
 public:
  Parser(std::string_view text, std::string_view source) : s_(text), source_(source) {}

  LayoutObject Document() {
    // Editors may start a UTF-8 file with a byte order mark.
    if (s_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
    SkipSpace();
    LayoutObject root = Object();
    SkipSpace();
    if (pos_ < s_.size()) Fail(line_, "text after the last 'end'");
    return root;
  }

 private:
  [[noreturn]] void Fail(int line, const AnsiString& what) {
    throw EReadError(AnsiString(source_) + ", line " + IntToStr(line) + ": " + what);
  }

  bool AtEnd() const { return pos_ >= s_.size(); }
  // Past the end this gives '\0', which starts no token, so callers can look ahead without a
  // length check. A zero byte in the text looks the same, so AtEnd is what decides whether the
  // text is over.
  char Peek(std::size_t ahead = 0) const {
    return pos_ + ahead < s_.size() ? s_[pos_ + ahead] : '\0';
  }

  void SkipSpace() {
    while (!AtEnd()) {
      char c = s_[pos_];
      // Lines are counted by '\n' alone and '\r' passes as a blank, so a CR LF pair counts once.
      if (c == '\n') {
        ++line_;
        ++pos_;
      } else if (c == ' ' || c == '\t' || c == '\r') {
        ++pos_;
      } else {
        break;
      }
    }
  }
  // Spaces within a line only: a value ends at the end of its line unless it is still open.
  void SkipBlanks() {
    while (!AtEnd() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\r')) ++pos_;
  }

  AnsiString Identifier(const AnsiString& what) {
    if (!IsIdentStart(Peek())) Fail(line_, "expected " + what);
    std::size_t start = pos_;
    while (!AtEnd() && IsIdentChar(s_[pos_])) ++pos_;
    return AnsiString(s_.substr(start, pos_ - start));
  }

  AnsiString DottedName() {
    // The whole path is kept as one string, such as "Font.Name". No blanks are allowed around the
    // dots: "Font .Name" stops after Font and then fails for want of '='.
    AnsiString name = Identifier("a property name");
    while (Peek() == '.') {
      ++pos_;
      name += '.';
      name += Identifier("a property name after '.'");
    }
    return name;
  }

  // Looks at the next word without consuming it.
  std::string_view PeekWord() const {
    // Takes the whole word, so that a property called EndColor is not mistaken for 'end'. The
    // result is empty when no identifier character stands here.
    std::size_t p = pos_;
    while (p < s_.size() && IsIdentChar(s_[p])) ++p;
    return s_.substr(pos_, p - pos_);
  }

  LayoutObject Object(int depth = 1) {
    LayoutObject obj;
    obj.line = line_;
    if (!SameText(PeekWord(), "object")) Fail(line_, "expected 'object'");
    // Checked before any child is read, which bounds the recursion: the root has depth 1, and an
    // object at depth 101 is refused.
    if (depth > kMaxLayoutDepth)
      Fail(line_, "objects nested deeper than " + IntToStr(kMaxLayoutDepth) + " levels");
    pos_ += 6;
    // Only blanks are skipped within the header, so name, colon and class must share the line with
    // 'object'.
    SkipBlanks();
    obj.name = Identifier("the object's name after 'object'");
    SkipBlanks();
    if (Peek() != ':') Fail(line_, "expected ':' after the object's name " + obj.name);
    ++pos_;
    SkipBlanks();
    obj.class_name = Identifier("the class name of " + obj.name);
    EndOfLine();
    // Properties and child objects may be mixed in the text, but they go to separate lists. Their
    // order relative to each other is lost, and WriteObject puts the properties first.
    for (;;) {
      SkipSpace();
      if (AtEnd())
        Fail(line_,
             "missing 'end' of " + obj.name + " (opened on line " + IntToStr(obj.line) + ")");
      std::string_view word = PeekWord();
      if (SameText(word, "end")) {
        pos_ += 3;
        EndOfLine();
        return obj;
      }
      if (SameText(word, "object")) {
        obj.children.push_back(Object(depth + 1));
        continue;
      }
      obj.properties.push_back(Property());
    }
  }

  void EndOfLine() {
    SkipBlanks();
    // The newline itself is left in place for SkipSpace to count.
    if (!AtEnd() && Peek() != '\n') Fail(line_, "unexpected text at the end of the line");
  }

  LayoutProperty Property() {
    LayoutProperty p;
    p.line = line_;
    p.name = DottedName();
    SkipBlanks();
    if (Peek() != '=') Fail(line_, "expected '=' after " + p.name);
    ++pos_;
    SkipBlanks();
    p.value = Value(p.name);
    // A set, a joined string or binary data may end some lines further down; the value still
    // reports the line where its property began.
    p.value.line = p.line;
    EndOfLine();
    return p;
  }

  // The first character settles the kind. Words such as True are not interpreted here and come out
  // as identifiers.
  LayoutValue Value(const AnsiString& prop) {
    char c = Peek();
    if (c == '\'' || c == '#') return StringValue();
    if (c == '[') return SetValue(prop);
    if (c == '{') return BinaryValue(prop);
    if (c == '-' || c == '$' || std::isdigit(static_cast<unsigned char>(c))) return Number(prop);
    if (IsIdentStart(c)) return LayoutValue::Ident(Identifier("a value"));
    Fail(line_, "missing or unreadable value of " + prop);
  }

  LayoutValue Number(const AnsiString& prop) {
    std::size_t start = pos_;
    bool negative = false;
    if (Peek() == '-') {
      negative = true;
      ++pos_;
    }
    if (Peek() == '$') {
      ++pos_;
      std::size_t digits = pos_;
      unsigned long long v = 0;
      while (HexDigit(Peek()) >= 0) {
        // Tested before multiplying: v may be at most 2^60 - 1, so that v * 16 + 15 still fits in
        // 64 bits. Leading zeros cost nothing, but a 17th significant digit fails.
        if (v > (std::numeric_limits<unsigned long long>::max() >> 4))
          Fail(line_, "number out of range in " + prop);
        v = v * 16 + static_cast<unsigned>(HexDigit(Peek()));
        ++pos_;
      }
      if (pos_ == digits) Fail(line_, "expected hexadecimal digits after '$' in " + prop);
      // Without this, $12G would be read as $12 and the error would speak of stray text instead of
      // a bad number.
      if (IsIdentChar(Peek())) Fail(line_, "bad number in " + prop);
      // Hexadecimal values up to 64 bits keep their bit pattern (colours, masks); a minus
      // negates that pattern in two's complement, which every 64-bit value survives.
      return LayoutValue::Int(static_cast<long long>(negative ? 0 - v : v));
    }
    std::size_t digits = pos_;
    while (std::isdigit(static_cast<unsigned char>(Peek()))) ++pos_;
    if (pos_ == digits) Fail(line_, "bad number in " + prop);
    bool real = false;
    // A dot counts only with a digit behind it. In "1." it stays unread, and the check after the
    // exponent rejects the number.
    if (Peek() == '.' && std::isdigit(static_cast<unsigned char>(Peek(1)))) {
      real = true;
      ++pos_;
      while (std::isdigit(static_cast<unsigned char>(Peek()))) ++pos_;
    }
    if (Peek() == 'e' || Peek() == 'E') {
      // An 'e' without digits is given back, so "5e" fails as a bad number. With digits the
      // exponent alone makes the value a float: 2e3 is Real 2000, not an integer.
      std::size_t save = pos_;
      ++pos_;
      if (Peek() == '+' || Peek() == '-') ++pos_;
      if (std::isdigit(static_cast<unsigned char>(Peek()))) {
        real = true;
        while (std::isdigit(static_cast<unsigned char>(Peek()))) ++pos_;
      } else {
        pos_ = save;
      }
    }
    if (IsIdentChar(Peek()) || Peek() == '.') Fail(line_, "bad number in " + prop);
    // Copied because strtod needs a terminating zero, which a view into the text does not have.
    std::string token(s_.substr(start, pos_ - start));
    if (real) {
      char* end = nullptr;
      double v = std::strtod(token.c_str(), &end);
      // Catches overflow, such as 1e999, which strtod returns as infinity.
      if (!std::isfinite(v)) Fail(line_, "number out of range in " + prop);
      return LayoutValue::Real(v);
    }
    long long v = 0;
    // The minus sign is part of the token, so the lowest 64-bit value can be read without first
    // forming a positive number that would not fit.
    auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), v);
    if (ec != std::errc() || ptr != token.data() + token.size())
      Fail(line_, "number out of range in " + prop);
    return LayoutValue::Int(v);
  }

  // 'quoted' pieces and #code characters, side by side; a '+' at the end of a line joins the
  // next line's pieces.
  LayoutValue StringValue() {
    AnsiString out;
    // Each pass adds one piece or follows a '+'. The text 'ab'#13#10 + with 'cd' on the next line
    // gives ab, CR, LF, cd. Two pieces with only a blank between them are not joined: the value
    // ends after the first, and EndOfLine rejects the second.
    for (;;) {
      char c = Peek();
      if (c == '\'') {
        QuotedPiece(out);
      } else if (c == '#') {
        CodePiece(out);
      } else {
        std::size_t save_pos = pos_;
        int save_line = line_;
        SkipBlanks();
        if (Peek() == '+') {
          ++pos_;
          SkipSpace();
          if (Peek() != '\'' && Peek() != '#') Fail(line_, "expected a string after '+'");
          continue;
        }
        pos_ = save_pos;
        line_ = save_line;
        break;
      }
    }
    return LayoutValue::Str(std::move(out));
  }

  void QuotedPiece(AnsiString& out) {
    int open_line = line_;
    ++pos_;
    for (;;) {
      if (AtEnd() || Peek() == '\n') Fail(open_line, "unterminated string");
      char c = s_[pos_];
      if (c == '\'') {
        // A doubled quote stands for one quote character, so 'it''s' gives it's; a single one
        // closes the piece.
        if (Peek(1) == '\'') {
          out += '\'';
          pos_ += 2;
          continue;
        }
        ++pos_;
        return;
      }
      auto b = static_cast<unsigned char>(c);
      if (b < 0x80) {
        out += c;
        ++pos_;
        continue;
      }
      // Layout files are UTF-8; every character must exist in Windows-1252.
      int extra = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
      // The length is checked before the continuation bytes are read, so a character cut off by
      // the end of the text cannot lead past it.
      if (extra < 0 || pos_ + extra >= s_.size()) Fail(line_, "invalid UTF-8 in a string");
      // The mask drops the length bits of the lead byte, and each further byte adds six bits. E2
      // 82 AC starts as 0x2, becomes 0x82 and then 0x20AC, the euro sign, stored as the single
      // byte 0x80.
      char32_t cp = b & (extra == 1 ? 0x1F : extra == 2 ? 0x0F : 0x07);
      for (int k = 1; k <= extra; ++k) {
        auto cb = static_cast<unsigned char>(s_[pos_ + k]);
        if ((cb & 0xC0) != 0x80) Fail(line_, "invalid UTF-8 in a string");
        cp = (cp << 6) | (cb & 0x3F);
      }
      int byte = UnicodeToAnsiByte(cp);
      if (byte < 0) Fail(line_, "a character of a string is not in Windows-1252 (use #code)");
      out += static_cast<char>(byte);
      pos_ += static_cast<std::size_t>(extra) + 1;
    }
  }

  void CodePiece(AnsiString& out) {
    ++pos_;
    unsigned value = 0;
    std::size_t digits;
    if (Peek() == '$') {
      ++pos_;
      digits = pos_;
      // The loop stops once the value passes 255, so a long run of digits cannot overflow it: #300
      // goes 3, 30, 300 and then fails below. In hexadecimal, #$41 gives 65, the letter A.
      while (HexDigit(Peek()) >= 0 && value <= 0xFF) {
        value = value * 16 + static_cast<unsigned>(HexDigit(Peek()));
        ++pos_;
      }
    } else {
      digits = pos_;
      while (std::isdigit(static_cast<unsigned char>(Peek())) && value <= 0xFF) {
        value = value * 10 + static_cast<unsigned>(Peek() - '0');
        ++pos_;
      }
    }
    if (pos_ == digits) Fail(line_, "expected a character code after '#'");
    if (value > 0xFF || IsIdentChar(Peek())) Fail(line_, "character code above 255 in a string");
    out += static_cast<char>(value);
  }

  LayoutValue SetValue(const AnsiString& prop) {
    int open_line = line_;
    ++pos_;
    std::vector<AnsiString> items;
    SkipSpace();
    // The empty set is accepted only here. After a comma an element must follow, so [a, ] is an
    // error. Line breaks are allowed between elements, and repeated names are kept as written.
    if (Peek() == ']') {
      ++pos_;
      return LayoutValue::SetOf({});
    }
    for (;;) {
      SkipSpace();
      if (AtEnd()) Fail(open_line, "unterminated set in " + prop);
      items.push_back(Identifier("a set element"));
      SkipSpace();
      if (Peek() == ',') {
        ++pos_;
        continue;
      }
      if (Peek() == ']') {
        ++pos_;
        return LayoutValue::SetOf(std::move(items));
      }
      Fail(line_, "expected ',' or ']' in the set of " + prop);
    }
  }

  LayoutValue BinaryValue(const AnsiString& prop) {
    int open_line = line_;
    ++pos_;
    AnsiString bytes;
    // Holds the first digit of a byte until the second arrives, or -1 between bytes. Since space
    // is skipped before each digit, a byte may even be split across lines; one left half-finished
    // at the brace is an error.
    int high = -1;
    for (;;) {
      SkipSpace();
      if (AtEnd()) Fail(open_line, "unterminated binary data in " + prop);
      char c = s_[pos_];
      if (c == '}') {
        ++pos_;
        break;
      }
      int d = HexDigit(c);
      if (d < 0) Fail(line_, "expected hexadecimal digits in the binary data of " + prop);
      ++pos_;
      if (high < 0) {
        high = d;
      } else {
        bytes += static_cast<char>(high * 16 + d);
        high = -1;
      }
    }
    if (high >= 0) Fail(open_line, "odd number of hexadecimal digits in " + prop);
    return LayoutValue::Bytes(std::move(bytes));
  }

  std::string_view s_;
  std::string_view source_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

void Indent(AnsiString& out, int indent) {
  out.append(static_cast<std::size_t>(indent) * 2, ' ');
}

// A byte is written as itself inside quotes when it is printable: ASCII as it is, the upper
// half as its UTF-8 character. Control codes and the five unassigned bytes become #codes.
bool PrintableByte(unsigned char b) {
  if (b < 0x20 || b == 0x7F) return false;
  // In this range the assigned bytes map to characters at 0x100 or above, as 0x80 does to 0x20AC,
  // so a lower result marks an unassigned byte.
  if (b >= 0x80 && b < 0xA0) return AnsiByteToUnicode(b) >= 0x100;
  return true;
}

AnsiString StringText(const AnsiString& s) {
  // Without the quotes nothing would follow the '=', and the parser would report a missing value.
  if (s.empty()) return "''";
  AnsiString out;
  bool quoted = false;
  // Quotes open and close as printable and coded bytes alternate: a, CR, LF, b becomes
  // 'a'#13#10'b'.
  for (char c : s) {
    auto b = static_cast<unsigned char>(c);
    if (PrintableByte(b)) {
      if (!quoted) {
        out += '\'';
        quoted = true;
      }
      if (c == '\'') {
        out += "''";
      } else if (b < 0x80) {
        out += c;
      } else {
        out += AnsiToUtf8(std::string_view(&c, 1));
      }
    } else {
      if (quoted) {
        out += '\'';
        quoted = false;
      }
      out += '#';
      out += IntToStr(b);
    }
  }
  if (quoted) out += '\'';
  return out;
}

AnsiString RealText(double v) {
  char buf[64];
  // Without a precision, to_chars gives the shortest digits that read back as the same double, so
  // 0.1 stays 0.1.
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v);
  AnsiString t(buf, ec == std::errc() ? ptr : buf);
  // A whole number comes out as plain digits, which would be parsed as an integer. Thus 5 is
  // written 5.0, while 1e+20 already shows that it is a float.
  if (t.find_first_of(".e") == AnsiString::npos) t += ".0";
  return t;
}

void WriteObject(AnsiString& out, const LayoutObject& obj, int indent) {
  Indent(out, indent);
  out += "object " + obj.name + ": " + obj.class_name + "\n";
  for (const LayoutProperty& p : obj.properties) {
    Indent(out, indent + 1);
    out += p.name + " = " + LayoutValueToText(p.value, indent + 1) + "\n";
  }
  for (const LayoutObject& child : obj.children) WriteObject(out, child, indent + 1);
  Indent(out, indent);
  out += "end\n";
}

}  // namespace

// The indent matters only for binary data, the one kind written over several lines.
AnsiString LayoutValueToText(const LayoutValue& value, int indent) {
  switch (value.kind) {
    case LayoutValue::Kind::Integer:
      return IntToStr(value.integer);
    case LayoutValue::Kind::Float:
      return RealText(value.real);
    case LayoutValue::Kind::String:
      return StringText(value.text);
    case LayoutValue::Kind::Identifier:
      return value.text;
    case LayoutValue::Kind::Set: {
      AnsiString out = "[";
      for (std::size_t i = 0; i < value.items.size(); ++i) {
        if (i > 0) out += ", ";
        out += value.items[i];
      }
      return out + "]";
    }
    case LayoutValue::Kind::Binary: {
      static const char digits[] = "0123456789ABCDEF";
      AnsiString out = "{";
      for (std::size_t i = 0; i < value.text.size(); ++i) {
        // Starts a new line every 32 bytes, or 64 digits, one level deeper than the property.
        // Empty data skips this and is written as {}.
        if (i % 32 == 0) {
          out += '\n';
          Indent(out, indent + 1);
        }
        auto b = static_cast<unsigned char>(value.text[i]);
        out += digits[b >> 4];
        out += digits[b & 15];
      }
      if (!value.text.empty()) {
        out += '\n';
        Indent(out, indent);
      }
      return out + "}";
    }
  }
  return {};
}

LayoutObject ParseLayout(std::string_view text, std::string_view source) {
  return Parser(text, source).Document();
}

AnsiString LayoutToText(const LayoutObject& root) {
  AnsiString out;
  WriteObject(out, root, 0);
  return out;
}

}  // namespace plat
