#include "platform/sys/shell.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

// The opener's full path from PATH, or empty. Searched here (not by execvp in the child) so
// that "no opener" is known before anything is started.
std::string FindOnPath(const char* program) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return {};
  std::string all = path;
  std::size_t start = 0;
  while (start <= all.size()) {
    std::size_t end = all.find(':', start);
    if (end == std::string::npos) end = all.size();
    std::string dir = all.substr(start, end - start);
    start = end + 1;
    if (dir.empty() || dir[0] != '/') continue;  // relative PATH entries are not trusted
    std::string candidate = dir + "/" + program;
    struct stat st {};
    if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        ::access(candidate.c_str(), X_OK) == 0)
      return candidate;
  }
  return {};
}

// How long we wait for the opener to report. Openers normally hand the address to a running
// browser and exit at once; one that keeps running is taken as having succeeded and is reaped
// in the background.
constexpr auto kOpenerWait = std::chrono::seconds(3);

}  // namespace

std::intptr_t ShellExecuteA(HWND /*owner*/, const char* verb, const char* file,
                            const char* /*params*/, const char* /*directory*/, int /*show*/) {
  if (verb != nullptr && std::strcmp(verb, "open") != 0) return SE_ERR_NOASSOC;
  if (file == nullptr || *file == '\0') return SE_ERR_FNF;
  // An argument beginning with '-' would be read as an option of the opener.
  if (*file == '-') return SE_ERR_NOASSOC;
  std::string opener = FindOnPath("xdg-open");
  if (opener.empty()) return SE_ERR_FNF;

  // A close-on-exec pipe tells the parent whether exec itself failed.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return SE_ERR_OOM;
  pid_t pid = ::fork();
  if (pid < 0) {
    ::close(report[0]);
    ::close(report[1]);
    return SE_ERR_OOM;
  }
  if (pid == 0) {
    ::close(report[0]);
    char* argv[] = {const_cast<char*>(opener.c_str()), const_cast<char*>(file), nullptr};
    ::execv(opener.c_str(), argv);
    int err = errno;
    ssize_t ignored = ::write(report[1], &err, sizeof err);
    (void)ignored;
    ::_exit(127);
  }
  ::close(report[1]);
  int exec_errno = 0;
  ssize_t got;
  do {
    got = ::read(report[0], &exec_errno, sizeof exec_errno);
  } while (got < 0 && errno == EINTR);
  ::close(report[0]);
  if (got == static_cast<ssize_t>(sizeof exec_errno)) {
    ::waitpid(pid, nullptr, 0);
    return exec_errno == EACCES ? SE_ERR_ACCESSDENIED : SE_ERR_FNF;
  }

  auto deadline = std::chrono::steady_clock::now() + kOpenerWait;
  for (;;) {
    int status = 0;
    pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 42 : SE_ERR_NOASSOC;
    }
    if (done < 0 && errno != EINTR) return 42;  // reaped elsewhere; it did start
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
  return 42;
}
