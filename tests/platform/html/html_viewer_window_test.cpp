// The page view and the hand cursor inside a shown window, through the real widgets.
#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "platform/html/html_viewer.h"
#include "platform/qt/qt_sys_probe.h"
#include "platform/ui/application.h"
#include "platform/ui/edit.h"
#include "platform/ui/snapshot.h"
#include "platform/ui/forms.h"
#include "platform/ui/messages.h"
#include "platform/ui/panel.h"
#include "platform/ui/screen.h"
#include "tests/platform/html/page_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

class MainLike : public TForm {
 public:
  using TForm::TForm;
  THTMLViewer* view = nullptr;
  int wheels = 0;
  bool take = true;
  void WndProc(TMessage& m) override {
    if (m.Msg == WM_MOUSEWHEEL) ++wheels;
    if (m.Msg == WM_MOUSEWHEEL && take) {
      view->SetVScrollBarPosition(view->VScrollBarPosition() - static_cast<short>(m.WParamHi()));
      return;
    }
    TForm::WndProc(m);
  }
};

TEST(HTMLViewerWindow, HostedViewFollowsNoLinkAndTakesTheWheelOnce) {
  plat::EnsureApplicationObject();
  TempDir dir;
  dir.Write("dados/img.bmp", fixture::SolidBmp(24, 24, 255, 0, 0));
  MainLike form(nullptr);
  form.SetBounds(0, 0, 640, 400);
  auto* view = new THTMLViewer(&form);
  form.view = view;
  view->SetParent(&form);
  view->SetAlign(alClient);
  AnsiString page = fixture::MediaPage(dir.Path() + "/");
  for (int i = 0; i < 60; ++i) page += "<p>Linha " + std::to_string(i) + "</p>";
  view->LoadFromString(page);
  std::vector<AnsiString> clicks;
  view->OnHotSpotClick = [&](TObject*, const AnsiString& SRC, bool& Handled) {
    clicks.push_back(SRC);
    Handled = true;
  };
  form.Show();
  ASSERT_TRUE(plat::qt::RealisedAs(view, view->View()->Widget()));

  for (const auto& a : view->View()->LinkAreas())
    view->View()->ClickAt((a.left + a.right) / 2, (a.top + a.bottom) / 2);
  EXPECT_EQ(clicks, (std::vector<AnsiString>{"ref:0", "ref:0"}));

  view->View()->WheelAt(100, 100, -120);
  EXPECT_EQ(form.wheels, 1);
  EXPECT_EQ(view->VScrollBarPosition(), 120);
  // A window that lets the wheel pass hears of it once, and the view scrolls by itself.
  form.take = false;
  view->View()->WheelAt(100, 100, -120);
  EXPECT_EQ(form.wheels, 2);
  EXPECT_GT(view->VScrollBarPosition(), 120);
  form.Hide();
}

TEST(Cursors, AControlShowsTheRegisteredHandCursor) {
  plat::EnsureApplicationObject();
  HCURSOR hand = LoadCursorA(HInstance, "MAO");
  ASSERT_NE(hand, nullptr) << "the program's hand cursor resource";
  Screen->SetCursors(1, hand);
  TForm form(nullptr);
  form.SetBounds(0, 0, 200, 100);
  auto* panel = new TPanel(&form);
  panel->SetParent(&form);
  panel->SetBounds(10, 10, 50, 50);
  panel->SetCursor(1);
  form.Show();
  panel->HandleNeeded();
  EXPECT_TRUE(plat::qt::WidgetShowsCursor(panel, hand));
  // A cursor set after the window exists shows at once too.
  panel->SetCursor(crDefault);
  EXPECT_FALSE(plat::qt::WidgetShowsCursor(panel, hand));
  panel->SetCursor(1);
  EXPECT_TRUE(plat::qt::WidgetShowsCursor(panel, hand));
  form.Hide();
}

}  // namespace

namespace {

TEST(HTMLViewerWindow, ThePageOutlivesTheWindowThatShowedIt) {
  plat::EnsureApplicationObject();
  auto* form = new TForm(nullptr);
  form->SetBounds(0, 0, 400, 300);
  auto* view = new THTMLViewer(form);
  view->SetParent(form);
  view->SetAlign(alClient);
  AnsiString page;
  for (int i = 0; i < 50; ++i) page += "<p>Linha " + std::to_string(i) + "</p>";
  view->LoadFromString(page);
  form->Show();
  view->SetVScrollBarPosition(100);
  // The window is dropped and made again: the page is still there.
  form->Hide();
  form->DestroyHandle();
  view->SelectAll();
  EXPECT_NE(view->SelText().find("Linha 49"), AnsiString::npos);
  form->Show();
  ASSERT_TRUE(plat::qt::RealisedAs(view, view->View()->Widget()));
  EXPECT_GT(view->View()->VScrollBarMax(), 0);
  delete form;  // frees the view with its window
}

}  // namespace

namespace {

// The view keeps its layout when it takes the focus, so the link under the pointer of the
// click that focuses it is the link that the click opens.
TEST(HTMLViewerWindow, TheClickThatFocusesTheViewOpensItsLink) {
  plat::EnsureApplicationObject();
  TempDir dir;
  dir.Write("dados/img.bmp", fixture::SolidBmp(24, 24, 255, 0, 0));
  TForm form(nullptr);
  form.SetBounds(0, 0, 640, 400);
  auto* edit = new TEdit(&form);
  edit->SetParent(&form);
  edit->SetAlign(alLeft);
  auto* view = new THTMLViewer(&form);
  view->SetParent(&form);
  view->SetAlign(alClient);
  // Long wrapped lines before the link: a narrower view would wrap them elsewhere.
  AnsiString page = "<p>";
  for (int i = 0; i < 60; ++i) page += "palavra" + std::to_string(i % 13) + " ";
  page += "</p>" + fixture::MediaPage(dir.Path() + "/");
  view->LoadFromString(page);
  std::vector<AnsiString> clicks;
  view->OnHotSpotClick = [&](TObject*, const AnsiString& SRC, bool& Handled) {
    clicks.push_back(SRC);
    Handled = true;
  };
  form.Show();
  // At some of these widths a view narrowed by a frame wraps the lines elsewhere.
  for (int width = 600; width <= 640; ++width) {
    SCOPED_TRACE(width);
    form.SetBounds(0, 0, width, 400);
    edit->SetFocus();
    Application->ProcessMessages();
    auto areas = view->View()->LinkAreas();
    ASSERT_FALSE(areas.empty());
    const auto a = areas.front();
    const int x = (a.left + a.right) / 2, y = (a.top + a.bottom) / 2;
    // Press and release a moment apart, as a hand gives them: what the press set off runs
    // in between.
    plat::SimulateMouse(view, WM_LBUTTONDOWN, x, y);
    Application->ProcessMessages();
    plat::SimulateMouse(view, WM_LBUTTONUP, x, y);
    ASSERT_EQ(form.ActiveControl(), view) << "the click focused the view";
    ASSERT_EQ(clicks, std::vector<AnsiString>{"ref:0"});
    clicks.clear();
    const auto after = view->View()->LinkAreas().front();
    ASSERT_EQ(std::make_pair(after.left, after.top), std::make_pair(a.left, a.top));
  }
  form.Hide();
}

}  // namespace
