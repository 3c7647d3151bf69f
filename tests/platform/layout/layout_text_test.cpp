/*
 * Checks the text form of layouts in both directions: parsing into a tree of objects, properties
 * and values, and writing that tree back as text. One sample with many kinds of value feeds the
 * parsing test and, with extreme values added, the round trip. Malformed texts must raise
 * EReadError with a message that tells what is wrong and where. Text arrives as UTF-8 and is held
 * in the tree as code page bytes, so the tests compare single bytes such as E9.
 */
#include <gtest/gtest.h>

#include "platform/base/exceptions.h"
#include "platform/ui/layout_text.h"

using plat::LayoutObject;
using plat::LayoutValue;
using plat::ParseLayout;
using Kind = LayoutValue::Kind;

namespace {

const char* kSample = R"(object formX: TformX
  Left = -11
  Color = $00FF8000
  Scale = 2.5
  Caption = 'Cr'#233'ditos ''OK'''
  Title = 'Procurando t'#243'picos com a palavra ' +
    'x'
  Accent = 'Créditos'
  Align = alTop
  BorderIcons = [biSystemMenu,
    biMinimize]
  Empty = []
  Font.Style = [fsBold]
  Data = {
    424D00FF
    7F}
  object pTop: TPanel
    object iTitulo: TImage
      Picture = 'bitmap/logo0.bmp'
    end
  end
  object timer: TTimer
  end
end
)";

}  // namespace

TEST(LayoutText, ParsesEveryKindOfValueWithLines) {
  LayoutObject root = ParseLayout(kSample, "SAMPLE");
  EXPECT_EQ(root.name, "formX");
  EXPECT_EQ(root.class_name, "TformX");
  // Stops the test if the count is off, since the indexes below follow the order of the sample.
  ASSERT_EQ(root.properties.size(), 11u);
  const auto& p = root.properties;
  EXPECT_EQ(p[0].value.kind, Kind::Integer);
  EXPECT_EQ(p[0].value.integer, -11);
  EXPECT_EQ(p[1].value.integer, 0xFF8000);
  EXPECT_EQ(p[2].value.kind, Kind::Float);
  EXPECT_DOUBLE_EQ(p[2].value.real, 2.5);
  // A doubled quote inside a string stands for one quote, and #233 between two quoted parts joins
  // them without a gap.
  EXPECT_EQ(p[3].value.text,
            "Cr\xE9"
            "ditos 'OK'");
  // The plus sign carries the string over to the next line.
  EXPECT_EQ(p[4].value.text, "Procurando t\xF3picos com a palavra x");
  EXPECT_EQ(p[5].value.text,
            "Cr\xE9"
            "ditos");
  EXPECT_EQ(p[6].value.kind, Kind::Identifier);
  EXPECT_EQ(p[6].value.text, "alTop");
  EXPECT_EQ(p[7].value.items, (std::vector<AnsiString>{"biSystemMenu", "biMinimize"}));
  EXPECT_EQ(p[8].value.kind, Kind::Set);
  EXPECT_TRUE(p[8].value.items.empty());
  // A dotted name stays one name at this level; it is not split into Font and Style.
  EXPECT_EQ(p[9].name, "Font.Style");
  EXPECT_EQ(p[10].value.kind, Kind::Binary);
  // The length 5 is needed because the third byte is zero.
  EXPECT_EQ(p[10].value.text, AnsiString("\x42\x4D\x00\xFF\x7F", 5));
  // Lines count from 1 and follow multi-line values.
  EXPECT_EQ(p[0].line, 2);
  EXPECT_EQ(p[5].line, 8);
  EXPECT_EQ(p[9].line, 13);
  EXPECT_EQ(p[10].line, 14);
  ASSERT_EQ(root.children.size(), 2u);
  EXPECT_EQ(root.children[0].line, 17);
  EXPECT_EQ(root.children[0].children[0].properties[0].line, 19);
  ASSERT_EQ(root.children[0].children.size(), 1u);
  EXPECT_EQ(root.children[0].children[0].properties[0].value.text, "bitmap/logo0.bmp");
  EXPECT_EQ(root.children[1].class_name, "TTimer");
  EXPECT_EQ(root.children[1].line, 22);
}

TEST(LayoutText, WritingThenParsingGivesTheSameTree) {
  LayoutObject root = ParseLayout(kSample, "SAMPLE");
  // Every byte value must survive as a string and as binary data.
  AnsiString all;
  // The counter is an int because a char could never reach 256 and the loop would not end.
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  root.properties.push_back({"AllBytes", LayoutValue::Str(all), 0});
  root.properties.push_back({"AllData", LayoutValue::Bytes(all), 0});
  root.properties.push_back({"Tiny", LayoutValue::Real(1e-300), 0});
  // A whole number held as a float must keep a decimal point in the text, or it would come back as
  // an integer.
  root.properties.push_back({"Whole", LayoutValue::Real(3), 0});
  // Written as a subtraction because 9223372036854775808 alone does not fit a long long.
  root.properties.push_back({"Big", LayoutValue::Int(-9223372036854775807LL - 1), 0});

  AnsiString text = plat::LayoutToText(root);
  LayoutObject again = ParseLayout(text, "AGAIN");
  // A named std::function lets the comparison call itself for children. It ignores line numbers,
  // which change when the tree is written anew.
  std::function<void(const LayoutObject&, const LayoutObject&)> same = [&](const LayoutObject& a,
                                                                           const LayoutObject& b) {
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.class_name, b.class_name);
    // Ends this call only, before the loop could index past the shorter list.
    ASSERT_EQ(a.properties.size(), b.properties.size());
    for (std::size_t i = 0; i < a.properties.size(); ++i) {
      EXPECT_EQ(a.properties[i].name, b.properties[i].name);
      EXPECT_TRUE(a.properties[i].value.SameAs(b.properties[i].value)) << a.properties[i].name;
    }
    ASSERT_EQ(a.children.size(), b.children.size());
    for (std::size_t i = 0; i < a.children.size(); ++i) same(a.children[i], b.children[i]);
  };
  same(root, again);
  // Readable where it can be: accented letters stay letters, the quote is doubled.
  EXPECT_NE(text.find("Caption = 'Cr\xC3\xA9"
                      "ditos ''OK'''"),
            AnsiString::npos)
      << text;
  EXPECT_NE(text.find("Whole = 3.0"), AnsiString::npos);
}

TEST(LayoutText, SyntaxErrorsNameTheSourceAndLine) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"object a: TA\n  Left 3\nend\n", "L, line 2: expected '=' after Left"},
      {"object a: TA\n  Left = \nend\n", "L, line 2: missing or unreadable value of Left"},
      {"object a: TA\n  Caption = 'abc\nend\n", "L, line 2: unterminated string"},
      {"object a: TA\n\n  Caption = #300\nend\n", "L, line 3: character code above 255"},
      {"object a: TA\n  S = [a b]\nend\n", "L, line 2: expected ',' or ']'"},
      {"object a: TA\n  D = {\n 0F0\n }\nend\n", "L, line 2: odd number of hexadecimal digits"},
      {"object a: TA\n  D = {0G}\nend\n", "L, line 2: expected hexadecimal digits"},
      {"object a: TA\n  N = 99999999999999999999\nend\n", "L, line 2: number out of range"},
      {"object a: TA\n  N = 12px\nend\n", "L, line 2: bad number in N"},
      {"object a: TA\n  object b: TB\n  end\n", "missing 'end' of a (opened on line 1)"},
      {"object a TA\nend\n", "L, line 1: expected ':'"},
      {"object a: TA\nend\nend\n", "L, line 3: text after the last 'end'"},
      {"object a: TA\n  Left = 1 2\nend\n", "L, line 2: unexpected text at the end of the line"},
      {"object a: TA\n  T = '\xE2\x82\xAC\xE2\x86\x92'\nend\n", "L, line 2: a character of"},
      {"object a: TA\n  T = '\xC3'\nend\n", "L, line 2: invalid UTF-8"},
      {"", "L, line 1: expected 'object'"},
  };
  for (const Case& c : cases) {
    try {
      ParseLayout(c.text, "L");
      // Without this, a malformed text that parses would go unnoticed.
      ADD_FAILURE() << "no error for: " << c.text;
    } catch (const EReadError& e) {
      EXPECT_NE(e.Message().find(c.message), AnsiString::npos)
          << "got: " << e.Message() << "\nwanted: " << c.message;
    }
  }
}

TEST(LayoutText, Utf8TextBecomesCodePageBytes) {
  // A byte order mark and Windows line ends are taken as they come.
  LayoutObject root =
      ParseLayout("\xEF\xBB\xBFobject a: TA\r\n  T = '\xE2\x82\xAC'\r\nend\r\n", "L");
  // The three UTF-8 bytes of the euro sign become the single byte 80.
  EXPECT_EQ(root.properties[0].value.text, "\x80");
  EXPECT_EQ(root.properties[0].line, 2);
}
