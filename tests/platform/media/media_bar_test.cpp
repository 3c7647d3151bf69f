#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/draw.h"
#include "platform/media/media_player.h"
#include "platform/ui/form_reader.h"
#include "platform/ui/form_writer.h"
#include "platform/ui/published.h"
#include "platform/ui/snapshot.h"
#include "tests/platform/media/wav_fixture.h"
#include "tests/platform/ui/ui_fixture.h"
#include "tests/support/pixels.h"
#include "tests/support/temp_dir.h"

namespace {

// A window as the sound window sets its player: Play, Pause and Stop shown, the window
// enabling them itself.
class Bar : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    form = new TForm(Application);
    form->SetBounds(0, 0, 200, 100);
    form->SetColor(clWhite);
    mp = new TMediaPlayer(form);
    mp->SetParent(form);
    mp->SetBounds(10, 10, 129, 49);
    mp->SetVisibleButtons({btPlay, btPause, btStop});
    mp->SetAutoEnable(false);
    mp->SetAutoRewind(false);
    mp->SetEnabledButtons({btPlay});
    mp->OnClick = [this](TObject* sender, TMPBtnType button, bool& do_default) {
      EXPECT_EQ(sender, mp);
      clicks.push_back(button);
      do_default = do_default && keep_default;
    };
  }
  // Centre of a button in the player's client coordinates.
  std::pair<int, int> Centre(TMPBtnType b) const {
    TRect r = mp->ButtonRect(b);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  void Press(TMPBtnType b) {
    auto [x, y] = Centre(b);
    mp->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  }
  void Release(TMPBtnType b) {
    auto [x, y] = Centre(b);
    mp->Perform(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  }
  void Key(WORD vk) {
    mp->Perform(WM_KEYDOWN, vk, 0);
    mp->Perform(WM_KEYUP, vk, 0);
  }

  TForm* form = nullptr;
  TMediaPlayer* mp = nullptr;
  std::vector<TMPBtnType> clicks;
  bool keep_default = false;  // no file is open: the actions would raise
};

// Pixels of a rectangle of the picture within a small distance of a colour.
int PixelsNear(TBitmap& b, TRect r, TColor color) {
  return CountPixels(b, r, color, true);
}

TRect InForm(const TMediaPlayer* mp, TRect r) {
  return Rect(r.Left + mp->Left(), r.Top + mp->Top(), r.Right + mp->Left(), r.Bottom + mp->Top());
}

TEST_F(Bar, ButtonsShareTheWidthInTheirOrder) {
  EXPECT_EQ(mp->ButtonRect(btPlay), Rect(0, 0, 43, 49));
  EXPECT_EQ(mp->ButtonRect(btPause), Rect(43, 0, 86, 49));
  EXPECT_EQ(mp->ButtonRect(btStop), Rect(86, 0, 129, 49));  // the last takes the rest
  EXPECT_EQ(mp->ButtonRect(btEject), Rect(0, 0, 0, 0));
  TMPBtnType b;
  ASSERT_TRUE(mp->ButtonAt(100, 20, b));
  EXPECT_EQ(b, btStop);
}

TEST_F(Bar, PictureShowsPlayEnabledAndPauseAndStopDimmed) {
  TBitmap shot;
  plat::DrawWindowImage(form, &shot);
  if (const char* keep = std::getenv("QUILTARA_KEEP_SNAPSHOT")) {
    plat::SaveWindowImage(form, keep);
  }
  TRect play = InForm(mp, mp->ButtonRect(btPlay));
  TRect pause = InForm(mp, mp->ButtonRect(btPause));
  TRect stop = InForm(mp, mp->ButtonRect(btStop));
  // Inside the edges: the enabled glyph is in the text colour; dimmed glyphs have none of it,
  // only grey.
  for (TRect* r : {&play, &pause, &stop}) InflateRect(r, -4, -4);
  EXPECT_GT(PixelsNear(shot, play, clBtnText), 40);
  EXPECT_EQ(PixelsNear(shot, pause, clBtnText), 0);
  EXPECT_EQ(PixelsNear(shot, stop, clBtnText), 0);
  EXPECT_GT(PixelsNear(shot, pause, clBtnShadow), 40);
  EXPECT_GT(PixelsNear(shot, stop, clBtnShadow), 40);

  // Held down, Play looks pressed: its top-left edge turns dark.
  InflateRect(&play, 4, 4);
  TColor raised_corner = shot.Canvas()->Pixels(play.Left + 1, play.Top + 1);
  Press(btPlay);
  TBitmap held;
  plat::DrawWindowImage(form, &held);
  TColor pressed_corner = held.Canvas()->Pixels(play.Left + 1, play.Top + 1);
  EXPECT_NE(pressed_corner, raised_corner);
  EXPECT_EQ(
      PixelsNear(held, Rect(play.Left, play.Top, play.Left + 2, play.Bottom - 2), clBtnHighlight),
      0);
  Release(btPlay);
}

TEST_F(Bar, FocusFramesTheFocusedButtonAndADisabledPlayerIsDimmedWhole) {
  TRect play = InForm(mp, mp->ButtonRect(btPlay));
  // The row of the dotted frame, inside the edges.
  TRect row = Rect(play.Left + 4, play.Top + 4, play.Right - 4, play.Top + 5);
  TBitmap before;  // not shown: nothing has the focus
  plat::DrawWindowImage(form, &before);
  const int width = row.Width();
  EXPECT_EQ(PixelsNear(before, row, clBtnFace), width);
  form->Show();
  mp->SetFocus();
  ASSERT_TRUE(mp->Focused());
  TBitmap focused;
  plat::DrawWindowImage(form, &focused);
  // Every other pixel of the dotted line is inverted.
  EXPECT_GT(width - PixelsNear(focused, row, clBtnFace), width / 3);

  mp->SetEnabled(false);
  TBitmap disabled;
  plat::DrawWindowImage(form, &disabled);
  InflateRect(&play, -4, -4);
  EXPECT_EQ(PixelsNear(disabled, play, clBtnText), 0);
  EXPECT_GT(PixelsNear(disabled, play, clBtnShadow), 40);
}

TEST_F(Bar, MouseClicksOnlyTheEnabledButtons) {
  for (TMPBtnType b : {btPause, btStop}) {
    Press(b);
    EXPECT_FALSE(mp->ButtonHeld(b));
    Release(b);
  }
  EXPECT_TRUE(clicks.empty());
  // A press that leaves the button before the release is no click.
  Press(btPlay);
  EXPECT_TRUE(mp->ButtonHeld(btPlay));
  auto [sx, sy] = Centre(btStop);
  mp->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(sx, sy));
  EXPECT_FALSE(mp->ButtonHeld(btPlay));
  mp->Perform(WM_LBUTTONUP, 0, MAKELPARAM(sx, sy));
  EXPECT_TRUE(clicks.empty());
  Press(btPlay);
  Release(btPlay);
  EXPECT_EQ(clicks, std::vector<TMPBtnType>{btPlay});
}

TEST_F(Bar, KeyboardPressesTheFocusedButtonAndMovesBetweenEnabledOnes) {
  mp->SetEnabledButtons({btPlay, btStop});
  EXPECT_EQ(mp->FocusedButton(), btPlay);
  Key(VK_RIGHT);  // Pause is dimmed: skipped
  EXPECT_EQ(mp->FocusedButton(), btStop);
  Key(VK_RIGHT);  // the end does not wrap
  EXPECT_EQ(mp->FocusedButton(), btStop);
  Key(VK_SPACE);
  Key(VK_LEFT);
  EXPECT_EQ(mp->FocusedButton(), btPlay);
  Key(VK_RETURN);
  EXPECT_EQ(clicks, (std::vector<TMPBtnType>{btStop, btPlay}));
  // A focused button that no longer reacts hands the keys to the next one that does.
  mp->SetEnabledButtons({btStop});
  EXPECT_EQ(mp->FocusedButton(), btStop);
  mp->SetEnabledButtons({});
  clicks.clear();
  Key(VK_SPACE);
  EXPECT_TRUE(clicks.empty());
}

TEST_F(Bar, OnClickRunsBeforeTheActionWhichDoDefaultCanSuppress) {
  TempDir dir;
  mp->SetFileName(dir.Write("s.wav", WavBytes(1, 8000, 8, std::string(8000, 'x'))).c_str());
  mp->Open();
  mp->SetEnabledButtons({btPlay, btPause, btStop});
  // The handler sees the player as it was before the button's action.
  std::vector<int> seen;
  mp->OnClick = [&](TObject*, TMPBtnType, bool&) { seen.push_back(mp->Position()); };
  mp->ClickButton(btPlay);
  EXPECT_TRUE(WaitFor([&] { return mp->Position() > 0; }));
  mp->ClickButton(btPause);
  int paused = mp->Position();
  Sleep(60);
  EXPECT_EQ(mp->Position(), paused);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], 0);
  EXPECT_GT(seen[1], 0);

  // Cleared: no action.
  mp->OnClick = [&](TObject*, TMPBtnType, bool& do_default) { do_default = false; };
  mp->ClickButton(btPlay);
  Sleep(60);
  EXPECT_EQ(mp->Position(), paused);
  mp->ClickButton(btStop);
  mp->OnClick = nullptr;
  mp->ClickButton(btPlay);  // no handler: the action runs
  EXPECT_TRUE(WaitFor([&] { return mp->Position() > paused; }));
  mp->ClickButton(btStop);
}

// A window class whose layout holds a player, as the sound window's does.
class TformPlayerTest : public TForm {
 public:
  using TForm::TForm;
  TMediaPlayer* mpWav = nullptr;
  std::vector<TMPBtnType> clicks;
  // No file is open: the handler keeps the player's action from running.
  void mpWavClick(TObject*, TMPBtnType Button, bool& DoDefault) {
    clicks.push_back(Button);
    DoDefault = false;
  }
};

}  // namespace

PUBLISHED_CLASS(TformPlayerTest, TForm) {
  Field("mpWav", &TformPlayerTest::mpWav);
  Handler("mpWavClick", &TformPlayerTest::mpWavClick);
}

namespace {

TEST_F(Bar, LayoutReaderCreatesThePlayerAndBindsItsHandler) {
  const char* text =
      "object formPlayerTest: TformPlayerTest\n"
      "  object mpWav: TMediaPlayer\n"
      "    Left = 214\n"
      "    Top = 94\n"
      "    Width = 85\n"
      "    Height = 49\n"
      "    VisibleButtons = [btPlay, btPause, btStop]\n"
      "    AutoEnable = False\n"
      "    AutoRewind = False\n"
      "    EnabledButtons = [btPause]\n"
      "    TabOrder = 4\n"
      "    OnClick = mpWavClick\n"
      "  end\n"
      "end\n";
  auto* f = new TformPlayerTest(Application);
  plat::ReadLayoutText(*f, text, "TFORMPLAYERTEST");
  ASSERT_NE(f->mpWav, nullptr);
  EXPECT_EQ(f->mpWav->Parent(), f);
  EXPECT_EQ(f->mpWav->BoundsRect(), Rect(214, 94, 299, 143));
  EXPECT_EQ(f->mpWav->VisibleButtons(), (TButtonSet{btPlay, btPause, btStop}));
  EXPECT_EQ(f->mpWav->EnabledButtons(), TButtonSet{btPause});
  EXPECT_FALSE(f->mpWav->AutoEnable());
  EXPECT_FALSE(f->mpWav->AutoRewind());
  f->mpWav->ClickButton(btPause);
  EXPECT_EQ(f->clicks, std::vector<TMPBtnType>{btPause});

  // Written back, only what differs from the defaults appears.
  AnsiString written = plat::WriteLayoutText(*f);
  EXPECT_NE(written.find("VisibleButtons = [btPlay, btPause, btStop]"), AnsiString::npos)
      << written;
  EXPECT_NE(written.find("OnClick = mpWavClick"), AnsiString::npos) << written;
  auto* other = new TForm(Application);
  other->SetName("formOther");
  auto* fresh = new TMediaPlayer(other);
  fresh->SetName("mpFresh");
  fresh->SetParent(other);
  written = plat::WriteLayoutText(*other);
  std::size_t at = written.find("object mpFresh");
  ASSERT_NE(at, AnsiString::npos) << written;
  EXPECT_EQ(written.find("Buttons", at), AnsiString::npos) << written;
  EXPECT_EQ(written.find("Auto", at), AnsiString::npos) << written;
}

}  // namespace
