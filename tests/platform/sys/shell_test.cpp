/*
 * Checks how ShellExecuteA passes an address to xdg-open, without starting a real browser. The
 * fixture narrows PATH to a temporary folder, where a test may place a script as the opener, and a
 * result above 32 means success. The scripts name /bin/sh by its full path, so they start even
 * though PATH leads nowhere else.
 */
#include "platform/sys/shell.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

// Runs ShellExecuteA with PATH set to one folder that holds the given opener script (or none).
class ShellOpen : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* p = std::getenv("PATH");
    // Copied at once, because the pointer from getenv may not survive the setenv that follows.
    saved_path_ = p ? p : "";
    ::setenv("PATH", bin_.Path().c_str(), 1);
  }
  void TearDown() override { ::setenv("PATH", saved_path_.c_str(), 1); }
  void Opener(const std::string& body) {
    std::string path = bin_.Write("xdg-open", "#!/bin/sh\n" + body + "\n");
    ::chmod(path.c_str(), 0755);
  }
  TempDir bin_;
  TempDir out_;
  std::string saved_path_;
};

TEST_F(ShellOpen, FailsWithoutAnOpenerOnPath) {
  EXPECT_LE(ShellExecuteA(nullptr, "open", "https://example.org/", nullptr, nullptr, SW_HIDE), 32);
}

// The result can follow the exit status only if the call waits for the opener to end.
TEST_F(ShellOpen, ResultFollowsTheOpenersExitStatus) {
  struct Case {
    const char* body;
    bool ok;
  } cases[] = {{"exit 0", true}, {"exit 1", false}, {"exit 4", false}};
  for (const Case& c : cases) {
    Opener(c.body);
    auto r = ShellExecuteA(nullptr, "open", "https://example.org/", nullptr, nullptr, SW_HIDE);
    EXPECT_EQ(r > 32, c.ok) << c.body;
  }
}

TEST_F(ShellOpen, PassesTheAddressAsOneArgumentWithoutAShell) {
  std::string log = out_.File("args");
  // One line per argument received.
  Opener("for a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + log + "'; done");
  // A shell would split this at the space and act on the semicolon, ampersand and $(id). One
  // logged line equal to the whole address shows that none of that happened.
  const char* address = "https://example.org/a b?x=1;touch /tmp/quiltara-pwned&y=$(id)";
  EXPECT_GT(ShellExecuteA(nullptr, "open", address, nullptr, nullptr, SW_HIDE), 32);
  EXPECT_EQ(out_.Read("args"), std::string(address) + "\n");
}

TEST_F(ShellOpen, RefusesWhatTheOpenerWouldReadAsAnOption) {
  // This opener would succeed, so a result of 32 or less must come from ShellExecuteA itself.
  Opener("exit 0");
  EXPECT_LE(ShellExecuteA(nullptr, "open", "--help", nullptr, nullptr, SW_HIDE), 32);
  EXPECT_LE(ShellExecuteA(nullptr, "print", "https://example.org/", nullptr, nullptr, SW_HIDE), 32);
}

}  // namespace
