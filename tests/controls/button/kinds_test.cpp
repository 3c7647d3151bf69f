/*
 * Checks the button kinds: what SetKind presets, when a button stops counting as its kind, and
 * what a click does for the close and help kinds. SetKind writes the default and cancel flags,
 * modal result, caption and glyph, and GetKind later compares the button with that preset. A
 * mismatch makes GetKind store bkCustom, so reading the kind can change the button, and the order
 * of reads and writes matters in these tests. The preset bitmaps sit in the table KindGlyphs,
 * which the buttons share.
 */
#include <gtest/gtest.h>

#include "controls/button/ColorButton.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/application.h"
#include "platform/ui/forms.h"
#include "platform/ui/snapshot.h"
#include "tests/controls/button/button_on_form.h"

namespace {

using KindTest = ButtonOnForm;

}  // namespace

TEST_F(KindTest, EveryKindAppliesItsPreset) {
  struct Case {
    TColorBitBtnKind kind;
    bool is_default, is_cancel;
    int modal_result;
    int glyph_height;
  } cases[] = {
      {bkOK, true, false, mrOk, 18},          {bkCancel, false, true, mrCancel, 18},
      {bkHelp, false, false, mrNone, 18},     {bkYes, true, false, mrYes, 18},
      {bkNo, false, true, mrNo, 18},          {bkClose, false, false, mrNone, 18},
      {bkAbort, false, false, mrAbort, 18},   {bkRetry, false, false, mrRetry, 18},
      {bkIgnore, false, false, mrIgnore, 18}, {bkAll, false, false, mrAll, 19},
  };
  for (const Case& c : cases) {
    // A new button for each kind, so that nothing of the preceding preset can pass for the present
    // one.
    TColorBitBtn b(nullptr);
    // A caption is set first, so the empty one below shows that SetKind overwrote it.
    b.SetCaption("x");
    b.SetKind(c.kind);
    EXPECT_EQ(b.Default(), c.is_default) << int(c.kind);
    EXPECT_EQ(b.Cancel(), c.is_cancel) << int(c.kind);
    EXPECT_EQ(b.ModalResult(), c.modal_result) << int(c.kind);
    EXPECT_EQ(b.Caption(), "") << int(c.kind);  // no caption strings in the program
    EXPECT_EQ(b.GetGlyph()->Width(), 36) << int(c.kind);
    EXPECT_EQ(b.GetGlyph()->Height(), c.glyph_height) << int(c.kind);
    EXPECT_EQ(b.GetNumGlyphs(), 2) << int(c.kind);
    EXPECT_EQ(b.GetKind(), c.kind);
    // The glyph that SetKind loads does not count as a change made by the user of the button.
    EXPECT_FALSE(b.GlyphModified);
  }
}

TEST_F(KindTest, AllKindSplitsItsTallBitmapIntoTwoCells) {
  // The 3 shows that the preset sets the count itself. 36 by 19 pixels do not divide into square
  // cells, yet two cells 18 wide are expected.
  button->SetNumGlyphs(3);
  button->SetKind(bkAll);
  EXPECT_EQ(button->GetNumGlyphs(), 2);
  // Called for its effect: it builds the image and with it chooses CurrentList.
  button->ButtonGlyph->StateImage(gsUp, button->Color());
  ASSERT_NE(button->ButtonGlyph->CurrentList, nullptr);
  EXPECT_EQ(button->ButtonGlyph->CurrentList->Width(), 18);
  EXPECT_EQ(button->ButtonGlyph->CurrentList->Height(), 19);
}

TEST_F(KindTest, AChangedPresetTurnsTheKindCustomForGood) {
  button->SetKind(bkOK);
  button->SetModalResult(mrNone);
  // This read stores bkCustom, which is why going back to mrOk below does not bring bkOK back.
  EXPECT_EQ(button->GetKind(), bkCustom);
  button->SetModalResult(mrOk);
  EXPECT_EQ(button->GetKind(), bkCustom);

  // Each entry departs from the bkOK preset in one point: Default was true, Cancel was false, and
  // a glyph that is set counts as changed even if it is the button's own.
  struct Change {
    const char* what;
    void (*apply)(TColorBitBtn&);
  } changes[] = {
      {"Default", [](TColorBitBtn& b) { b.SetDefault(false); }},
      {"Cancel", [](TColorBitBtn& b) { b.SetCancel(true); }},
      {"Glyph", [](TColorBitBtn& b) { b.SetGlyph(b.GetGlyph()); }},
  };
  for (const Change& c : changes) {
    TColorBitBtn b(nullptr);
    b.SetKind(bkOK);
    c.apply(b);
    EXPECT_EQ(b.GetKind(), bkCustom) << c.what;
  }

  // Caption, NumGlyphs, Layout, Margin and Spacing are not part of the preset.
  TColorBitBtn b(nullptr);
  b.SetKind(bkOK);
  b.SetCaption("OK");
  b.SetNumGlyphs(1);
  b.SetLayout(blGlyphTop);
  b.SetMargin(2);
  b.SetSpacing(0);
  EXPECT_EQ(b.GetKind(), bkOK);
}

TEST_F(KindTest, SameKindAgainWaitsUntilTheKindWasRead) {
  button->SetKind(bkOK);
  button->SetModalResult(mrCancel);
  button->SetKind(bkOK);  // the stored kind is still bkOK: nothing happens
  EXPECT_EQ(button->ModalResult(), mrCancel);
  // The read finds mrCancel in place of mrOk and stores bkCustom. The next SetKind(bkOK) is then a
  // real change and applies the preset again.
  EXPECT_EQ(button->GetKind(), bkCustom);
  button->SetKind(bkOK);
  EXPECT_EQ(button->ModalResult(), mrOk);
  EXPECT_EQ(button->GetKind(), bkOK);
}

TEST_F(KindTest, CustomKindKeepsWhatThePresetLeft) {
  button->SetKind(bkOK);
  // bkCustom has no preset of its own, so the values of bkOK stay.
  button->SetKind(bkCustom);
  EXPECT_TRUE(button->Default());
  EXPECT_EQ(button->ModalResult(), mrOk);
  EXPECT_EQ(button->GetGlyph()->Width(), 36);
  EXPECT_TRUE(button->IsCustomKind());
}

TEST_F(KindTest, ButtonsShareTheLoadedKindBitmap) {
  auto first = std::make_unique<TColorBitBtn>(nullptr);
  first->SetKind(bkYes);
  // An earlier test may already have loaded this bitmap, so the test compares pointers and does
  // not expect the entry to start out empty.
  TBitmap* loaded = KindGlyphs[bkYes];
  ASSERT_NE(loaded, nullptr);
  auto second = std::make_unique<TColorBitBtn>(nullptr);
  second->SetKind(bkYes);
  EXPECT_EQ(KindGlyphs[bkYes], loaded);
  EXPECT_NE(second->GetGlyph(), loaded);  // each button holds its own copy

  // Destroying one button must leave both the shared bitmap and the other button's images usable.
  first.reset();
  EXPECT_EQ(second->GetGlyph()->Width(), 36);
  EXPECT_NE(second->ButtonGlyph->StateImage(gsUp, clBtnFace), -1);
  EXPECT_EQ(KindGlyphs[bkYes]->Width(), 36);
}

TEST_F(KindTest, TwoQuickClicksGiveTwoClicks) {
  int clicks = 0;
  button->OnClick = [&](TObject*) { ++clicks; };
  button->SetBounds(0, 0, 75, 25);
  button->HandleNeeded();  // the window, with its owner-drawn style
  ASSERT_EQ(button->WindowStyle() & BS_TYPEMASK, BS_OWNERDRAW);
  const LPARAM inside = MAKELPARAM(10, 10);
  button->Perform(WM_LBUTTONDOWN, MK_LBUTTON, inside);
  button->Perform(WM_LBUTTONUP, 0, inside);
  // The second press of a quick pair arrives as a double-click message, not as another
  // button-down. It has to count as a press, or the release after it would give no click.
  button->Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, inside);
  button->Perform(WM_LBUTTONUP, 0, inside);
  EXPECT_EQ(clicks, 2);
}

TEST_F(KindTest, CloseKindClosesTheFormInsteadOfClicking) {
  int clicks = 0, closes = 0;
  button->OnClick = [&](TObject*) { ++clicks; };
  // The handler counts and leaves the close action as it is.
  form->OnClose = [&](TObject*, TCloseAction&) { ++closes; };
  button->SetKind(bkClose);
  button->Click();
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(clicks, 0);

  // Without a parent form it clicks.
  TColorBitBtn loose(nullptr);
  loose.OnClick = [&](TObject*) { ++clicks; };
  loose.SetKind(bkClose);
  loose.Click();
  EXPECT_EQ(clicks, 1);
}

TEST_F(KindTest, HelpKindOpensTheNearestHelpContext) {
  int clicks = 0;
  button->OnClick = [&](TObject*) { ++clicks; };
  button->SetKind(bkHelp);
  button->Click();  // no context anywhere: the ordinary click
  EXPECT_EQ(clicks, 1);

  int asked = -1;
  Application->OnHelp = [&](WORD, int data, bool&) {
    asked = data;
    return true;
  };
  // The button has no context of its own, so 42 can be found only by going up to its parent.
  form->SetHelpContext(42);
  button->Click();
  // Application outlives the test, and the handler refers to the local variable asked, so it must
  // be taken off before the test returns.
  Application->OnHelp = nullptr;
  EXPECT_EQ(asked, 42);
  EXPECT_EQ(clicks, 1);
}

TEST_F(KindTest, ADoubleClickThroughTheWindowSystemClicksTwice) {
  int clicks = 0;
  button->OnClick = [&](TObject*) { ++clicks; };
  button->SetBounds(0, 0, 75, 25);
  form->SetBounds(0, 0, 200, 100);
  // The form is shown because the clicks now come through the window system, not straight from
  // Perform as in the test with two quick clicks.
  form->Show();
  plat::SimulateDoubleClick(button, 10, 10);
  EXPECT_EQ(clicks, 2);
  form->Hide();
}
