#include "platform/html/html_viewer.h"

#include <gtest/gtest.h>

#include "platform/sys/clipboard.h"
#include "platform/ui/forms.h"
#include "platform/ui/messages.h"
#include "tests/platform/html/page_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// The main window's settings of the view.
void SetUpAsTheMainWindowDoes(THTMLViewer& v) {
  v.SetDefBackground(clWhite);
  v.SetBorderStyle(htFocused);
  v.SetHistoryMaxCount(0);
  v.SetDefFontName("Times New Roman");
  v.SetDefPreFontName("Courier New");
  v.SetDefFontSize(11);
  v.SetNoSelect(false);
  v.SetPrintMarginLeft(2.0);
  v.SetPrintMarginRight(2.0);
  v.SetPrintMarginTop(2.0);
  v.SetPrintMarginBottom(2.0);
  v.SetPrintScale(1.0);
}

// A window that takes the wheel, as the main window does: it scrolls the view itself.
class WheelForm : public TForm {
 public:
  using TForm::TForm;
  THTMLViewer* view = nullptr;
  std::vector<int> deltas;
  void WndProc(TMessage& m) override {
    if (m.Msg == WM_MOUSEWHEEL) {
      int delta = static_cast<short>(m.WParamHi());
      deltas.push_back(delta);
      view->SetVScrollBarPosition(view->VScrollBarPosition() - delta);
      return;
    }
    TForm::WndProc(m);
  }
};

TEST(HTMLViewer, LinkClicksReachOnHotSpotClickWithTheViewAsSender) {
  TempDir dir;
  dir.Write("dados/img.bmp", fixture::SolidBmp(24, 24, 255, 0, 0));
  THTMLViewer view(nullptr);
  SetUpAsTheMainWindowDoes(view);
  view.SetBounds(0, 22, 607, 254);
  view.LoadFromString(fixture::MediaPage(dir.Path() + "/"));
  std::vector<AnsiString> seen;
  view.OnHotSpotClick = [&](TObject* Sender, const AnsiString& SRC, bool& Handled) {
    EXPECT_EQ(Sender, &view);
    seen.push_back(SRC);
    Handled = true;
  };
  for (const auto& a : view.View()->LinkAreas())
    view.View()->ClickAt((a.left + a.right) / 2, (a.top + a.bottom) / 2);
  EXPECT_EQ(seen, (std::vector<AnsiString>{"ref:0", "ref:0"}));
  // White page under the text.
  EXPECT_EQ(view.View()->PixelAt(600, 250), 0xFFFFFFu);
}

TEST(HTMLViewer, CopyWithAndWithoutASelection) {
  THTMLViewer view(nullptr);
  view.SetBounds(0, 0, 400, 200);
  view.LoadFromString("<p>Primeira linha</p><p>Segunda linha</p>");
  view.SelectAll();
  const AnsiString all = view.SelText();
  EXPECT_EQ(view.SelLength(), static_cast<int>(all.size()));
  view.CopyToClipboard();
  EXPECT_EQ(Clipboard()->AsText(), all);
  EXPECT_EQ(all, "Primeira linha\nSegunda linha");
  view.SetSelLength(0);
  EXPECT_EQ(view.SelLength(), 0);

  // From the caret (now at the end) backwards: a selection all the same, with a negative
  // length; copying it keeps it.
  view.SetSelLength(-5);
  EXPECT_EQ(view.SelLength(), -5);
  EXPECT_EQ(view.SelText(), "linha");
  view.CopyToClipboard();
  EXPECT_EQ(Clipboard()->AsText(), "linha");
  EXPECT_EQ(view.SelLength(), -5);
}

TEST(HTMLViewer, WheelGoesToTheWindowThatTakesIt) {
  AnsiString page;
  for (int i = 0; i < 80; ++i) page += "<p>Linha " + std::to_string(i) + "</p>";

  WheelForm form(nullptr);
  auto* view = new THTMLViewer(&form);
  form.view = view;
  view->SetParent(&form);
  view->SetBounds(0, 0, 400, 200);
  view->LoadFromString(page);
  // Toward the user: down by one notch of 120 pixels; away at the top: nothing.
  view->View()->WheelAt(50, 50, -120);
  EXPECT_EQ(view->VScrollBarPosition(), 120);
  view->View()->WheelAt(50, 50, 120);
  view->View()->WheelAt(50, 50, 120);
  EXPECT_EQ(view->VScrollBarPosition(), 0);
  EXPECT_EQ(form.deltas, (std::vector<int>{-120, 120, 120}));

  // Without such a window the view scrolls by itself.
  THTMLViewer alone(nullptr);
  alone.SetBounds(0, 0, 400, 200);
  alone.LoadFromString(page);
  alone.View()->WheelAt(50, 50, -120);
  EXPECT_GT(alone.VScrollBarPosition(), 0);
}

}  // namespace
