// Random topic texts and indexes made of the pieces that steer the page generation and the
// word scan: the page comes out as the edits of the plain algorithm (repeated searches from the
// start, one edit at a time) make it, and a search keeps exactly the entries that a scan of
// every page keeps, whatever its index rules out.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ormeca_engine.h"
#include "engine/search_filter.h"
#include "engine/topic_index.h"
#include "engine/topic_page.h"
#include "engine/topic_text.h"
#include "platform/ui/panel.h"
#include "platform/ui/tree_view.h"
#include "tests/support/temp_dir.h"

namespace {

class Random {
 public:
  explicit Random(unsigned seed) : state_(seed) {}
  unsigned Below(unsigned n) {
    state_ = state_ * 1103515245u + 12345u;
    return (state_ >> 8) % n;
  }

 private:
  unsigned state_;
};

const char* const kPieces[] = {"rei",   "REI",    "r\xE9i", "casa",  " ",  "a", "aaaa", "\r\n",
                               "\r\n>", "\r\n>>", ">>>",    "\n",    "\r", "+", "<b>",  "</b>",
                               "<",     ">",      "[img:",  "[snd:", "|",  "]", "x",    "Imagens"};

AnsiString RandomText(Random& rnd, unsigned pieces) {
  AnsiString s;
  for (unsigned i = 0; i < pieces; ++i) s += kPieces[rnd.Below(std::size(kPieces))];
  return s;
}

// The page by the plain algorithm: each tag found by a search from the start of the page (an
// opener inside a block inserted before is no tag), removed with the character behind its "]"
// and replaced by its block, every edit moving what follows it.
struct Inserted {
  std::size_t start, size;
};

AnsiString PlainPage(std::string_view text, const AnsiString& dir, std::vector<AnsiString>& media) {
  AnsiString page(text);
  for (std::size_t q = page.find("\r\n>"); q != AnsiString::npos; q = page.find("\r\n>")) {
    page.erase(q + 2, 1);
    std::size_t end = page.find("\r\n", q + 2);
    page.insert(end == AnsiString::npos ? page.size() : end, ormeca::kBoldClose);
    page.insert(q, ormeca::kHeadingOpen);
  }
  media.clear();
  std::vector<Inserted> inserted;
  std::size_t last_end = AnsiString::npos;
  const char* const openers[] = {"[img:", "[snd:"};
  const char* const headers[] = {"Imagens", "Sons"};
  const char* const icons[] = {"img", "snd"};
  for (int kind = 0; kind < 2; ++kind) {
    bool first = true;
    for (;;) {
      std::size_t p = 0;
      for (p = page.find(openers[kind]); p != AnsiString::npos;
           p = page.find(openers[kind], p + 1)) {
        bool inside = false;
        for (const Inserted& c : inserted) inside |= p >= c.start && p < c.start + c.size;
        if (!inside) break;
      }
      if (p == AnsiString::npos) break;
      const std::size_t q = page.find(']', p);
      AnsiString inner, file, title, comment;
      std::size_t removed = 1;
      if (q != AnsiString::npos) {
        inner = page.substr(p + 1, q - p - 1);
        removed = std::min(q - p + 2, page.size() - p);
      }
      const std::size_t bar1 = inner.find('|');
      file = inner.substr(0, bar1);
      if (bar1 != AnsiString::npos) {
        const std::size_t bar2 = inner.find('|', bar1 + 1);
        title =
            inner.substr(bar1 + 1, bar2 == AnsiString::npos ? AnsiString::npos : bar2 - bar1 - 1);
        if (bar2 != AnsiString::npos) comment = inner.substr(bar2 + 1);
      }
      const AnsiString n = IntToStr(static_cast<long long>(media.size()));
      media.push_back(file + "|" + title + "|" + comment);
      AnsiString block;
      if (first)
        block += AnsiString("<table width=\"100%\" bgcolor=\"#F0F0F0\"><tr><td><b>") +
                 headers[kind] + " de Refer\xEAncia</b></td></tr></table>";
      block += "<table><tr><td width=32><a href=\"ref:" + n + "\"><img src=\"" + dir + "dados\\" +
               icons[kind] + ".bmp\" border=\"0\"></a></td><td><a href=\"ref:" + n + "\">" + title +
               "</a></td></table>";
      page.replace(p, removed, block);
      std::vector<Inserted> kept;
      for (const Inserted& c : inserted) {
        const std::size_t a = c.start, b = c.start + c.size, cut = p + removed;
        if (b <= p)
          kept.push_back(c);
        else if (a >= cut)
          kept.push_back({a - removed + block.size(), c.size});
        else if (b > cut)
          kept.push_back({p + block.size(), b - cut});
      }
      kept.push_back({p, block.size()});
      inserted = kept;
      last_end = p + block.size();
      first = false;
    }
  }
  if (last_end != AnsiString::npos) page.insert(last_end, ormeca::kParagraph);
  return page;
}

TEST(PageRandomTest, AsThePlainAlgorithmMakesIt) {
  Random rnd(4242);
  for (const AnsiString dir : {"C:\\L\\", "C:\\a]b[img:c>+\\"}) {
    for (int round = 0; round < 3000; ++round) {
      const AnsiString text = RandomText(rnd, rnd.Below(40));
      AnsiString page;
      std::vector<AnsiString> media, want_media;
      ormeca::BuildTopicPage(text, dir, page, media);
      ASSERT_EQ(page, PlainPage(text, dir, want_media)) << text;
      ASSERT_EQ(media, want_media) << text;
    }
  }
}

TEST(SearchRandomTest, KeepsWhatAScanOfEveryPageKeeps) {
  Random rnd(99);
  int kept_somewhere = 0;
  for (int round = 0; round < 12; ++round) {
    // Periods, topics and sub-topics, over 64 of them, so the index spans several words.
    std::vector<AnsiString> keys;
    AnsiString index, data;
    const unsigned entries = 20 + rnd.Below(120);
    for (unsigned i = 0; i < entries; ++i) {
      const unsigned level = i == 0 ? 0 : rnd.Below(3);
      AnsiString key = AnsiString(level, '+') + "k" + IntToStr(static_cast<long long>(i));
      if (rnd.Below(6) == 0) key = keys.empty() ? key : keys[rnd.Below(keys.size())];  // twice
      keys.push_back(key);
      index += key + "\r\n";
      data += key + RandomText(rnd, rnd.Below(30)) + "\r\n";
    }
    if (round % 4 == 3)  // line feeds alone: every text runs on to the end
      data.erase(std::remove(data.begin(), data.end(), '\r'), data.end());
    TempDir dir;
    dir.Write("tarvo.idx", index);
    dir.Write("tarvo.dat", data);
    TTreeView tree(nullptr);
    TPanel strip(nullptr);
    TDiradezi engine(dir.File("tarvo.idx"), &tree, &strip);
    const std::vector<AnsiString> complete = engine.FEntries->Lines();
    std::vector<int> levels;
    std::vector<AnsiString> pages;
    for (int i = 0; i < static_cast<int>(complete.size()); ++i) {
      levels.push_back(ormeca::EntryLevel(complete[static_cast<std::size_t>(i)]));
      engine.FCurrent = i;
      pages.push_back(engine.GetTopicHtml());
    }
    std::vector<AnsiString> words = {"REI", "rei", "casa", "aaaa", "Imagens", "+k1", "<b>", "a"};
    for (int w = 0; w < 30; ++w) {
      const std::size_t at = rnd.Below(static_cast<unsigned>(data.size()));
      words.push_back(data.substr(at, 1 + rnd.Below(7)));
    }
    for (const AnsiString& word : words) {
      const AnsiString upper = AnsiUpperCase(word);
      std::vector<AnsiString> want;
      for (int i : ormeca::FilterEntries(levels, [&](int i) {
             return ormeca::PageHoldsWord(pages[static_cast<std::size_t>(i)], upper);
           }))
        want.push_back(complete[static_cast<std::size_t>(i)]);
      engine.FilterEntries(word);
      ASSERT_EQ(engine.FEntries->Lines(), want) << "word " << word << " round " << round;
      kept_somewhere += !want.empty();
    }
    engine.FilterEntries("");
  }
  EXPECT_GT(kept_somewhere, 100);  // the words are found often enough to mean something
}

}  // namespace

namespace {

// Keys made of "+" and two letters over texts made of them and line breaks, so that keys are
// prefixes, suffixes and repeats of each other: each text is found behind the key's first
// occurrence, as a search of the whole data from its start finds it.
TEST(TopicTextRandomTest, FirstOccurrenceOfEveryKey) {
  Random rnd(2026);
  const char alphabet[] = {'+', '+', 'a', 'b', '\r', '\n', '>'};
  for (int round = 0; round < 300; ++round) {
    AnsiString data;
    for (unsigned i = 0, n = rnd.Below(400); i < n; ++i)
      data += alphabet[rnd.Below(std::size(alphabet))];
    std::vector<AnsiString> keys;
    for (unsigned i = 0, n = 1 + rnd.Below(12); i < n; ++i) {
      AnsiString key = "+";
      for (unsigned j = 0, m = rnd.Below(6); j < m; ++j) key += "+ab"[rnd.Below(3)];
      keys.push_back(key);
    }
    ormeca::TopicText text;
    text.Index(data, keys);
    for (const AnsiString& key : keys) {
      const std::size_t at = data.find(key);
      std::string_view found;
      ASSERT_EQ(text.Find(key, found), at != AnsiString::npos) << key << " in " << data;
      if (at == AnsiString::npos) continue;
      const std::size_t start = at + key.size();
      std::size_t end = data.size();
      for (const char* stop : {"\r\n>>>", "\r\n+"})
        end = std::min(end, std::min(data.find(stop, start), data.size()));
      ASSERT_EQ(found, std::string_view(data).substr(start, end - start)) << key << " in " << data;
    }
  }
}

}  // namespace
