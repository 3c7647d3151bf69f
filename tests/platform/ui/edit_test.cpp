#include <gtest/gtest.h>

#include <string>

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
