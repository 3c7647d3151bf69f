#include "platform/html/page_view.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/sys/clipboard.h"
#include "tests/platform/html/jpeg_fixture.h"
#include "tests/platform/html/page_fixture.h"
#include "tests/platform/html/png_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

class PageViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program_dir_ = dir_.Path() + "/";
    dir_.Write("dados/img.bmp", fixture::SolidBmp(24, 24, 255, 0, 0));
    view_.SetBounds(0, 0, 500, 300);
  }
  // The centre of the first link area whose text and kind match.
  bool Centre(const AnsiString& src, int index, int& x, int& y) {
    int seen = 0;
    for (const auto& a : view_.LinkAreas()) {
      if (a.src != src) continue;
      if (seen++ == index) {
        x = (a.left + a.right) / 2;
        y = (a.top + a.bottom) / 2;
        return true;
      }
    }
    return false;
  }
  TempDir dir_;
  AnsiString program_dir_;
  plat::PageView view_;
};

TEST_F(PageViewTest, MediaTableShowsItsIconAndBothLinksReportTheReference) {
  view_.LoadFromString(fixture::MediaPage(program_dir_), "");
  std::vector<AnsiString> clicks;
  view_.OnHotSpot = [&](const AnsiString& src, bool& handled) {
    clicks.push_back(src);
    handled = true;
  };
  const AnsiString text_before = view_.Text();

  int ix = 0, iy = 0, tx = 0, ty = 0;
  ASSERT_TRUE(Centre("ref:0", 0, ix, iy));  // the icon
  ASSERT_TRUE(Centre("ref:0", 1, tx, ty));  // the title
  EXPECT_LT(ix, tx);
  EXPECT_EQ(view_.PixelAt(ix, iy), 0xFF0000u) << "the icon's red pixels";

  view_.ClickAt(ix, iy);
  view_.ClickAt(tx, ty);
  ASSERT_EQ(clicks.size(), 2u);
  EXPECT_EQ(clicks[0], "ref:0");
  EXPECT_EQ(clicks[1], "ref:0");
  // Nothing was followed: the same page is on show.
  EXPECT_EQ(view_.Text(), text_before);
  EXPECT_EQ(view_.Source(), fixture::MediaPage(program_dir_));
}

TEST_F(PageViewTest, LinkTextsArriveAsThePageWroteThem) {
  const AnsiString links[] = {"ref:0",
                              "REF:1",
                              "ref:",
                              "ref:abc",
                              "http://Example.org/A%20B?x=1&y=2",
                              "dados\\img\\mapa.jpg",
                              "ref:Ação"_ansi};
  AnsiString page;
  for (const AnsiString& l : links) page += "<p><a href=\"" + l + "\">link</a></p>";
  view_.LoadFromString(page, "");
  std::vector<AnsiString> clicks;
  view_.OnHotSpot = [&](const AnsiString& src, bool&) { clicks.push_back(src); };  // not handled
  auto areas = view_.LinkAreas();
  ASSERT_EQ(areas.size(), std::size(links));
  for (const auto& a : areas) view_.ClickAt((a.left + a.right) / 2, (a.top + a.bottom) / 2);
  ASSERT_EQ(clicks.size(), std::size(links));
  for (std::size_t i = 0; i < clicks.size(); ++i) EXPECT_EQ(clicks[i], links[i]);
  // Unhandled clicks open nothing either.
  EXPECT_EQ(view_.Source(), page);
}

TEST_F(PageViewTest, ReadsOnlyLocalFilesThatThePageNamesAsImages) {
  dir_.Write("dados/img.bmp", fixture::SolidBmp(8, 8, 0, 0, 255));
  AnsiString page = "<img src=\"" + program_dir_ + "dados\\img.bmp\">" +     // backslash
                    "<img src=\"" + program_dir_ + "dados/missing.bmp\">" +  // missing
                    "<img src=\"" + program_dir_ + "dados/missing.bmp\">" +  // same again
                    "<img src=\"http://127.0.0.1:9/x.png\">" +               // never fetched
                    "<img src=\"" + program_dir_ + "dados\">";               // a folder
  view_.LoadFromString(page, "");
  view_.PixelAt(1, 1);  // paint, which lays the images out again
  view_.PixelAt(1, 1);
  // One read per file named as a local image; the address and failures are not retried.
  EXPECT_EQ(view_.ImageLoads(), 3);
}

TEST_F(PageViewTest, RelativeImageNamesAreReadAgainstTheBase) {
  dir_.Write("pics/dot.bmp", fixture::SolidBmp(20, 20, 0, 255, 0));
  view_.LoadFromString("<img src=\"pics\\dot.bmp\">", program_dir_);
  EXPECT_EQ(view_.PixelAt(12, 12), 0x00FF00u);
}

TEST_F(PageViewTest, ImageNamesDecodeOnlyDecimalCharacterReferences) {
  // "&#65;" is "A"; a reference in any other form is no reference and names itself; one pass.
  dir_.Write("pics/A.bmp", fixture::SolidBmp(20, 20, 0, 255, 0));
  const struct {
    const char* src;
    std::string file;
  } cases[] = {
      {"&#65;.bmp", "A.bmp"},         {"&amp;#65;.bmp", "&#65;.bmp"}, {"&#$41;.bmp", "&#$41;.bmp"},
      {"&#0x41;.bmp", "&#0x41;.bmp"}, {"&#+65;.bmp", "&#+65;.bmp"},   {"&# 65;.bmp", "&# 65;.bmp"},
  };
  for (const auto& c : cases) {
    const bool green = c.file == "A.bmp";
    if (!green) dir_.Write("pics/" + c.file, fixture::SolidBmp(20, 20, 255, 0, 0));
    view_.LoadFromString("<img src=\"pics\\" + AnsiString(c.src) + "\">", program_dir_);
    EXPECT_EQ(view_.PixelAt(12, 12), green ? 0x00FF00u : 0xFF0000u) << c.src;
  }
}

TEST_F(PageViewTest, PicturesOfEveryKindAppear) {
  const std::string jpeg = fixture::SolidJpeg(24, 24, 3, 0, 0, 255);
  struct Case {
    const char* name;
    std::string bytes;
    unsigned expected;  // 0: nothing is drawn (the page stays white)
  } cases[] = {
      {"a.jpg", jpeg, 0x0000FF},
      {"grey.jpeg", fixture::SolidJpeg(24, 24, 1, 128, 0, 0), 0x808080},
      {"named-wrongly.bmp", jpeg, 0x0000FF},  // the content decides, not the name
      {"a.bmp", fixture::SolidBmp(24, 24, 0, 255, 0), 0x00FF00},
      {"a.png", fixture::SolidPng(24, 24, 255, 255, 0, 255), 0xFFFF00},
      {"clear.png", fixture::SolidPng(24, 24, 0, 0, 0, 0), 0xFFFFFF},  // the page shows through
      {"a.ico", fixture::SolidIco(24, 255, 0, 255), 0xFF00FF},
      {"cut.jpg", jpeg.substr(0, 20), 0xFFFFFF},
      {"empty.bmp", "", 0xFFFFFF},
      {"text.png", "not a picture", 0xFFFFFF},
  };
  for (const Case& c : cases) {
    dir_.Write(c.name, c.bytes);
    view_.LoadFromString("<img src=\"" + dir_.File(c.name) + "\" width=24 height=24>", "");
    unsigned got = view_.PixelAt(4 + 12, 4 + 12);  // inside the document margin
    // JPEG is lossy: allow a little per channel.
    auto near = [](unsigned a, unsigned b) {
      for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)) > 6) return false;
      return true;
    };
    EXPECT_TRUE(near(got, c.expected)) << c.name << std::hex << " got " << got;
  }
}

TEST_F(PageViewTest, LoneListItemShowsTheBulletOfAListItem) {
  plat::PageView listed;
  listed.SetBounds(0, 0, 500, 300);
  listed.LoadFromString("<ul><li>Descobrimento</li></ul>", "");
  view_.LoadFromString("<li>Descobrimento", "");
  // Left of the text (which starts beyond x = 44 in a list) the list's bullet is drawn, in both.
  auto dark_in_margin = [](plat::PageView& v) {
    int w = 0, h = 0;
    auto pixels = v.Snapshot(w, h);
    int dark = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 44; ++x)
        if ((pixels[static_cast<std::size_t>(y * w + x)] & 0xFF) < 128) ++dark;
    return dark;
  };
  int expected = dark_in_margin(listed);
  ASSERT_GT(expected, 0);
  EXPECT_EQ(dark_in_margin(view_), expected);

  // Headings as topic pages write them: each of the two has its bullet (the bullets stand
  // between x = 28 and 44; the one-letter texts between the headings end before).
  view_.LoadFromString(
      "\r\n<font size=\"+1\"><b><li>Um</b></font>\r\nx\r\n"
      "<font size=\"+1\"><b><li>Dois</b></font>\r\ny<p>",
      "");
  int w = 0, h = 0;
  auto pixels = view_.Snapshot(w, h);
  int bullets = 0;
  bool in_bullet = false;
  for (int y = 0; y < h; ++y) {
    bool dark = false;
    for (int x = 28; x < 44; ++x)
      dark |= (pixels[static_cast<std::size_t>(y * w + x)] & 0xFF) < 128;
    if (dark && !in_bullet) ++bullets;
    in_bullet = dark;
  }
  EXPECT_EQ(bullets, 2);
}

TEST_F(PageViewTest, SelectAllCopiesTheWholeTextAndSelLengthCountsIt) {
  view_.LoadFromString(fixture::MediaPage(program_dir_), "");
  EXPECT_EQ(view_.SelLength(), 0);
  view_.SelectAll();
  const AnsiString text = view_.SelText();
  EXPECT_NE(text.find("A frota chegou à costa."_ansi), AnsiString::npos);
  EXPECT_NE(text.find("Mapa da costa"), AnsiString::npos);
  // The visible text with its line breaks, nothing of the tables' own markers.
  EXPECT_EQ(text,
            "Descobrimento\nA frota chegou à costa.\nImagens de Referência\nMapa da costa"_ansi);
  EXPECT_EQ(view_.SelLength(), static_cast<int>(text.size()));
  view_.CopyToClipboard();
  EXPECT_EQ(Clipboard()->AsText(), text);
  // 0 leaves nothing selected.
  view_.SetSelLength(0);
  EXPECT_EQ(view_.SelLength(), 0);
  EXPECT_EQ(view_.SelText(), "");
}

TEST_F(PageViewTest, VScrollBarPositionStaysWithinThePage) {
  AnsiString page;
  for (int i = 0; i < 100; ++i) page += "<p>Linha " + std::to_string(i) + "</p>";
  view_.LoadFromString(page, "");
  const int max = view_.VScrollBarMax();
  ASSERT_GT(max, 300);
  view_.SetVScrollBarPosition(120);
  EXPECT_EQ(view_.VScrollBarPosition(), 120);
  view_.SetVScrollBarPosition(view_.VScrollBarPosition() + 120);
  EXPECT_EQ(view_.VScrollBarPosition(), 240);
  view_.SetVScrollBarPosition(1 << 30);
  EXPECT_EQ(view_.VScrollBarPosition(), max);
  view_.SetVScrollBarPosition(-120);
  EXPECT_EQ(view_.VScrollBarPosition(), 0);
  // A new page starts at its top.
  view_.SetVScrollBarPosition(200);
  view_.LoadFromString(page, "");
  EXPECT_EQ(view_.VScrollBarPosition(), 0);
}

}  // namespace
