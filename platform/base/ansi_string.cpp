/*
 * Holds the conversions behind single-byte Windows-1252 text: case mapping, comparison, trimming,
 * integer parsing and the steps to and from UTF-8 and UTF-16. Windows-1252 upper-casing goes
 * through one table built at compile time, which comparison shares, so SameText and AnsiUpperCase
 * agree on what counts as equal. The integer readers all rest on TryStrToInt and differ only in
 * how they report failure. The Unicode functions go through AnsiByteToUnicode and
 * UnicodeToAnsiByte, the two directions of one code page table.
 */
#include "platform/base/ansi_string.h"

#include <array>
#include <climits>

#include "platform/base/exceptions.h"

namespace {

// The cast matters where char is signed: bytes from 0x80 up would be negative and count as blank,
// so trimming would eat accented letters. A no-break space, 0xA0, is not blank here.
bool is_blank(char c) { return static_cast<unsigned char>(c) <= 32; }

constexpr char UpperOf(char c) {
  auto b = static_cast<unsigned char>(c);
  if (b >= 'a' && b <= 'z') return static_cast<char>(b - 32);
  // Accented capitals lie 32 below their small letters, é 0xE9 giving É 0xC9. The division sign
  // 0xF7 sits inside the range but is no letter; 0xFF is left to the switch because its capital is
  // at 0x9F.
  if (b >= 0xE0 && b <= 0xFE && b != 0xF7) return static_cast<char>(b - 32);
  switch (b) {
    case 0x9A: return static_cast<char>(0x8A);  // š
    case 0x9C: return static_cast<char>(0x8C);  // œ
    case 0x9E: return static_cast<char>(0x8E);  // ž
    case 0xFF: return static_cast<char>(0x9F);  // ÿ
    default: return c;
  }
}

// Searches upper-case every character of every page, so the rule is looked up, not worked out.
constexpr std::array<unsigned char, 256> kUpper = [] {
  std::array<unsigned char, 256> t{};
  for (int b = 0; b < 256; ++b)
    t[static_cast<std::size_t>(b)] = static_cast<unsigned char>(UpperOf(static_cast<char>(b)));
  return t;
}();

}  // namespace

char AnsiUpperChar(char c) { return static_cast<char>(kUpper[static_cast<unsigned char>(c)]); }

// Points at 256 bytes with static lifetime, so the caller may keep the pointer and must not free
// it. Index it with an unsigned char; a negative char would read before the table.
const unsigned char* AnsiUpperTable() { return kUpper.data(); }

char AnsiLowerChar(char c) {
  auto b = static_cast<unsigned char>(c);
  if (b >= 'A' && b <= 'Z') return static_cast<char>(b + 32);
  if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return static_cast<char>(b + 32);
  switch (b) {
    case 0x8A: return static_cast<char>(0x9A);
    case 0x8C: return static_cast<char>(0x9C);
    case 0x8E: return static_cast<char>(0x9E);
    case 0x9F: return static_cast<char>(0xFF);
    default: return c;
  }
}

AnsiString AnsiUpperCase(std::string_view s) {
  AnsiString out(s);
  for (char& c : out) c = static_cast<char>(kUpper[static_cast<unsigned char>(c)]);
  return out;
}

AnsiString AnsiLowerCase(std::string_view s) {
  AnsiString out(s);
  for (char& c : out) c = AnsiLowerChar(c);
  return out;
}

AnsiString UpperCase(std::string_view s) {
  AnsiString out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return out;
}

// Orders by the unsigned codes of the upper-cased bytes, not by a dictionary order: É (0xC9) comes
// after Z (0x5A). When one text begins the other, the shorter comes first.
int AnsiCompareText(std::string_view a, std::string_view b) {
  std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    auto x = static_cast<unsigned char>(AnsiUpperChar(a[i]));
    auto y = static_cast<unsigned char>(AnsiUpperChar(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool SameText(std::string_view a, std::string_view b) { return AnsiCompareText(a, b) == 0; }

AnsiString TrimLeft(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && is_blank(s[i])) ++i;
  return AnsiString(s.substr(i));
}

AnsiString TrimRight(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && is_blank(s[n - 1])) --n;
  return AnsiString(s.substr(0, n));
}

AnsiString Trim(std::string_view s) {
  std::size_t i = 0, n = s.size();
  while (i < n && is_blank(s[i])) ++i;
  while (n > i && is_blank(s[n - 1])) --n;
  return AnsiString(s.substr(i, n - i));
}

AnsiString IntToStr(long long value) { return std::to_string(value); }

// Accepts leading spaces, one sign, then $ or 0x for hexadecimal, so "-$10" gives -16. Trailing
// spaces, a lone sign or a bare prefix fail, and value is written only on success.
bool TryStrToInt(std::string_view s, int& value) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  bool hex = false;
  if (i < s.size() && s[i] == '$') {
    hex = true;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  if (i >= s.size()) return false;
  long long acc = 0;
  for (; i < s.size(); ++i) {
    char c = s[i];
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return false;
    // Checked after each digit, so acc never outgrows long long. The decimal limit is one past
    // INT_MAX to let "-2147483648" through until its sign is applied; the same digits without the
    // minus are turned down below.
    acc = acc * (hex ? 16 : 10) + digit;
    // Hex literals may fill all 32 bits, as in the class library.
    if (acc > (hex ? 0xFFFFFFFFLL : static_cast<long long>(INT_MAX) + 1)) return false;
  }
  if (hex) {
    // Reads the 32 bits as two's complement: "$FFFFFFFF" gives -1.
    auto u = static_cast<unsigned int>(acc);
    value = negative ? -static_cast<int>(u) : static_cast<int>(u);
    return true;
  }
  if (negative) acc = -acc;
  if (acc > INT_MAX || acc < INT_MIN) return false;
  value = static_cast<int>(acc);
  return true;
}

int StrToInt(std::string_view s) {
  int v = 0;
  if (!TryStrToInt(s, v))
    throw EConvertError("'" + AnsiString(s) + "' is not a valid integer value");
  return v;
}

int StrToIntDef(std::string_view s, int fallback) {
  int v = 0;
  return TryStrToInt(s, v) ? v : fallback;
}

int Pos(std::string_view sub, std::string_view s) {
  // find would place an empty sub at the start and give 1; here it counts as absent.
  if (sub.empty()) return 0;
  auto p = s.find(sub);
  return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

AnsiString Copy(std::string_view s, int index, int count) {
  // A low index moves to 1 without shortening count: Copy("abc", 0, 2) gives "ab".
  if (index < 1) index = 1;
  if (count <= 0 || static_cast<std::size_t>(index) > s.size()) return {};
  return AnsiString(s.substr(static_cast<std::size_t>(index) - 1, static_cast<std::size_t>(count)));
}

char32_t AnsiByteToUnicode(unsigned char b) {
  if (b >= 0x80 && b < 0xA0) return plat::kCp1252High[b - 0x80];
  return b;
}

int UnicodeToAnsiByte(char32_t cp) { return plat::ansi_byte_for(cp); }

std::string AnsiToUtf8(std::string_view ansi) {
  std::string out;
  out.reserve(ansi.size() + ansi.size() / 8);
  for (char c : ansi) {
    char32_t cp = AnsiByteToUnicode(static_cast<unsigned char>(c));
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

std::u16string AnsiToUtf16(std::string_view ansi) {
  std::u16string out;
  out.reserve(ansi.size());
  for (char c : ansi) out.push_back(static_cast<char16_t>(AnsiByteToUnicode(static_cast<unsigned char>(c))));
  return out;
}

AnsiString Utf8ToAnsi(std::string_view utf8) {
  AnsiString out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    auto b = static_cast<unsigned char>(utf8[i]);
    char32_t cp;
    int extra;
    if (b < 0x80) { cp = b; extra = 0; }
    else if ((b & 0xE0) == 0xC0) { cp = b & 0x1F; extra = 1; }
    else if ((b & 0xF0) == 0xE0) { cp = b & 0x0F; extra = 2; }
    else if ((b & 0xF8) == 0xF0) { cp = b & 0x07; extra = 3; }
    else { out.push_back('?'); ++i; continue; }
    bool ok = i + static_cast<std::size_t>(extra) < utf8.size() + 0;
    for (int k = 1; ok && k <= extra; ++k) {
      auto c = static_cast<unsigned char>(utf8[i + k]);
      if ((c & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (c & 0x3F);
    }
    // An overlong form ("\xC0\x80" for NUL) is refused: it would let a byte through that
    // a check on the shortest form does not see.
    constexpr char32_t kShortest[] = {0, 0x80, 0x800, 0x10000};
    if (ok && cp < kShortest[extra]) ok = false;
    if (!ok) { out.push_back('?'); ++i; continue; }
    i += static_cast<std::size_t>(extra) + 1;
    int byte = UnicodeToAnsiByte(cp);
    out.push_back(byte < 0 ? '?' : static_cast<char>(byte));
  }
  return out;
}

AnsiString Utf16ToAnsi(std::u16string_view utf16) {
  AnsiString out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t cp = utf16[i];
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < utf16.size()) {
      ++i;  // a surrogate pair is never in the code page
      out.push_back('?');
      continue;
    }
    // A lone low surrogate, or a high one at the very end, has no code page byte and also gives
    // '?'.
    int byte = UnicodeToAnsiByte(cp);
    out.push_back(byte < 0 ? '?' : static_cast<char>(byte));
  }
  return out;
}
