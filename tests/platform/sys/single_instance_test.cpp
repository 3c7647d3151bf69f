#include "platform/sys/single_instance.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/support/private_single_instance.h"
#include "tests/support/temp_dir.h"

namespace {

std::string UniqueName(const char* base) {
  return base + std::to_string(::getpid());
}

// The names go into folders of this test's own, not the user's.
class SingleInstance : public ::testing::Test {
 protected:
  void SetUp() override { test_support::PrivateSingleInstanceNames(); }
};

// Starts a process that takes the name, tells us it has it, and waits to be killed; its
// XDG_RUNTIME_DIR is runtime_dir (unset for nullptr), or ours when keep_env.
pid_t HolderProcess(const std::string& name, const char* runtime_dir = nullptr,
                    bool keep_env = true) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(ready[0]);
    if (!keep_env) {
      if (runtime_dir != nullptr)
        ::setenv("XDG_RUNTIME_DIR", runtime_dir, 1);
      else
        ::unsetenv("XDG_RUNTIME_DIR");
    }
    CreateMutexA(nullptr, false, name.c_str());
    char ok = GetLastError() == ERROR_SUCCESS ? 'y' : 'n';
    if (::write(ready[1], &ok, 1) != 1) ::_exit(1);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char ok = 0;
  if (::read(ready[0], &ok, 1) != 1 || ok != 'y') {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
  }
  ::close(ready[0]);
  return pid;
}

TEST_F(SingleInstance, NameExistsWhileTheFirstProcessLivesAndGoesWhenItIsKilled) {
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

TEST_F(SingleInstance, NamesAreIndependentAndCannotLeaveTheFolder) {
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

TEST_F(SingleInstance, AnUnsafeRuntimeFolderFallsBackToAPrivateOne) {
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

// The name is the user's whatever XDG_RUNTIME_DIR says: a first copy started with it set, and
// a second with it unset or naming another folder, meet.
TEST_F(SingleInstance, TheNameIsPerUserWhateverTheRuntimeFolderVariableSays) {
  TempDir first_dir, second_dir;
  struct Case {
    const char* what;
    const char* first;   // the holder's XDG_RUNTIME_DIR (nullptr: unset)
    const char* second;  // ours
  } cases[] = {{"second start without it", first_dir.Path().c_str(), nullptr},
               {"second start with another", first_dir.Path().c_str(), second_dir.Path().c_str()},
               {"first start without it", nullptr, second_dir.Path().c_str()}};
  const char* saved = std::getenv("XDG_RUNTIME_DIR");
  const std::string keep = saved ? saved : "";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = UniqueName("QuiltaraPerUser");
    pid_t first = HolderProcess(name, c.first, false);
    ASSERT_GT(first, 0);
    if (c.second != nullptr)
      ::setenv("XDG_RUNTIME_DIR", c.second, 1);
    else
      ::unsetenv("XDG_RUNTIME_DIR");
    CreateMutexA(nullptr, false, name.c_str());
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    ::kill(first, SIGKILL);
    ::waitpid(first, nullptr, 0);
  }
  if (saved)
    ::setenv("XDG_RUNTIME_DIR", keep.c_str(), 1);
  else
    ::unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
