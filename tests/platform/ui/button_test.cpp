/*
 * Checks how buttons draw, click, take focus and answer keys. Simulated input goes to controls on
 * a shown form, and the tests then read what those controls recorded. Dialog supplies an edit box
 * with a Default and a Cancel button and logs clicks in order, while OwnerButton stores the
 * drawing requests and active-look calls it receives. The records pile up, so a test clears them
 * just before the step it wants to examine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/ui/snapshot.h"
#include "tests/platform/ui/ui_fixture.h"

namespace {

using Buttons = UiTest;

// A button drawn by its owner, as the bitmap button is: it records each drawing request and
// each active-look call.
class OwnerButton : public TButton {
 public:
  using TButton::TButton;
  void SetActiveLook(bool Value) override { looks.push_back(Value); }
  // The two owner-draw messages are answered here and go no further. Everything else must reach
  // TButton, or presses, focus and clicks would stop working.
  void WndProc(TMessage& m) override {
    if (m.Msg == CN_DRAWITEM) {
      auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(m.LParam);
      states.push_back(dis->itemState);
      // The device context is good only during this message, so just its presence is kept.
      dc_seen = dis->hDC != nullptr;
      rect = dis->rcItem;
      return;
    }
    if (m.Msg == CN_MEASUREITEM) {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(m.LParam);
      // Only the width is filled in, so a caller may read no other field of the structure from
      // this answer.
      mis->itemWidth = static_cast<UINT>(Width());
      return;
    }
    TButton::WndProc(m);
  }
  std::vector<bool> looks;
  std::vector<UINT> states;
  bool dc_seen = false;
  TRect rect;

 protected:
  void AdjustWindowStyle(TCreateParams& p) override {
    TButton::AdjustWindowStyle(p);
    // The inherited call sets the base style first. The low four bits hold the button type, and
    // owner-draw is 0x0B, so combining it with the default push button's 1 still gives 0x0B.
    p.Style |= BS_OWNERDRAW;
  }
};

struct Dialog {
  TForm* form;
  TEdit* edit;
  OwnerButton* ok;      // Default
  OwnerButton* cancel;  // Cancel
  std::vector<std::string> clicks;

  // The form belongs to owner, not to this struct. The click handlers hold this, so a Dialog must
  // not be copied or moved and has to live as long as its buttons can be clicked.
  explicit Dialog(TComponent* owner) {
    form = new TForm(owner);
    form->SetBounds(0, 0, 300, 200);
    edit = new TEdit(form);
    edit->SetParent(form);
    edit->SetBounds(10, 10, 100, 22);
    ok = new OwnerButton(form);
    ok->SetParent(form);
    ok->SetBounds(10, 50, 112, 25);
    ok->SetCaption("&Ok");
    ok->SetDefault(true);
    ok->OnClick = [this](TObject*) { clicks.push_back("ok"); };
    cancel = new OwnerButton(form);
    cancel->SetParent(form);
    cancel->SetBounds(130, 50, 112, 25);
    cancel->SetCaption("Cance&lar");
    cancel->SetCancel(true);
    cancel->OnClick = [this](TObject*) { clicks.push_back("cancel"); };
    // Shown last, so that the edit box, the first control created, receives the initial focus.
    form->Show();
  }
};

TEST_F(Buttons, OwnerDrawnStyleAndDrawingRequests) {
  Dialog d(Application);
  EXPECT_EQ(d.ok->WindowStyle() & BS_TYPEMASK, BS_OWNERDRAW);
  TBitmap picture;
  d.ok->states.clear();
  plat::DrawWindowImage(d.form, &picture);
  ASSERT_FALSE(d.ok->states.empty());
  EXPECT_TRUE(d.ok->dc_seen);
  EXPECT_EQ(d.ok->rect, Rect(0, 0, 112, 25));
  EXPECT_EQ(d.ok->states.back() & (ODS_SELECTED | ODS_FOCUS), 0u);

  d.ok->SetFocus();
  // The button stays down while the picture is drawn, which is what puts ODS_SELECTED in the
  // state. The release further down completes the one click that is logged.
  plat::SimulateMouse(d.ok, WM_LBUTTONDOWN, 5, 5);
  d.ok->states.clear();
  plat::DrawWindowImage(d.form, &picture);
  ASSERT_FALSE(d.ok->states.empty());
  EXPECT_EQ(d.ok->states.back() & (ODS_SELECTED | ODS_FOCUS), ODS_SELECTED | ODS_FOCUS);
  plat::SimulateMouse(d.ok, WM_LBUTTONUP, 5, 5);
  EXPECT_EQ(d.clicks, (std::vector<std::string>{"ok"}));

  d.ok->SetEnabled(false);
  d.ok->states.clear();
  plat::DrawWindowImage(d.form, &picture);
  ASSERT_FALSE(d.ok->states.empty());
  EXPECT_NE(d.ok->states.back() & ODS_DISABLED, 0u);

  MEASUREITEMSTRUCT mis;
  // Perform hands the message straight to the window procedure, and the answer is the width set in
  // Dialog.
  d.ok->Perform(CN_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
  EXPECT_EQ(mis.itemWidth, 112u);
}

TEST_F(Buttons, ReleaseOutsideTheButtonIsNoClick) {
  Dialog d(Application);
  plat::SimulateMouse(d.ok, WM_LBUTTONDOWN, 5, 5);
  EXPECT_TRUE(d.ok->Pressed());
  // Positions are relative to the button, which is 112 wide, so x = 200 is outside. The pressed
  // look drops as soon as the pointer leaves, and the release there clicks nothing.
  plat::SimulateMouse(d.ok, WM_MOUSEMOVE, 200, 5);
  EXPECT_FALSE(d.ok->Pressed());
  plat::SimulateMouse(d.ok, WM_LBUTTONUP, 200, 5);
  EXPECT_TRUE(d.clicks.empty());
}

TEST_F(Buttons, DoubleClickOnAnOwnerDrawnButtonIsNoSecondPress) {
  Dialog d(Application);
  plat::SimulateDoubleClick(d.ok, 5, 5);
  EXPECT_EQ(d.clicks.size(), 1u) << "the owner turns a double click into a press if it wants";
  // This button lives on the stack although the form owns it. It is destroyed first and takes
  // itself out of the form, so it is not freed twice.
  TButton plain(d.form);
  plain.SetParent(d.form);
  plain.SetBounds(10, 100, 75, 25);
  int plain_clicks = 0;
  plain.OnClick = [&](TObject*) { ++plain_clicks; };
  plat::SimulateDoubleClick(&plain, 5, 5);
  EXPECT_EQ(plain_clicks, 2) << "a standard button takes the second click as a press";
}

TEST_F(Buttons, ActiveLookFollowsEveryFocusChange) {
  Dialog d(Application);
  // A focused button looks active itself, and when the focus is on something else the Default
  // button does. The edit box has the focus at the start, so beginning with cancel makes each step
  // a real change.
  struct Step {
    TWinControl* focus;
    bool ok_active, cancel_active;
  } steps[] = {
      {nullptr, false, true},  // the cancel button
      {nullptr, true, false},  // the edit: the Default button looks active
      {nullptr, true, false},  // the ok button itself
  };
  EXPECT_TRUE(d.edit->Focused()) << "a shown form focuses its first control";
  steps[0].focus = d.cancel;
  steps[1].focus = d.edit;
  steps[2].focus = d.ok;
  for (const Step& s : steps) {
    d.ok->looks.clear();
    d.cancel->looks.clear();
    s.focus->SetFocus();
    // Each button is told exactly once per change, even when its look stays the same: in the last
    // step ok is told true again after the edit box step.
    ASSERT_EQ(d.ok->looks.size(), 1u);
    ASSERT_EQ(d.cancel->looks.size(), 1u);
    EXPECT_EQ(d.ok->looks[0], s.ok_active);
    EXPECT_EQ(d.cancel->looks[0], s.cancel_active);
    EXPECT_TRUE(s.focus->Focused());
  }
}

TEST_F(Buttons, EnterEscAndAcceleratorsClick) {
  Dialog d(Application);
  d.edit->SetFocus();
  // Enter clicks the Default button and Esc the Cancel button from inside the edit box, and
  // neither leaves a character in the text.
  plat::SimulateKey(d.edit, VK_RETURN, '\r');
  plat::SimulateKey(d.edit, VK_ESCAPE, 27);
  EXPECT_EQ(d.clicks, (std::vector<std::string>{"ok", "cancel"}));
  EXPECT_EQ(d.edit->Text(), "");
  d.clicks.clear();
  // Alt+L matches the marked letter in "Cance&lar". Besides clicking, the accelerator moves the
  // focus to its button.
  plat::SimulateKey(d.edit, 'L', 'l', {ssAlt});
  EXPECT_EQ(d.clicks, (std::vector<std::string>{"cancel"}));
  EXPECT_TRUE(d.cancel->Focused());
  // With a button focused a plain letter is its accelerator; in the edit box it is text.
  plat::SimulateKey(d.cancel, 'O', 'o');
  EXPECT_EQ(d.clicks.back(), "ok");
  d.edit->SetFocus();
  plat::SimulateKey(d.edit, 'O', 'o');
  EXPECT_EQ(d.edit->Text(), "o");
  // The two clicks are Alt+L and the plain O on the cancel button; the o typed in the edit box
  // added none.
  EXPECT_EQ(d.clicks.size(), 2u);
  // Tab walks the tab order.
  plat::SimulateKey(d.edit, VK_TAB, '\t');
  EXPECT_TRUE(d.ok->Focused());
  plat::SimulateKey(d.ok, VK_TAB, '\t', {ssShift});
  EXPECT_TRUE(d.edit->Focused());
}

TEST_F(Buttons, ClickSetsTheFormsModalResult) {
  Dialog d(Application);
  d.cancel->SetModalResult(mrCancel);
  // Click copies the button's result to the form even though the form is not running modally, and
  // the click handler still runs.
  d.cancel->Click();
  EXPECT_EQ(d.form->ModalResult(), mrCancel);
  EXPECT_EQ(d.clicks, (std::vector<std::string>{"cancel"}));
}

TEST_F(Buttons, EnabledAndFontChangesReachTheWindowProcedure) {
  class Watch : public TButton {
   public:
    using TButton::TButton;
    void WndProc(TMessage& m) override {
      seen.push_back(m.Msg);
      TButton::WndProc(m);
    }
    std::vector<UINT> seen;
  };
  // The button has no parent, so the change messages must reach the window procedure without a
  // form around it.
  Watch b(Application);
  b.SetEnabled(false);
  b.Font()->SetHeight(-12);
  EXPECT_NE(std::find(b.seen.begin(), b.seen.end(), CM_ENABLEDCHANGED), b.seen.end());
  EXPECT_NE(std::find(b.seen.begin(), b.seen.end(), CM_FONTCHANGED), b.seen.end());
  // Changing the font directly ends the link to the parent's font.
  EXPECT_FALSE(b.ParentFont());
}

TEST(Accelerators, LetterAfterTheAmpersand) {
  // Letters match in either case. A doubled ampersand is a literal one and is skipped as a pair,
  // so "A&&B&C" answers to C and not to B, and an ampersand at the end marks nothing.
  struct Case {
    const char* caption;
    char key;
    bool accel;
  } cases[] = {{"&Procurar", 'p', true}, {"&Procurar", 'P', true}, {"Co&piar", 'p', true},
               {"Co&piar", 'c', false},  {"A&&B", 'b', false},     {"A&&B&C", 'c', true},
               {"Sem", 's', false},      {"Fim&", 'f', false}};
  for (const Case& c : cases) EXPECT_EQ(IsAccel(c.key, c.caption), c.accel) << c.caption;
}

}  // namespace
