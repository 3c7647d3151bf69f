/*
 * Writes the new content to a temporary file beside the target and renames it over the target as
 * the last step. The order matters: write, close, rename, then release the guard, whose destructor
 * unlinks the temporary file on each earlier exit.
 */
#include "platform/base/file_replace.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/base/exceptions.h"
#include "platform/base/files.h"

namespace plat {

namespace {

// Removes the hidden file unless the rename has taken it.
class HiddenFile {
 public:
  explicit HiddenFile(std::string path) : path_(std::move(path)) {}
  ~HiddenFile() {
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  HiddenFile(const HiddenFile&) = delete;
  HiddenFile& operator=(const HiddenFile&) = delete;
  const std::string& Path() const { return path_; }
  void Release() { path_.clear(); }

 private:
  std::string path_;
};

}  // namespace

void ReplaceFileWith(const AnsiString& file_name, const std::function<void(TStream&)>& write) {
  // For "d/a.txt" the pattern is "d/.a.txt.XXXXXX"; mkstemp overwrites the X's in place, so
  // pattern then holds the real name.
  std::string pattern =
      SystemPath(ExtractFilePath(file_name) + "." + ExtractFileName(file_name) + ".XXXXXX");
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0)
    throw EFCreateError("Cannot create file \"" + file_name + "\". " + std::strerror(errno));
  HiddenFile hidden(pattern);
  // mkstemp creates the file for the owner only; give it the mode a new file would get.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  {
    // THandleStream does not close its descriptor, so the failing and the normal path each close
    // it themselves.
    THandleStream stream(fd);
    try {
      write(stream);
    } catch (...) {
      ::close(fd);
      throw;
    }
  }
  // Closing can report a delayed write error, so it is checked before the target is touched.
  if (::close(fd) != 0)
    throw EWriteError("Cannot write file \"" + file_name + "\". " + std::strerror(errno));
  if (::rename(hidden.Path().c_str(), SystemPath(file_name).c_str()) != 0)
    throw EFCreateError("Cannot create file \"" + file_name + "\". " + std::strerror(errno));
  hidden.Release();
}

}  // namespace plat
