/*
 * Takes file names apart as byte strings and passes them to the operating system. The splitting
 * functions work on the name as given, while the calls that reach the disk convert it through
 * SystemPath first. A failing system call shows as false or an empty string, not as an exception.
 */
#include "platform/base/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace {

bool is_separator(char c) { return c == '\\' || c == '/' || c == ':'; }

std::size_t last_separator(const AnsiString& s) {
  // i stays one above the index looked at, so the unsigned counter ends at 0 without wrapping.
  for (std::size_t i = s.size(); i > 0; --i)
    if (is_separator(s[i - 1])) return i - 1;
  return AnsiString::npos;
}

std::size_t extension_start(const AnsiString& s) {
  std::size_t dot = s.rfind('.');
  if (dot == AnsiString::npos) return AnsiString::npos;
  std::size_t sep = last_separator(s);
  // A dot in a folder name starts no extension: in "a.b/c" the dot is at 1 and the separator at 3.
  if (sep != AnsiString::npos && dot < sep) return AnsiString::npos;
  return dot;
}

}  // namespace

namespace plat {

std::string SystemPath(const AnsiString& file_name) {
  std::string path = AnsiToUtf8(file_name);
  // Replacing single bytes after the conversion is sound, because UTF-8 never uses a byte below
  // 0x80 inside a longer character.
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

AnsiString ProgramFileName() {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return Utf8ToAnsi(p.string());
}

}  // namespace plat

bool FileExists(const AnsiString& file_name) {
  struct stat st{};
  // stat follows symbolic links, so a link to a folder counts as a folder and a dangling link as
  // absent.
  return ::stat(plat::SystemPath(file_name).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const AnsiString& dir_name) {
  struct stat st{};
  return ::stat(plat::SystemPath(dir_name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool DeleteFile(const AnsiString& file_name) {
  return ::unlink(plat::SystemPath(file_name).c_str()) == 0;
}

bool RenameFile(const AnsiString& old_name, const AnsiString& new_name) {
  return std::rename(plat::SystemPath(old_name).c_str(), plat::SystemPath(new_name).c_str()) == 0;
}

AnsiString ChangeFileExt(const AnsiString& file_name, const AnsiString& extension) {
  std::size_t dot = extension_start(file_name);
  // The extension brings its own dot: "a.b.txt" with ".bmp" becomes "a.b.bmp".
  return (dot == AnsiString::npos ? file_name : file_name.substr(0, dot)) + extension;
}

AnsiString ExtractFileExt(const AnsiString& file_name) {
  std::size_t dot = extension_start(file_name);
  return dot == AnsiString::npos ? AnsiString() : file_name.substr(dot);
}

AnsiString ExtractFilePath(const AnsiString& file_name) {
  std::size_t sep = last_separator(file_name);
  return sep == AnsiString::npos ? AnsiString() : file_name.substr(0, sep + 1);
}

AnsiString ExtractFileName(const AnsiString& file_name) {
  std::size_t sep = last_separator(file_name);
  return sep == AnsiString::npos ? file_name : file_name.substr(sep + 1);
}
