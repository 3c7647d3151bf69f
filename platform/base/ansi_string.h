// Single-byte Windows-1252 strings, the encoding of the data files and of every text the
// program shows. Conversion to UTF-8 and UTF-16 happens only at the Qt boundary.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

using AnsiString = std::string;

// Upper-casing with the Windows-1252 letters: a-z, the accented letters, š œ ž ÿ.
// ß, ª, º and µ have no single-byte capital and stay as they are.
char AnsiUpperChar(char c);
AnsiString AnsiUpperCase(std::string_view s);
// AnsiUpperChar as a table indexed by the byte, for loops over whole texts.
const unsigned char* AnsiUpperTable();
char AnsiLowerChar(char c);
AnsiString AnsiLowerCase(std::string_view s);
// ASCII-only upper-casing.
AnsiString UpperCase(std::string_view s);
// Case-insensitive comparison through AnsiUpperCase: <0, 0, >0.
int AnsiCompareText(std::string_view a, std::string_view b);
bool SameText(std::string_view a, std::string_view b);

// Trim the characters of codes 0 to 32.
AnsiString Trim(std::string_view s);
AnsiString TrimLeft(std::string_view s);
AnsiString TrimRight(std::string_view s);

AnsiString IntToStr(long long value);
// Raises EConvertError for anything that is not an optionally signed decimal (or $hex) integer.
int StrToInt(std::string_view s);
int StrToIntDef(std::string_view s, int fallback);
bool TryStrToInt(std::string_view s, int& value);

// 1-based position of sub in s, 0 when absent.
int Pos(std::string_view sub, std::string_view s);
// 1-based copy of count characters from index; out-of-range parts are clipped.
AnsiString Copy(std::string_view s, int index, int count);

// printf-style formatting ("%2.2d", "%d", "%s" with const char*).
template <typename... Args>
AnsiString Format(const char* fmt, Args... args) {
  int n = std::snprintf(nullptr, 0, fmt, args...);
  if (n <= 0) return {};
  AnsiString out(static_cast<std::size_t>(n), '\0');
  std::snprintf(out.data(), out.size() + 1, fmt, args...);
  return out;
}

// Windows-1252 <-> UTF-8 / UTF-16. Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D, unassigned in the
// code page, map to the C1 controls of the same value, so every byte round-trips.
std::string AnsiToUtf8(std::string_view ansi);
std::u16string AnsiToUtf16(std::string_view ansi);
// Characters outside the code page become '?'.
AnsiString Utf8ToAnsi(std::string_view utf8);
AnsiString Utf16ToAnsi(std::u16string_view utf16);
// The code page byte for a Unicode code point, or -1.
int UnicodeToAnsiByte(char32_t cp);
char32_t AnsiByteToUnicode(unsigned char b);

namespace plat {

constexpr char32_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr int ansi_byte_for(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (int i = 0; i < 32; ++i)
    if (kCp1252High[i] == cp) return 0x80 + i;
  return -1;
}

template <std::size_t N>
struct Utf8Literal {
  char text[N]{};
  constexpr Utf8Literal(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
  }
};

template <std::size_t N>
struct AnsiLiteralBytes {
  char data[N]{};
  std::size_t size = 0;
};

// Decodes UTF-8 at compile time; a character outside Windows-1252 or bad UTF-8 stops the build.
template <std::size_t N>
consteval AnsiLiteralBytes<N> to_ansi_literal(const Utf8Literal<N>& lit) {
  AnsiLiteralBytes<N> out;
  std::size_t i = 0;
  const std::size_t len = N - 1;
  while (i < len) {
    auto b = static_cast<unsigned char>(lit.text[i]);
    char32_t cp = 0;
    int extra = 0;
    if (b < 0x80) {
      cp = b;
    } else if ((b & 0xE0) == 0xC0) {
      cp = b & 0x1F;
      extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
      cp = b & 0x0F;
      extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
      cp = b & 0x07;
      extra = 3;
    } else {
      throw "invalid UTF-8 in literal";
    }
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= len) throw "truncated UTF-8 in literal";
      auto c = static_cast<unsigned char>(lit.text[i + k]);
      if ((c & 0xC0) != 0x80) throw "invalid UTF-8 in literal";
      cp = (cp << 6) | (c & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    int byte = ansi_byte_for(cp);
    if (byte < 0) throw "character outside Windows-1252 in literal";
    out.data[out.size++] = static_cast<char>(byte);
  }
  return out;
}

template <Utf8Literal L>
struct AnsiLiteralStorage {
  static constexpr auto value = to_ansi_literal(L);
};

}  // namespace plat

// "Texto não encontrado"_ansi: the Windows-1252 bytes of a UTF-8 source literal, converted
// at compile time.
template <plat::Utf8Literal L>
AnsiString operator""_ansi() {
  const auto& v = plat::AnsiLiteralStorage<L>::value;
  return AnsiString(v.data, v.size);
}
