/*
 * Tests the two ways a MessageBoxA call gets its answer. While a ScriptedAnswerer lives, it
 * records the question and replies from its queue; answerers nest, and the innermost takes the
 * calls until it is destroyed. With none in place the real box is built, and a watcher callback
 * receives its description and returns the button to press. The watcher is set before the call and
 * cleared afterwards, as its callback refers to the test's local variables.
 */
#include <gtest/gtest.h>

#include "platform/base/ansi_string.h"
#include "platform/qt/qt_sys_dialogs.h"
#include "platform/sys/interaction.h"
#include "platform/sys/message_box.h"
#include "platform/ui/application.h"
#include "platform/ui/forms.h"

namespace {

TEST(MessageBoxSeam, RecordsTextCaptionAndFlagsAndReturnsTheAnswer) {
  plat::ScriptedAnswerer answers;
  // An MB_OK box has no Cancel button, so getting IDCANCEL back shows that the result comes from
  // the queue.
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
  // MB_TASKMODAL is 0x2000, MB_ICONERROR 0x10 and MB_OK 0, so the flags arrive unchanged as
  // 0x2010.
  EXPECT_EQ(answers.asked[0].flags, 0x2010u);
  // A null caption is recorded as "Error", the Windows default title.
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
  // A count of one also proves that the inner question never reached this answerer.
  ASSERT_EQ(outer.asked.size(), 1u);
  EXPECT_EQ(outer.asked[0].text, "outer");
}

}  // namespace

namespace {

// With no answerer the real box comes up, with the icon and buttons its flags ask for.
TEST(MessageBoxReal, ShowsTheIconAndButtonsOfItsFlags) {
  struct Case {
    unsigned flags;
    unsigned icon, buttons;
    int press, result;
  } cases[] = {
      {MB_OK | MB_ICONERROR | MB_TASKMODAL, MB_ICONERROR, MB_OK, IDOK, IDOK},
      {MB_OK | MB_ICONINFORMATION | MB_TASKMODAL, MB_ICONINFORMATION, MB_OK, IDOK, IDOK},
      {MB_YESNO | MB_ICONWARNING, MB_ICONWARNING, MB_YESNO, IDNO, IDNO},
      {MB_OKCANCEL, 0, MB_OKCANCEL, IDCANCEL, IDCANCEL},
  };
  const AnsiString text = "Conteúdo copiado para a área de transferência"_ansi;
  for (const Case& c : cases) {
    std::vector<plat::qt::ShownMessageBox> seen;
    // The returned value stands for the pressed button, and MessageBoxA must hand the same value
    // back to its caller.
    plat::qt::SetMessageBoxWatcher([&](const plat::qt::ShownMessageBox& box) {
      seen.push_back(box);
      return c.press;
    });
    int result = MessageBoxA(nullptr, text.c_str(), "Quiltara", c.flags);
    plat::qt::SetMessageBoxWatcher(nullptr);
    ASSERT_EQ(seen.size(), 1u) << c.flags;
    EXPECT_EQ(seen[0].text, text);
    EXPECT_EQ(seen[0].caption, "Quiltara");
    EXPECT_EQ(seen[0].icon, c.icon) << c.flags;
    EXPECT_EQ(seen[0].buttons, c.buttons) << c.flags;
    EXPECT_TRUE(seen[0].application_modal);
    EXPECT_EQ(result, c.result);
  }
}

// A box asked while the stay-on-top wait window is up opens above it, not under it.
TEST(MessageBoxReal, OpensAboveAWaitWindowThatIsUp) {
  plat::EnsureApplicationObject();
  TForm wait(nullptr);
  wait.SetBorderIcons(TBorderIcons{});
  wait.SetFormStyle(fsStayOnTop);
  // One entry for each box: the first is asked while the wait window shows, the second after it is
  // hidden, hence true then false.
  std::vector<bool> above;
  plat::qt::SetMessageBoxWatcher([&](const plat::qt::ShownMessageBox& box) {
    above.push_back(box.stays_on_top);
    return IDOK;
  });
  wait.Show();
  MessageBoxA(nullptr, "Imagem copiada para a área de transferência"_ansi.c_str(), "Quiltara",
              MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
  wait.Hide();
  MessageBoxA(nullptr, "Texto não encontrado"_ansi.c_str(), "Quiltara",
              MB_OK | MB_ICONERROR | MB_TASKMODAL);
  plat::qt::SetMessageBoxWatcher(nullptr);
  EXPECT_EQ(above, (std::vector<bool>{true, false}));
}

}  // namespace
