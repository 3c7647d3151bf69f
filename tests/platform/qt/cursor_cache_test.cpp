// Registered screen cursors in a shown window: one native cursor per index, shared by every
// control that shows it, and a change of an index reaching only the controls that show it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/qt/qt_sys_probe.h"
#include "platform/ui/application.h"
#include "platform/ui/forms.h"
#include "platform/ui/panel.h"
#include "platform/ui/screen.h"

namespace {

using plat::qt::CursorsTaken;
using plat::qt::NativeCursorsMade;
using plat::qt::WidgetShowsCursor;

struct Strip {
  static constexpr int kTiles = 300;
  TForm form{nullptr};
  std::vector<TPanel*> tiles;
  TPanel* other = nullptr;  // shows index 2
  TPanel* plain = nullptr;  // shows the default

  Strip() {
    form.SetBounds(0, 0, 400, 300);
    auto add = [&](TCursor cursor, int i) {
      auto* panel = new TPanel(&form);
      panel->SetParent(&form);
      panel->SetBounds(i % 40 * 10, i / 40 * 10, 10, 10);
      panel->SetCursor(cursor);
      return panel;
    };
    for (int i = 0; i < kTiles; ++i) tiles.push_back(add(1, i));
    other = add(2, kTiles);
    plain = add(crDefault, kTiles + 1);
    form.Show();
  }
  ~Strip() {
    form.Hide();
    Screen->SetCursors(1, nullptr);
    Screen->SetCursors(2, nullptr);
  }
};

TEST(CursorCache, AnIndexMakesOneNativeCursorAndReachesOnlyItsControls) {
  plat::EnsureApplicationObject();
  Strip strip;
  // A tile that goes before the cursor is registered hears of nothing afterwards.
  delete strip.tiles.back();
  strip.tiles.pop_back();

  const std::size_t made = NativeCursorsMade(), taken = CursorsTaken();
  HCURSOR hand = LoadCursorA(HInstance, "MAO");
  ASSERT_NE(hand, nullptr);
  Screen->SetCursors(1, hand);
  EXPECT_EQ(NativeCursorsMade() - made, 1u) << "one native cursor for every tile";
  EXPECT_EQ(CursorsTaken() - taken, strip.tiles.size()) << "only the tiles take it";
  for (TPanel* tile : strip.tiles) ASSERT_TRUE(WidgetShowsCursor(tile, hand));
  EXPECT_FALSE(WidgetShowsCursor(strip.other, hand));
  EXPECT_FALSE(WidgetShowsCursor(strip.plain, hand));

  // Another index reaches its one control and leaves the tiles as they are.
  HCURSOR second = LoadCursorA(HInstance, "MAO");
  const std::size_t before_second = CursorsTaken();
  Screen->SetCursors(2, second);
  EXPECT_EQ(CursorsTaken() - before_second, 1u);
  EXPECT_TRUE(WidgetShowsCursor(strip.other, second));
  EXPECT_TRUE(WidgetShowsCursor(strip.tiles.front(), hand));

  // Replacing the tiles' cursor makes the new one once; a tile set to another index later
  // follows that index only.
  HCURSOR replacement = LoadCursorA(HInstance, "MAO");
  const std::size_t before_replacement = NativeCursorsMade();
  Screen->SetCursors(1, replacement);
  EXPECT_EQ(NativeCursorsMade() - before_replacement, 1u);
  EXPECT_TRUE(WidgetShowsCursor(strip.tiles.back(), replacement));
  TPanel* moved = strip.tiles.front();
  moved->SetCursor(2);
  EXPECT_TRUE(WidgetShowsCursor(moved, second));
  const std::size_t before_moved = CursorsTaken();
  Screen->SetCursors(1, LoadCursorA(HInstance, "MAO"));
  EXPECT_EQ(CursorsTaken() - before_moved, strip.tiles.size() - 1);
  EXPECT_TRUE(WidgetShowsCursor(moved, second));

  // Unregistered again, the index shows the arrow.
  Screen->SetCursors(1, nullptr);
  EXPECT_FALSE(WidgetShowsCursor(strip.tiles.back(), replacement));
}

TEST(CursorCache, TheScreensOwnCursorOverridesEveryControlAndGoesBack) {
  plat::EnsureApplicationObject();
  Strip strip;
  HCURSOR hand = LoadCursorA(HInstance, "MAO");
  Screen->SetCursors(1, hand);
  const std::size_t made = NativeCursorsMade(), taken = CursorsTaken();
  Screen->SetCursor(crHourGlass);
  EXPECT_GE(CursorsTaken() - taken, strip.tiles.size() + 2);
  EXPECT_FALSE(WidgetShowsCursor(strip.tiles.front(), hand));
  Screen->SetCursor(crDefault);
  EXPECT_TRUE(WidgetShowsCursor(strip.tiles.front(), hand));
  EXPECT_EQ(NativeCursorsMade(), made) << "the hand was made once, before the override";
}

}  // namespace
