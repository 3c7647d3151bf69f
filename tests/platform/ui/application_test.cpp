/*
 * Checks message pumping with timers, the screen's table of cursors and the name of the running
 * program. Timer events are delivered from ProcessMessages, so the timer test lets time pass and
 * then pumps before it looks at the count.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/gdi/draw.h"
#include "platform/ui/snapshot.h"
#include "tests/platform/ui/ui_fixture.h"

namespace {

using App = UiTest;

TEST_F(App, ProcessMessagesRunsWhatIsDueAndTimersFollowEnabled) {
  auto* timer = new TTimer(Application);
  int ticks = 0;
  timer->OnTimer = [&](TObject* sender) {
    EXPECT_EQ(sender, timer);
    ++ticks;
  };
  timer->SetInterval(5);
  EXPECT_EQ(ticks, 0) << "a timer fires only when messages run";
  // Six times the interval makes the timer surely due. The check asks for at least one tick,
  // because how many a single pump delivers is not fixed.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  Application->ProcessMessages();
  EXPECT_GE(ticks, 1);
  timer->SetEnabled(false);
  // Counted after the timer is disabled, so an equal count after the same wait shows that no late
  // tick was delivered.
  int seen = ticks;
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  Application->ProcessMessages();
  EXPECT_EQ(ticks, seen);
}

TEST_F(App, ScreenCursorsByIndex) {
  HCURSOR hand = LoadCursorA(HInstance, "MAO");
  ASSERT_NE(hand, nullptr) << "the program's hand cursor is a resource";
  Screen->SetCursors(1, hand);
  EXPECT_EQ(Screen->Cursors(1), hand);
  // An index nobody registered gives the default arrow; handing that back registers nothing
  // the screen would free.
  HCURSOR arrow = Screen->Cursors(crDefault);
  EXPECT_NE(arrow, nullptr);
  EXPECT_EQ(Screen->Cursors(2), arrow);
  Screen->SetCursors(3, arrow);
  EXPECT_EQ(Screen->Cursors(3), arrow);
  // Shown controls with the registered cursor and with an unregistered one take them without
  // trouble.
  auto* form = new TForm(Application);
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  panel->SetCursor(1);
  auto* other = new TPanel(form);
  other->SetParent(form);
  // Nothing is registered under 7, yet the control must keep the index it was given instead of
  // falling back to the default one.
  other->SetCursor(7);
  form->Show();
  EXPECT_EQ(panel->Cursor(), 1);
  plat::SimulateMouse(other, WM_MOUSEMOVE, 2, 2);
  EXPECT_EQ(other->Cursor(), 7);
}

TEST_F(App, ExeNameIsTheRunningProgram) {
  EXPECT_TRUE(FileExists(Application->ExeName()));
  EXPECT_FALSE(Application->HelpContext(12)) << "no help file, no help";
}

}  // namespace
