#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/qt/qt_sys_probe.h"
#include "platform/sys/clipboard.h"
#include "platform/ui/snapshot.h"
#include "tests/platform/ui/ui_fixture.h"

namespace {

using EditBox = UiTest;

TEST_F(EditBox, KeyPressTakesTheKeyByReference) {
  auto* form = new TForm(Application);
  auto* edit = new TEdit(form);
  edit->SetParent(form);
  int changes = 0;
  edit->OnChange = [&](TObject*) { ++changes; };
  std::string pressed;
  edit->OnKeyPress = [&](TObject*, char& key) {
    pressed += key;
    if (key == '\r') key = 0;   // Enter never reaches the box
    if (key == 'b') key = 'c';  // a changed key goes in as changed
  };
  form->Show();
  edit->SetFocus();
  struct Key {
    WORD vk;
    char ch;
  } typed[] = {{'A', 'a'}, {'B', 'b'}, {VK_RETURN, '\r'}, {'D', 'd'}, {VK_BACK, '\b'}};
  for (const Key& k : typed) plat::SimulateKey(edit, k.vk, k.ch);
  EXPECT_EQ(pressed, "ab\rd\b");
  EXPECT_EQ(edit->Text(), "ac");
  EXPECT_EQ(changes, 4);
  // The same through the window procedure, without the window system.
  TEdit bare(form);
  bare.OnKeyPress = edit->OnKeyPress;
  bare.Perform(WM_CHAR, 'x', 0);
  bare.Perform(WM_CHAR, 'b', 0);
  bare.Perform(WM_CHAR, '\r', 0);
  EXPECT_EQ(bare.Text(), "xc");
}

TEST_F(EditBox, TextSetInCodeFiresOnChangeOnce) {
  TEdit edit(Application);
  int changes = 0;
  edit.OnChange = [&](TObject*) { ++changes; };
  edit.SetText("palavra");
  edit.SetText("palavra");
  edit.Clear();
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(edit.Text(), "");
}

}  // namespace

namespace {

TEST_F(EditBox, KeysTheBoxLeavesDoNotTravelToTheForm) {
  auto* form = new TForm(Application);
  auto* edit = new TEdit(form);
  edit->SetParent(form);
  int form_keys = 0, edit_keys = 0;
  form->OnKeyDown = [&](TObject*, WORD&, TShiftState) { ++form_keys; };
  edit->OnKeyDown = [&](TObject*, WORD&, TShiftState) { ++edit_keys; };
  form->Show();
  edit->SetFocus();
  plat::SimulateKey(edit, VK_UP, 0);  // a line edit has no use for it
  EXPECT_EQ(edit_keys, 1);
  EXPECT_EQ(form_keys, 0);
  form->SetKeyPreview(true);
  plat::SimulateKey(edit, VK_UP, 0);
  EXPECT_EQ(edit_keys, 2);
  EXPECT_EQ(form_keys, 1) << "the form sees the key first, once";
}

}  // namespace

namespace {

// Over a selection made with the keyboard, each edit replaces or removes the selection, as in
// any text box; OnKeyPress sees every typed character first and #0 swallows it.
TEST_F(EditBox, EditsOverASelectionReplaceIt) {
  struct Case {
    const char* what;
    std::vector<std::pair<WORD, char>> keys;  // typed after the selection
    const char* expected;
    const char* pressed;
  } cases[] = {
      {"typing",
       {{'P', 'p'}, {'E', 'e'}, {'D', 'd'}, {'R', 'r'}, {'A', 'a'}},
       "x|pedra|y",
       "pedra"},
      {"backspace", {{VK_BACK, '\b'}}, "x||y", "\b"},
      {"delete", {{VK_DELETE, 0}}, "x||y", ""},
      {"paste", {{'V', 0x16}}, "x|cola|y", "\x16"},
      {"swallowed key", {{'Q', 'q'}}, "x|  fogo  |y", "q"},
      {"key changed by the handler", {{'B', 'b'}}, "x|c|y", "b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* form = new TForm(Application);
    auto* edit = new TEdit(form);
    edit->SetParent(form);
    edit->SetBounds(8, 8, 200, 22);
    std::string pressed;
    edit->OnKeyPress = [&](TObject*, char& key) {
      pressed += key;
      if (key == 'q') key = 0;
      if (key == 'b') key = 'c';
    };
    form->Show();
    edit->SetFocus();
    edit->SetText("x|  fogo  |y");
    Clipboard()->SetAsText("cola");
    // The caret after "x|", then Shift+Right over "  fogo  ".
    plat::SimulateKey(edit, VK_HOME, 0);
    for (int i = 0; i < 2; ++i) plat::SimulateKey(edit, VK_RIGHT, 0);
    for (int i = 0; i < 8; ++i) plat::SimulateKey(edit, VK_RIGHT, 0, TShiftState{ssShift});
    EXPECT_EQ(edit->SelStart(), 2);
    EXPECT_EQ(edit->SelLength(), 8);
    for (auto [vk, ch] : c.keys)
      plat::SimulateKey(edit, vk, ch, vk == 'V' ? TShiftState{ssCtrl} : TShiftState{});
    EXPECT_EQ(edit->Text(), c.expected);
    EXPECT_EQ(pressed, c.pressed);
    delete form;
  }
}

}  // namespace

namespace {

// The native edit box and tree show the window's font (a layout's Arial 8 pt), and follow it.
TEST_F(EditBox, NativeControlsShowTheirFont) {
  auto* form = new TForm(Application);
  form->Font()->SetName("Arial");
  form->Font()->SetSize(8);
  auto* edit = new TEdit(form);
  edit->SetParent(form);
  auto* tree = new TTreeView(form);
  tree->SetParent(form);
  tree->SetTop(40);
  tree->Items()->Add(nullptr, "Pré-História"_ansi);
  form->Show();
  EXPECT_TRUE(plat::qt::ShowsControlFont(edit));
  EXPECT_TRUE(plat::qt::ShowsControlFont(tree));
  form->Font()->SetSize(12);
  form->Font()->SetStyle(TFontStyles{fsBold});
  EXPECT_TRUE(plat::qt::ShowsControlFont(edit));
  EXPECT_TRUE(plat::qt::ShowsControlFont(tree));
  delete form;
}

}  // namespace
