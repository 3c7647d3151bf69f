#include "platform/sys/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <string>
#include <vector>

namespace {

thread_local std::uint32_t g_last_error = ERROR_SUCCESS;

// A folder is safe to hold our lock files when it is a real directory (no symlink), owned by
// us and writable by nobody else.
bool SafeFolder(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The names live in a folder of the user's that no environment setting changes, so that every
// start by the same user finds them: the runtime folder the system makes for the user at login
// when it is there and safe, else a private folder of ours under /tmp, both named by user id.
std::string FindFolder() {
  const std::string uid = std::to_string(::geteuid());
  if (std::string runtime = "/run/user/" + uid; SafeFolder(runtime)) return runtime;
  std::string mine = "/tmp/quiltara-" + uid;
  if (::mkdir(mine.c_str(), 0700) != 0 && errno != EEXIST) return {};
  return SafeFolder(mine) ? mine : std::string();
}

// Mutex names may hold any byte; keep letters, digits, '-' and '_' and escape the rest, so a
// name can never leave the folder.
std::string FileNameFor(const char* name) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out = "mutex-";
  for (const char* p = name; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '-' || c == '_';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out + ".lock";
}

// Descriptors that hold our names; kept open (and locked) until the process ends.
std::mutex g_lock;
std::vector<int>& Held() {
  static auto* held = new std::vector<int>;
  return *held;
}

}  // namespace

namespace plat {
const char* MutexFolder() {
  static std::string folder;
  folder = FindFolder();
  return folder.c_str();
}
}  // namespace plat

std::uint32_t GetLastError() {
  return g_last_error;
}
void SetLastError(std::uint32_t code) {
  g_last_error = code;
}

void* CreateMutexA(const void* /*attributes*/, bool /*initial_owner*/, const char* name) {
  constexpr std::uint32_t kInvalidName = 123;  // ERROR_INVALID_NAME
  constexpr std::uint32_t kAccessDenied = 5;   // ERROR_ACCESS_DENIED
  if (name == nullptr || *name == '\0') {
    // An unnamed mutex can never be found by another process; nothing to record.
    SetLastError(ERROR_SUCCESS);
    static int unnamed;
    return &unnamed;
  }
  std::string folder = plat::MutexFolder();
  if (folder.empty()) {
    SetLastError(kAccessDenied);
    return nullptr;
  }
  std::string path = folder + "/" + FileNameFor(name);
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    SetLastError(errno == ENAMETOOLONG ? kInvalidName : kAccessDenied);
    return nullptr;
  }
  std::lock_guard<std::mutex> guard(g_lock);
  // flock belongs to the open file description: a second open in this process conflicts too,
  // as a second CreateMutexA of the same name would see the existing mutex.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    bool busy = errno == EWOULDBLOCK;
    ::close(fd);
    if (!busy) {
      SetLastError(kAccessDenied);
      return nullptr;
    }
    SetLastError(ERROR_ALREADY_EXISTS);
    static int existing;
    return &existing;
  }
  Held().push_back(fd);
  SetLastError(ERROR_SUCCESS);
  return reinterpret_cast<void*>(static_cast<std::intptr_t>(fd + 1));
}
