/*
 * Checks the text functions on single-byte strings: capitals, conversion to and from UTF-8 and
 * UTF-16, trimming, and numbers. The _ansi literals turn the UTF-8 source text into code page
 * bytes, so the tests of the other functions depend on that conversion, which has a test of its
 * own.
 */
#include <gtest/gtest.h>

#include "platform/base/base.h"

TEST(AnsiUpperCase, MapsEveryLowerCaseLetterOfTheCodePage) {
  struct Case {
    AnsiString in, out;
  };
  const Case cases[] = {
      {"abcxyz", "ABCXYZ"},
      {"à"_ansi, "À"_ansi},
      {"ç"_ansi, "Ç"_ansi},
      {"ÿ"_ansi, "Ÿ"_ansi},
      {"œ"_ansi, "Œ"_ansi},
      {"š"_ansi, "Š"_ansi},
      {"ž"_ansi, "Ž"_ansi},
      {"ãõéíóúâêô"_ansi, "ÃÕÉÍÓÚÂÊÔ"_ansi},
      {"ß"_ansi, "ß"_ansi},
      {"ªº÷µ"_ansi, "ªº÷µ"_ansi},
      {"Já É 1!"_ansi, "JÁ É 1!"_ansi},
  };
  for (const auto& c : cases) EXPECT_EQ(AnsiUpperCase(c.in), c.out) << AnsiToUtf8(c.in);
  EXPECT_TRUE(SameText("colônia"_ansi, "COLÔNIA"_ansi));

  // Every code of the page, byte by byte: the lower-case letters move to their capitals and
  // every other byte (ß, µ, ª, º, ÷ and all that are no letters) stays.
  const AnsiString lower = "abcdefghijklmnopqrstuvwxyzàáâãäåæçèéêëìíîïðñòóôõöøùúûüýþšœžÿ"_ansi;
  const AnsiString upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞŠŒŽŸ"_ansi;
  // The two strings are paired by position, so a difference in length would pair letters with the
  // wrong capitals.
  ASSERT_EQ(lower.size(), upper.size());
  AnsiString all, want;
  // Counting from 0 puts a zero byte at the front of all, so the conversion of the whole string
  // must not stop there.
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    const std::size_t at = lower.find(c);
    const char up = at != AnsiString::npos ? upper[at] : c;
    EXPECT_EQ(AnsiUpperChar(c), up) << "code " << b;
    EXPECT_EQ(AnsiUpperTable()[b], static_cast<unsigned char>(up)) << "code " << b;
    all.push_back(c);
    want.push_back(up);
  }
  EXPECT_EQ(AnsiUpperCase(all), want);
}

TEST(AnsiLiteral, ConvertsUtf8SourceToSingleBytes) {
  AnsiString s = "Texto não encontrado"_ansi;
  // The letter ã takes two bytes in UTF-8 but one here, so the 20 letters and spaces give 20
  // bytes, with ã at index 7.
  EXPECT_EQ(s.size(), 20u);
  EXPECT_EQ(static_cast<unsigned char>(s[7]), 0xE3);
  EXPECT_EQ("€"_ansi, "\x80");
  EXPECT_EQ(AnsiToUtf8(s), "Texto não encontrado");
  EXPECT_EQ(Utf8ToAnsi("Procurando tópicos"), "Procurando tópicos"_ansi);
}

TEST(AnsiConversion, EveryByteRoundTripsThroughUtf8AndUtf16) {
  AnsiString all;
  // Zero is left out of this round trip.
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(all)), all);
  EXPECT_EQ(Utf16ToAnsi(AnsiToUtf16(all)), all);
  EXPECT_EQ(Utf8ToAnsi("\xE4\xB8\xAD"), "?");  // outside the code page
  EXPECT_EQ(Utf8ToAnsi("a\xC3"), "a?");        // cut short
  EXPECT_EQ(Utf8ToAnsi("\xC2\xA0\xE2\x82\xAC"), "\xA0\x80");  // the shortest forms pass
  // A code written with more bytes than it needs is no character: each byte becomes "?".
  for (const char* overlong :
       {"\xC0\x80", "\xC1\xBF", "\xE0\x80\xAF", "\xE0\x9F\xBF", "\xF0\x8F\xBF\xBF"}) {
    const std::string_view s = overlong;
    EXPECT_EQ(Utf8ToAnsi(s), AnsiString(s.size(), '?')) << s.size() << " bytes";
  }
}

TEST(Trim, RemovesCodesZeroToThirtyTwo) {
  // The second case passes its length of 8, as the string would otherwise end before its last
  // byte, a zero that Trim must remove as well.
  const std::pair<AnsiString, AnsiString> cases[] = {
      {"   +Colônia  "_ansi, "+Colônia"_ansi},
      {std::string("\t\x01 x \r\n\0", 8), "x"},
      {" \t ", ""},
      {"", ""},
      {"a b", "a b"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(Trim(in), out);
  EXPECT_EQ(TrimLeft("  a "), "a ");
  EXPECT_EQ(TrimRight("  a "), "  a");
}

TEST(StrToInt, ParsesDecimalAndRaisesOnAnythingElse) {
  EXPECT_EQ(StrToInt("0"), 0);
  EXPECT_EQ(StrToInt("-12"), -12);
  EXPECT_EQ(StrToInt("2147483647"), 2147483647);
  EXPECT_EQ(StrToInt("$1F"), 31);
  // 2147483648 is one above the largest int and must raise, not wrap round. A trailing blank is
  // refused too, and StrToIntDef gives its default for just the texts that make StrToInt raise.
  for (const char* bad : {"", "x", "1x", "2147483648", "-", "1 "}) {
    EXPECT_THROW(StrToInt(bad), EConvertError) << bad;
    EXPECT_EQ(StrToIntDef(bad, -7), -7) << bad;
  }
  // The precision of 2 fills with zeros, so 3 becomes "03".
  EXPECT_EQ(Format("%2.2d:%2.2d", 3, 45), "03:45");
  EXPECT_EQ(Format("%d", -5), "-5");
}
