// The program's single-instance name is the user's, wherever it is started: a test or a
// benchmark that starts the program would meet a copy that the user, or another run, has
// running. This gives the calling process, and the programs it starts, the folders that hold
// the names (/tmp/quiltara-<uid>, and /run/user/<uid> when there is one) as empty ones of
// their own, in a mount namespace of its own. False when the system does not allow it: the
// caller then shares the user's names.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace test_support {

inline bool WriteProcFile(const char* path, const std::string& text) {
  int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return ok;
}

inline bool PrivateSingleInstanceNames() {
  const std::string uid = std::to_string(::geteuid()), gid = std::to_string(::getegid());
  const std::string own = "/tmp/quiltara-" + uid, runtime = "/run/user/" + uid;
  ::mkdir(own.c_str(), 0700);
  if (::unshare(CLONE_NEWNS) != 0) {
    // Without the right to, a user namespace of one's own (the same ids inside) gives it.
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    WriteProcFile("/proc/self/setgroups", "deny");
    if (!WriteProcFile("/proc/self/uid_map", uid + " " + uid + " 1") ||
        !WriteProcFile("/proc/self/gid_map", gid + " " + gid + " 1"))
      return false;
  }
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  const std::string options = "mode=700,uid=" + uid + ",gid=" + gid;
  bool ok = ::mount("tmpfs", own.c_str(), "tmpfs", 0, options.c_str()) == 0;
  struct stat st {};
  if (::stat(runtime.c_str(), &st) == 0)
    ok = ::mount("tmpfs", runtime.c_str(), "tmpfs", 0, options.c_str()) == 0 && ok;
  return ok;
}

}  // namespace test_support
