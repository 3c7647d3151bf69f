/*
 * Checks how topic text is cut out of the data and turned into a page, both by direct calls to
 * BuildTopicPage and TopicText and through a whole engine built by EngineFixture. Direct calls
 * pass a fixed folder, so pages with tags can be compared in full. Engine pages with tags hold the
 * real ProgramDir and are compared by length. Expected markup is mostly spelled out here, so a
 * change to the engine's markup fails these tests.
 */
#include <gtest/gtest.h>

#include "engine/topic_page.h"
#include "engine/topic_text.h"
#include "tests/engine/engine_fixture.h"

namespace {

const AnsiString kDir = "C:\\L\\";
const AnsiString kImgHeader =
    "<table width=\"100%\" bgcolor=\"#F0F0F0\"><tr><td><b>Imagens de Refer\xEAncia</b></td></tr>"
    "</table>";
const AnsiString kSndHeader =
    "<table width=\"100%\" bgcolor=\"#F0F0F0\"><tr><td><b>Sons de Refer\xEAncia</b></td></tr>"
    "</table>";
const AnsiString kH1 = "<font size=\"+1\"><b><li>";
const AnsiString kH0 = "</b></font>";

// The folder is spelled out instead of taken from kDir, so the two must change together. The
// number appears in both links, around the icon and around the title.
AnsiString Block(const char* kind, int n, const AnsiString& title) {
  AnsiString ns = IntToStr(n);
  return "<table><tr><td width=32><a href=\"ref:" + ns + "\"><img src=\"C:\\L\\dados\\" + kind +
         ".bmp\" border=\"0\"></a></td><td><a href=\"ref:" + ns + "\">" + title +
         "</a></td></table>";
}

// What each piece of markup adds to a topic's text, counted on the engine's own pages: a
// heading 23 + 11, a section header 92 or 89, a reference block 123 plus the program folder,
// the closing paragraph 3, a highlight 25 + 11.
TEST(PageTest, InsertedPiecesHaveTheirLengths) {
  const std::size_t dir = ProgramDir.size();
  // The 123 of a block includes a one-digit number twice and a one-letter title; longer ones would
  // need other sums. The 12 taken off is the tag with the "x" behind it, so "[img:a|A|1]x" leaves
  // none of its own text in place.
  const struct {
    const char* what;
    std::string text;  // the topic's text, behind its key line
    const char* word;
    std::size_t added;
  } cases[] = {
      {"a heading loses its \">\"", ">T", "", 23 + 11 - 1},
      {"a picture tag and the character behind it", "[img:a|A|1]x", "", 92 + 123 + dir + 3 - 12},
      {"a sound tag and the character behind it", "[snd:a|A|1]x", "", 89 + 123 + dir + 3 - 12},
      {"a highlighted word", "zz", "zz", 25 + 11},
  };
  for (const auto& c : cases) {
    EngineFixture f("P\n+t\n", "+t\n" + c.text);
    f.engine->SetSearchWord(c.word);
    EXPECT_EQ(f.engine->GetTopicHtml().size(), 2 + c.text.size() + c.added) << c.what;  // 2: CR LF
  }
}

TEST(PageTest, WholePageWithHeadingAndBothKindsOutOfOrder) {
  // Pictures are handled before sounds wherever they stand, so the later picture gets number 0 and
  // the sound 1. The "<p>" follows the block made last, here the sound's, in mid-page. The
  // character behind each "]" is lost: the blank before "y", and the CR before "fim", which leaves
  // a lone line feed.
  AnsiString page;
  std::vector<AnsiString> media;
  ormeca::BuildTopicPage("\r\nIntro\r\n>Cap\r\nx [snd:s.wav|Som|c2] y [img:i.jpg|Foto|c1]\r\nfim",
                         kDir, page, media);
  const AnsiString want =
      "\r\nIntro<font size=\"+1\"><b><li>\r\nCap</b></font>\r\nx "
      "<table width=\"100%\" bgcolor=\"#F0F0F0\"><tr><td><b>Sons de Refer\xEAncia</b></td></tr>"
      "</table><table><tr><td width=32><a href=\"ref:1\"><img src=\"C:\\L\\dados\\snd.bmp\" "
      "border=\"0\"></a></td><td><a href=\"ref:1\">Som</a></td></table><p>y "
      "<table width=\"100%\" bgcolor=\"#F0F0F0\"><tr><td><b>Imagens de Refer\xEAncia</b></td>"
      "</tr></table><table><tr><td width=32><a href=\"ref:0\"><img src=\"C:\\L\\dados\\img.bmp\" "
      "border=\"0\"></a></td><td><a href=\"ref:0\">Foto</a></td></table>\nfim";
  EXPECT_EQ(page, want);
  EXPECT_EQ(media, (std::vector<AnsiString>{"img:i.jpg|Foto|c1", "snd:s.wav|Som|c2"}));
}

struct PageCase {
  const char* what;
  AnsiString text;
  AnsiString page;
  // One "file|title|comment" per reference, at the position its "ref:" number gives. The file part
  // keeps its "img:" or "snd:", and absent parts still leave both "|" signs.
  std::vector<AnsiString> media;
};

// The heading opener goes in front of the line break, not behind it. That leaves the break next to
// whatever follows the removed ">", so in "\r\n>>T" the second ">" makes a heading again and the
// openers pile up before the break.
TEST(PageTest, HeadingsAndTags) {
  const PageCase cases[] = {
      {"plain text is copied, no <p>", "\r\na <b>b</b>\r\n", "\r\na <b>b</b>\r\n", {}},
      {"heading on the last line closes at the end",
       "\r\nx\r\n>T",
       "\r\nx" + kH1 + "\r\nT" + kH0,
       {}},
      {"\">>\" loses both signs and is wrapped twice",
       "\r\n>>T\r\ny",
       kH1 + kH1 + "\r\nT" + kH0 + kH0 + "\r\ny",
       {}},
      {"consecutive headings",
       "\r\n>A\r\n>B\r\n",
       kH1 + "\r\nA" + kH0 + kH1 + "\r\nB" + kH0 + "\r\n",
       {}},
      {"a \">\" without a line break before it is no heading", ">T\r\nx", ">T\r\nx", {}},
      {"two pictures: one header, <p> behind the last",
       "[img:a|A|1]\n[img:b|B|2]!z",
       kImgHeader + Block("img", 0, "A") + Block("img", 1, "B") + "<p>z",
       {"img:a|A|1", "img:b|B|2"}},
      {"the letter behind \"]\" goes too",
       "[snd:a|A|1]xyz",
       kSndHeader + Block("snd", 0, "A") + "<p>yz",
       {"snd:a|A|1"}},
      {"\"]\" at the very end",
       "t [img:a|A|1]",
       "t " + kImgHeader + Block("img", 0, "A") + "<p>",
       {"img:a|A|1"}},
      {"a further \"|\" stays in the comment",
       "[img:a|A|1|2] ",
       kImgHeader + Block("img", 0, "A") + "<p>",
       {"img:a|A|1|2"}},
      {"no \"]\" anywhere: only \"[\" goes",
       "[img:a|A",
       kImgHeader + Block("img", 0, "") + "<p>img:a|A",
       {"||"}},
      {"missing \"]\" takes the next one further on",
       "[img:a|A\r\n[snd:b|B|2].",
       kImgHeader + Block("img", 0, "A\r\n[snd:b") + "<p>",
       {"img:a|A\r\n[snd:b|B|2"}},
      {"no \"|\": the file name is kept, title and comment empty",
       "[img:f.jpg] ",
       kImgHeader + Block("img", 0, "") + "<p>",
       {"img:f.jpg||"}},
      {"one \"|\": the title runs to the end",
       "[snd:f|T] ",
       kSndHeader + Block("snd", 0, "T") + "<p>",
       {"snd:f|T|"}},
      {"an opener inside a title is not taken for a tag",
       "[img:a|[img:b|c] [img:d|e|f] ",
       kImgHeader + Block("img", 0, "[img:b") + Block("img", 1, "e") + "<p>",
       {"img:a|[img:b|c", "img:d|e|f"}},
  };
  for (const auto& c : cases) {
    AnsiString page;
    // The old item must be gone afterwards, even for a text without tags: the list is replaced,
    // not added to.
    std::vector<AnsiString> media = {"stale"};
    ormeca::BuildTopicPage(c.text, kDir, page, media);
    EXPECT_EQ(page, c.page) << c.what;
    EXPECT_EQ(media, c.media) << c.what;
  }
}

// The folder is written into every block, so here each inserted block itself contains "[img:" and
// "[snd:". If the search took those for tags, each block would bring forth another without end;
// returning with just two references shows that it skips them.
TEST(PageTest, OpenerInTheProgramFolderEnds) {
  AnsiString page;
  std::vector<AnsiString> media;
  ormeca::BuildTopicPage("[img:a|A|1] [snd:b|B|2] ", "/x/[img:[snd:y]/", page, media);
  EXPECT_EQ(media, (std::vector<AnsiString>{"img:a|A|1", "snd:b|B|2"}));
}

TEST(TopicTextTest, KeyAndTextEnd) {
  // The page of each entry shows where its text begins and ends.
  EngineFixture f("Brasil\n+a\n++a1\n+a1\n+b\n+c\n+f\n+d\n+e\n+A\n+z\n",
                  "Brasil\n+a\nA1\nA2 +b\n++a1\nsub\nPer\xEDodo\n+c\nC >>> x\n>>>fim\n"
                  "+f\nF\n>>nota\nG\n>>>x\n+d\n+e\nE");
  // The entry number is the position in the index above, from 0. Entry 3, "+a1", is first met
  // inside the line "++a1" and so gets that line's text, "sub"; entry 4, "+b", is first met at the
  // end of "A2 +b", where the next key line follows at once.
  const struct {
    const char* what;
    int entry;
    AnsiString page;
  } cases[] = {
      {"text ends before the next key line", 1, "\r\nA1\r\nA2 +b"},
      {"a key found as the tail of a longer one earlier", 3, "\r\nsub\r\nPer\xEDodo"},
      {"a period's key line does not end a text, >>> does", 5, "\r\nC >>> x"},
      {"a line beginning \">>\" is a heading, not the end", 6,
       "\r\nF" + kH1 + kH1 + "\r\nnota" + kH0 + kH0 + "\r\nG"},
      {"a key line right behind gives an empty text", 7, ""},
      {"the last text runs to the end", 8, "\r\nE"},
      {"a period key", 0, ""},
      {"a key in the middle of a line", 4, ""},
      {"case matters", 9, ""},
      {"absent key", 10, ""},
  };
  for (const auto& c : cases) {
    // Setting the field directly leaves the tree and its handler out; GetTopicHtml works from this
    // value alone.
    f.engine->FCurrent = c.entry;
    EXPECT_EQ(f.engine->GetTopicHtml(), c.page) << c.what;
  }
}

TEST(TopicTextTest, KeysNotGivenAtIndexingAreFoundToo) {
  ormeca::TopicText t;
  const AnsiString data = "x ++k\r\nA\r\n+k\r\nB";
  // With no keys given, Find has to search the data itself and must obey the same first-occurrence
  // rule: "+k" is met at offset 3, inside "++k", so the text is "A" and not the "B" behind the
  // key's own line.
  t.Index(data, {});
  std::string_view text;
  ASSERT_TRUE(t.Find("+k", text));
  EXPECT_EQ(text, "\r\nA");
}

}  // namespace
