// Layouts with values at the edges of what the reader takes: the most negative 64-bit number,
// nesting without end, and positions and sizes that later arithmetic would overflow.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "platform/base/exceptions.h"
#include "platform/ui/application.h"
#include "platform/ui/component.h"
#include "platform/ui/form_reader.h"
#include "platform/ui/layout_text.h"

using plat::LayoutToText;
using plat::ParseLayout;

TEST(HostileLayouts, TheMostNegativeNumbersParseAndWriteBack) {
  // The magnitude of the lowest number, 2^63, is one above LLONG_MAX, so it does not fit a signed
  // integer before the minus is applied. Hexadecimal fills all 64 bits, which makes
  // $FFFFFFFFFFFFFFFF equal to -1.
  struct Case {
    const char* value;
    long long integer;
  } cases[] = {
      {"-$8000000000000000", LLONG_MIN},
      {"-9223372036854775808", LLONG_MIN},
      {"-$1", -1},
      {"$FFFFFFFFFFFFFFFF", -1},
  };
  for (const Case& c : cases) {
    const plat::LayoutObject tree =
        ParseLayout(std::string("object a: TA\n  N = ") + c.value + "\nend\n", "L");
    ASSERT_EQ(tree.properties.size(), 1u);
    EXPECT_EQ(tree.properties[0].value.integer, c.integer) << c.value;
    // The written spelling may differ from the input, so the parsed values are compared and not
    // the texts.
    const plat::LayoutObject again = ParseLayout(LayoutToText(tree), "L");
    EXPECT_TRUE(again.properties[0].value.SameAs(tree.properties[0].value)) << c.value;
  }
}

TEST(HostileLayouts, NestingHasALimit) {
  auto nested = [](int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += "object p" + std::to_string(i) + ": TPanel\n";
    for (int i = 0; i < levels; ++i) text += "end\n";
    return text;
  };
  EXPECT_NO_THROW(ParseLayout(nested(100), "L"));
  // 101 is the first depth refused. 8000 must give the same message at the same line, which shows
  // that the parser stops at the limit and does not go on down.
  for (int levels : {101, 8000}) {
    try {
      ParseLayout(nested(levels), "L");
      ADD_FAILURE() << levels << " levels read";
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Message(), "L, line 101: objects nested deeper than 100 levels");
    }
  }
}

TEST(HostileLayouts, PositionsAndSizesStayWithinReach) {
  // Must come before the windows are made, and its counterpart at the end after they are gone; the
  // inner scopes below see to that.
  plat::EnsureApplicationObject();
  // The limit is 1048576 both ways and inclusive: that value reads, 1048577 does not.
  struct Case {
    const char* property;
    const char* value;
    bool reads;
  } cases[] = {
      {"Left", "1048576", true},     {"Left", "-1048576", true},  {"Left", "2147483647", false},
      {"Top", "-2147483648", false}, {"Width", "1048577", false}, {"Height", "2147483647", false},
  };
  for (const Case& c : cases) {
    const std::string text = std::string("object f: TForm\n  ClientWidth = 200\n") +
                             "  object p: TPanel\n    " + c.property + " = " + c.value +
                             "\n  end\nend\n";
    std::unique_ptr<TComponent> form;
    try {
      // The caller owns the component returned, so it goes straight into the smart pointer.
      form.reset(plat::ReadComponentText(text, nullptr, "L"));
      EXPECT_TRUE(c.reads) << c.property << " = " << c.value << " read";
    } catch (const EReadError& e) {
      EXPECT_FALSE(c.reads) << e.Message();
      EXPECT_EQ(e.Message(), std::string("L, line 4: p.") + c.property + ": the value " + c.value +
                                 " is out of range (-1048576 to 1048576)");
    }
  }
  // A client size set on the window itself has the same limit as a child's bounds.
  try {
    std::unique_ptr<TComponent> form(plat::ReadComponentText(
        "object f: TForm\n  ClientHeight = 2147483647\nend\n", nullptr, "L"));
    ADD_FAILURE() << "a client height of 2147483647 read";
  } catch (const EReadError& e) {
    EXPECT_NE(e.Message().find("f.ClientHeight: the value 2147483647 is out of range"),
              std::string::npos)
        << e.Message();
  }
  plat::DestroyApplicationObject();
}
