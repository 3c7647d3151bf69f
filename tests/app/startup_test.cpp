// The real start-up over the sample folder beside the test program: the first topic's page is
// in the view once the main window shows, and a second copy of the program ends at once with
// exit code 0 while this one runs.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "app/ormeca.h"
#include "app/ormeca_main.h"
#include "engine/ormeca_engine.h"
#include "tests/support/private_single_instance.h"

namespace {

// Runs the program binary and waits for it; -1 when it was still running after the timeout.
int RunSecondCopy(std::chrono::seconds timeout) {
  pid_t pid = fork();
  if (pid == 0) {
    execl(QUILTARA_PROGRAM, QUILTARA_PROGRAM, static_cast<char*>(nullptr));
    _exit(127);
  }
  auto until = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  while (std::chrono::steady_clock::now() < until) {
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -1;
}

TEST(StartUp, ShowsTheFirstTopicAndASecondCopyEndsAtOnce) {
  test_support::PrivateSingleInstanceNames();  // no copy of anyone else's is met
  ASSERT_TRUE(OrmecaStartUp());
  ASSERT_NE(formOrmecaMain, nullptr);
  ASSERT_NE(formOrmecaMain->FDiradezi, nullptr) << "sample folder beside the test: " << ProgramDir;

  bool checked = false;
  TTimer* timer = new TTimer(formOrmecaMain);
  timer->SetInterval(50);
  timer->OnTimer = [&](TObject*) {
    timer->SetEnabled(false);
    checked = true;
    EXPECT_TRUE(formOrmecaMain->Visible());
    EXPECT_EQ(Application->MainForm(), formOrmecaMain);
    EXPECT_EQ(formOrmecaMain->Caption(), "Quiltara");
    EXPECT_EQ(formOrmecaMain->Width(), 640);
    EXPECT_EQ(formOrmecaMain->Height(), 400);
    EXPECT_EQ(formOrmecaMain->treeTimeLine->Selected()->Text(), "Paleolítico"_ansi);
    EXPECT_NE(Screen->Cursors(1), Screen->Cursors(crDefault)) << "the hand cursor";
    EXPECT_TRUE(GetWindowLongA(formOrmecaMain->treeTimeLine->Handle(), GWL_STYLE) & TVS_NOTOOLTIPS);
    EXPECT_EQ(formOrmecaMain->iTitulo->Picture()->Bitmap()->Width(), Screen->Width());
    EXPECT_NE(formOrmecaMain->HTMLViewer->View()->Source().find("Idade da Pedra Lascada"),
              AnsiString::npos);

    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(RunSecondCopy(std::chrono::seconds(60)), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
    EXPECT_TRUE(formOrmecaMain->Visible()) << "the first copy runs on";
    formOrmecaMain->bSair->Click();
  };
  Application->Run();
  EXPECT_TRUE(checked);
}

}  // namespace
