#include <gtest/gtest.h>

#include "engine/gram_index.h"
#include "engine/topic_page.h"

namespace {

const AnsiString kOn = "<font color=\"#FF0000\"><b>";
const AnsiString kOff = "</b></font>";

struct ScanCase {
  const char* what;
  AnsiString page;
  AnsiString word;  // as typed; the scan gets it upper-cased
  AnsiString highlighted;
};

TEST(WordScanTest, FindAndHighlight) {
  const ScanCase cases[] = {
      {"substring, any case", "Col\xF4nia e COL\xD4NIA", "col\xF4",
       kOn + "Col\xF4" + kOff + "nia e " + kOn + "COL\xD4" + kOff + "NIA"},
      {"an accented letter does not match the plain one", "Colonia", "col\xF4nia", "Colonia"},
      {"not inside markup, yes in link text", "<a href=\"rei\">rei</a>", "rei",
       "<a href=\"rei\">" + kOn + "rei" + kOff + "</a>"},
      {"only before a \"+\" on its line", "rei + rei\r\nrei", "rei",
       kOn + "rei" + kOff + " + rei\r\n" + kOn + "rei" + kOff},
      {"\">>>\" skips the rest of the line", "a >>> rei\r\nrei", "rei",
       "a >>> rei\r\n" + kOn + "rei" + kOff},
      {"\">>\" does not skip", "a >> rei", "rei", "a >> " + kOn + "rei" + kOff},
      {"a \"+\" skip runs to the LF after the next CR", "+ rei\rrei\nrei", "rei",
       "+ rei\rrei\n" + kOn + "rei" + kOff},
      {"occurrences do not overlap", "aaa", "aa", kOn + "aa" + kOff + "a"},
      {"a word beginning with \"<\" is never found", "<b>x", "<b", "<b>x"},
      {"a word beginning with \"+\" is never found", "a+b", "+b", "a+b"},
      {"\"<\" without \">\" ends the scan", "rei <b rei", "rei", kOn + "rei" + kOff + " <b rei"},
      {"\"+\" without a line break ends the scan", "+ rei", "rei", "+ rei"},
      {"a one-letter word that is the last character", "xy", "y", "x" + kOn + "y" + kOff},
      {"fewer characters left never match", "re", "rei", "re"},
      {"a match may run into markup", "a<b>", "a<b", kOn + "a<b" + kOff + ">"},
  };
  // Again behind a long neutral stretch, so that the scan's fast path meets each case.
  for (const AnsiString lead : {"", ".................................... "}) {
    for (const auto& c : cases) {
      const AnsiString upper = AnsiUpperCase(c.word);
      const AnsiString page = lead + c.page;
      EXPECT_EQ(ormeca::HighlightWord(page, upper), lead + c.highlighted) << c.what;
      EXPECT_EQ(ormeca::PageHoldsWord(page, upper), c.highlighted != c.page) << c.what;
    }
  }
}

}  // namespace

namespace {

// Pages made of the characters that steer the scan, and words made of them too: the direct
// search of the visible stretches gives what the scan gives, for every word it serves.
TEST(VisibleTextTest, AgreesWithTheScan) {
  const char alphabet[] = {'a', 'A', 'b', '\xE9', '\xC9', ' ', '<', '>', '+', '\r', '\n'};
  unsigned state = 12345;
  auto next = [&](unsigned n) {
    state = state * 1103515245u + 12345u;
    return (state >> 16) % n;
  };
  const AnsiString words[] = {"A",
                              "AB",
                              "AA",
                              "\xC9"
                              "A",
                              "B A",
                              "A\r\nA",
                              "BA\xC9"};
  int served = 0;
  for (int round = 0; round < 400; ++round) {
    AnsiString page;
    const unsigned length = next(120);
    for (unsigned i = 0; i < length; ++i) page += alphabet[next(sizeof alphabet)];
    ormeca::VisibleText visible;
    visible.Build(page);
    for (const AnsiString& w : words) {
      ASSERT_TRUE(ormeca::VisibleText::Serves(w));
      EXPECT_EQ(visible.Highlight(page, w), ormeca::HighlightWord(page, w)) << page;
      EXPECT_EQ(visible.Holds(w), ormeca::PageHoldsWord(page, w)) << page;
      served += visible.Holds(w);
    }
  }
  EXPECT_GT(served, 100);  // the pages do hold the words often enough to mean something
  EXPECT_FALSE(ormeca::VisibleText::Serves("A<B"));
  EXPECT_FALSE(ormeca::VisibleText::Serves("A+"));
  EXPECT_FALSE(ormeca::VisibleText::Serves(">"));
  EXPECT_FALSE(ormeca::VisibleText::Serves(""));
}

// The index only rules pages out: every page that holds a word, in either case, keeps its bit,
// past the first 64 pages too; pages not looked at are never ruled out; a gram that no page
// holds rules them all out, and a word too short for a gram none.
TEST(GramIndexTest, NeverRulesOutAPageThatHoldsTheWord) {
  const char alphabet[] = {'a', 'a', 'A', 'B', '\xE9', '\xC9', ' ', '<', '>', '+', 'q', '\r', '\n'};
  unsigned state = 777;
  auto next = [&](unsigned n) {
    state = state * 1103515245u + 12345u;
    return (state >> 16) % n;
  };
  constexpr std::size_t kPages = 150, kUnknown = 70;
  std::vector<AnsiString> pages(kPages);
  ormeca::GramIndex index;
  index.Reset(kPages);
  ormeca::VisibleText visible;
  for (std::size_t p = 0; p < kPages; ++p) {
    for (unsigned i = 0, n = next(160); i < n; ++i) pages[p] += alphabet[next(sizeof alphabet)];
    visible.Build(pages[p]);
    if (p == kUnknown)
      index.AddUnknownPage(p);
    else
      index.AddPage(p, visible.Stretches());
  }
  index.Finish();
  const AnsiString words[] = {"A",
                              "AB",
                              "ABA",
                              "AAAA",
                              "\xC9"
                              "AB"
                              "\xC9",
                              "B\xC9"
                              "AA",
                              "A A",
                              "Q\r\nQ",
                              "A<BA",
                              "Q+AA",
                              "QQQQ"};
  int held = 0;
  for (const AnsiString& w : words) {
    const std::vector<std::uint64_t> may = index.MayHold(ormeca::GramIndex::WordSlots(w));
    for (std::size_t p = 0; p < kPages; ++p) {
      if (!ormeca::PageHoldsWord(pages[p], w)) continue;
      ++held;
      EXPECT_TRUE(ormeca::GramIndex::Test(may, p)) << "page " << p << " word " << w;
    }
  }
  EXPECT_GT(held, 100);
  const std::vector<std::uint64_t> none = index.MayHold(ormeca::GramIndex::WordSlots("ZZZZ"));
  for (std::size_t p = 0; p < kPages; ++p)
    EXPECT_EQ(ormeca::GramIndex::Test(none, p), p == kUnknown) << p;
  const std::vector<std::uint64_t> all = index.MayHold(ormeca::GramIndex::WordSlots("ZZZ"));
  for (std::size_t p = 0; p < kPages; ++p) EXPECT_TRUE(ormeca::GramIndex::Test(all, p)) << p;
}

}  // namespace

namespace {

// The finder against upper-casing the whole text and searching it, with the word at every place
// of texts long enough for the vector path, across its 32-byte steps and at the very end.
TEST(UpperFinderTest, AgreesWithASearchOfTheUpperCasedText) {
  const AnsiString pieces[] = {"Col\xF4nia", "COL\xD4NIA", "colonia", "c", "ia"};
  const AnsiString words[] = {"COL\xD4NIA", "C", "IA", "A.", "\xD4N", "COLONIAS"};
  int found = 0;
  for (std::size_t length = 0; length <= 80; length += 7) {
    for (const AnsiString& piece : pieces) {
      for (std::size_t at = 0; at <= length; ++at) {
        AnsiString text(length, '.');
        text.insert(at, piece);
        for (const AnsiString& w : words) {
          const bool want = AnsiUpperCase(text).find(w) != AnsiString::npos;
          EXPECT_EQ(ormeca::UpperFinder(w).In(text), want) << text << " " << w;
          found += want;
        }
      }
    }
  }
  EXPECT_GT(found, 1000);
  EXPECT_FALSE(ormeca::UpperFinder("").In("abc"));
}

}  // namespace
