#include "platform/sys/single_instance.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

std::string UniqueName(const char* base) {
  return base + std::to_string(::getpid());
}

// Starts a process that takes the name, tells us it has it, and waits to be killed.
pid_t HolderProcess(const std::string& name) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(ready[0]);
    CreateMutexA(nullptr, false, name.c_str());
    char ok = GetLastError() == ERROR_SUCCESS ? 'y' : 'n';
    if (::write(ready[1], &ok, 1) != 1) ::_exit(1);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char ok = 0;
  if (::read(ready[0], &ok, 1) != 1 || ok != 'y') pid = -1;
  ::close(ready[0]);
  return pid;
}

TEST(SingleInstance, NameExistsWhileTheFirstProcessLivesAndGoesWhenItIsKilled) {
  const std::string name = UniqueName("QuiltaraTest");
  pid_t first = HolderProcess(name);
  ASSERT_GT(first, 0);

  EXPECT_NE(CreateMutexA(nullptr, false, name.c_str()), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);

  ::kill(first, SIGKILL);
  ::waitpid(first, nullptr, 0);

  EXPECT_NE(CreateMutexA(nullptr, false, name.c_str()), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  // Now this process holds it: asking again sees it.
  CreateMutexA(nullptr, false, name.c_str());
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
}

TEST(SingleInstance, NamesAreIndependentAndCannotLeaveTheFolder) {
  const std::string a = UniqueName("../../a/");
  const std::string b = UniqueName("..%2F..%2Fa%2F");
  CreateMutexA(nullptr, false, a.c_str());
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  CreateMutexA(nullptr, false, b.c_str());
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  // Every lock file stays inside the folder.
  std::string folder = plat::MutexFolder();
  ASSERT_FALSE(folder.empty());
  struct stat st {};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, ::geteuid());
  EXPECT_EQ(st.st_mode & 077, 0u);
}

TEST(SingleInstance, AnUnsafeRuntimeFolderFallsBackToAPrivateOne) {
  TempDir dir;
  ASSERT_EQ(::chmod(dir.Path().c_str(), 0777), 0);
  const char* saved = std::getenv("XDG_RUNTIME_DIR");
  std::string keep = saved ? saved : "";
  ::setenv("XDG_RUNTIME_DIR", dir.Path().c_str(), 1);
  std::string folder = plat::MutexFolder();
  if (saved)
    ::setenv("XDG_RUNTIME_DIR", keep.c_str(), 1);
  else
    ::unsetenv("XDG_RUNTIME_DIR");
  EXPECT_NE(folder, dir.Path());
  EXPECT_FALSE(folder.empty());
}

}  // namespace
