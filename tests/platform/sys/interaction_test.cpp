#include <gtest/gtest.h>

#include "platform/base/ansi_string.h"
#include "platform/sys/interaction.h"
#include "platform/sys/message_box.h"

namespace {

TEST(MessageBoxSeam, RecordsTextCaptionAndFlagsAndReturnsTheAnswer) {
  plat::ScriptedAnswerer answers;
  answers.Push(plat::Answer{IDCANCEL, {}, 1});
  const AnsiString text = "Texto não encontrado"_ansi;
  int r = MessageBoxA(nullptr, text.c_str(), "Quiltara", MB_OK | MB_ICONERROR | MB_TASKMODAL);
  EXPECT_EQ(r, IDCANCEL);
  // With the queue empty a message box is answered OK.
  EXPECT_EQ(MessageBoxA(nullptr, "x", nullptr, MB_ICONINFORMATION), IDOK);

  ASSERT_EQ(answers.asked.size(), 2u);
  EXPECT_EQ(answers.asked[0].kind, plat::DialogKind::MessageBox);
  EXPECT_EQ(answers.asked[0].text, text);
  EXPECT_EQ(answers.asked[0].caption, "Quiltara");
  EXPECT_EQ(answers.asked[0].flags, 0x2010u);
  EXPECT_EQ(answers.asked[1].caption, "Error");
  EXPECT_EQ(answers.asked[1].flags, 0x40u);
}

TEST(MessageBoxSeam, NestedAnswerersRestoreTheOuterOne) {
  plat::ScriptedAnswerer outer;
  {
    plat::ScriptedAnswerer inner;
    MessageBoxA(nullptr, "inner", "c", MB_OK);
    EXPECT_EQ(inner.asked.size(), 1u);
  }
  MessageBoxA(nullptr, "outer", "c", MB_OK);
  ASSERT_EQ(outer.asked.size(), 1u);
  EXPECT_EQ(outer.asked[0].text, "outer");
}

}  // namespace
