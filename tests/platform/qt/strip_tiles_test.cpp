// A strip of many painted tiles in a scroll box, in a shown window: the tiles out of the box's
// view wait without a widget, and each one still paints, takes its clicks and shows its cursor
// once scrolling brings it into view; pictures of the window show what the reader sees.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/gdi.h"
#include "platform/qt/qt_sys_probe.h"
#include "platform/ui/application.h"
#include "platform/ui/forms.h"
#include "platform/ui/panel.h"
#include "platform/ui/screen.h"
#include "platform/ui/scroll_box.h"
#include "platform/ui/snapshot.h"
#include "tests/support/pixels.h"

namespace {

using plat::qt::CursorsTaken;
using plat::qt::WidgetShowsCursor;

constexpr int kTiles = 200;
constexpr int kStep = 40;  // tiles overlap by one pixel, as in the program's strip

// Neighbouring tiles differ by far more than the pixel comparison's margin.
TColor FaceOf(int i) {
  return RGB(i * 67 % 256, i * 131 % 256, 128);
}

struct Strip {
  TForm form{nullptr};
  TScrollBox* box = nullptr;
  TPanel* strip = nullptr;
  std::vector<TPanel*> tiles;
  std::vector<int> clicks, double_clicks;

  // The tiles are made before the window shows (start-up) or into the shown window (a search
  // rebuilds the strip), each as the program makes it: hidden, placed, then shown.
  explicit Strip(bool shown_first) {
    form.SetClientWidth(400);
    form.SetClientHeight(100);
    box = new TScrollBox(&form);
    box->SetParent(&form);
    box->SetBorderStyle(bsNone);
    box->VertScrollBar()->SetVisible(false);
    box->SetBounds(0, 0, 400, 60);
    strip = new TPanel(box);
    strip->SetParent(box);
    strip->SetBevelOuter(bvNone);
    strip->SetBounds(0, 0, kTiles * kStep + 1, 40);
    if (shown_first) form.Show();
    for (int i = 0; i < kTiles; ++i) {
      auto* tile = new TPanel(strip);
      tile->SetVisible(false);
      tile->SetTag(i);
      tile->OnClick = [this](TObject* sender) {
        clicks.push_back(static_cast<TPanel*>(sender)->Tag());
      };
      tile->OnDblClick = [this](TObject* sender) {
        double_clicks.push_back(static_cast<TPanel*>(sender)->Tag());
      };
      tile->SetColor(FaceOf(i));
      tile->SetParent(strip);
      tile->SetBevelInner(bvNone);
      tile->SetBevelOuter(bvNone);
      tile->SetCursor(1);
      tile->SetCtl3D(false);
      tile->SetBorderStyle(bsSingle);
      tile->SetBounds(i * kStep, 0, kStep + 1, 40);
      tile->SetCaption("");
      tile->Show();
      tiles.push_back(tile);
    }
    if (!shown_first) form.Show();
  }
  ~Strip() {
    form.Hide();
    Screen->SetCursors(1, nullptr);
  }

  void ScrollTo(int position) { box->HorzScrollBar()->SetPosition(position); }
  // How many pixels inside tile i's border, where the form's picture shows it now, are not its
  // face.
  int OffFace(TBitmap& picture, int i) {
    const int x = tiles[i]->Left() - box->HorzScrollBar()->Position() + 3;
    return CountPixels(picture, Rect(x, 3, x + kStep - 6, 36), tiles[i]->Color(), false);
  }
};

TEST(StripTiles, ATileScrolledIntoViewPaintsTakesItsClicksAndShowsItsCursor) {
  plat::EnsureApplicationObject();
  for (bool shown_first : {false, true}) {
    SCOPED_TRACE(shown_first ? "made in the shown window" : "made before the window showed");
    Strip s(shown_first);

    // Only the tiles in view have a widget to take the registered cursor.
    const std::size_t taken = CursorsTaken();
    HCURSOR hand = LoadCursorA(HInstance, "MAO");
    ASSERT_NE(hand, nullptr);
    Screen->SetCursors(1, hand);
    EXPECT_GT(CursorsTaken() - taken, 0u);
    EXPECT_LT(CursorsTaken() - taken, static_cast<std::size_t>(kTiles / 4));

    TBitmap picture;
    plat::DrawWindowImage(&s.form, &picture);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(s.OffFace(picture, i), 0) << "tile " << i;

    // A tile whose colour changes out of view, as the selection recolours the strip.
    s.tiles[152]->SetColor(clFuchsia);
    s.ScrollTo(150 * kStep - 100);
    plat::DrawWindowImage(&s.form, &picture);
    for (int i = 148; i < 157; ++i) EXPECT_EQ(s.OffFace(picture, i), 0) << "tile " << i;

    plat::SimulateClick(s.tiles[151], 10, 10);
    plat::SimulateDoubleClick(s.tiles[153], 10, 10);
    EXPECT_EQ(s.clicks, (std::vector<int>{151, 153}));
    EXPECT_EQ(s.double_clicks, std::vector<int>{153});

    EXPECT_TRUE(WidgetShowsCursor(s.tiles[151], hand));
    HCURSOR replacement = LoadCursorA(HInstance, "MAO");
    Screen->SetCursors(1, replacement);
    EXPECT_TRUE(WidgetShowsCursor(s.tiles[151], replacement));
    EXPECT_TRUE(WidgetShowsCursor(s.tiles[0], replacement)) << "a tile scrolled out of view";

    // A wider window brings more tiles into view.
    s.form.SetClientWidth(600);
    s.box->SetWidth(600);
    plat::DrawWindowImage(&s.form, &picture);
    for (int i = 157; i < 162; ++i) EXPECT_EQ(s.OffFace(picture, i), 0) << "tile " << i;
  }
}

TEST(StripTiles, APictureOfTheStripAloneShowsTilesOutOfTheBoxsView) {
  plat::EnsureApplicationObject();
  Strip s(false);
  TBitmap picture;
  plat::DrawWindowImage(s.strip, &picture);
  ASSERT_EQ(picture.Width(), kTiles * kStep + 1);
  for (int i : {0, 100, 199}) {
    const int x = i * kStep + 3;
    EXPECT_EQ(CountPixels(picture, Rect(x, 3, x + kStep - 6, 36), FaceOf(i), false), 0)
        << "tile " << i;
  }
}

}  // namespace
