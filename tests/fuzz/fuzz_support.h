// Shared by the fuzz targets: an offscreen application object, and a private folder for the
// targets whose reader takes a file name rather than bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ui/application.h"

namespace fuzz {

// The application object over Qt's offscreen platform, made once for the whole run.
inline void EnsureOffscreenApplication() {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  plat::EnsureApplicationObject();
}

// One folder per process, removed when the process ends normally. Never destroyed itself, so
// that the removal at exit still finds its name.
inline const std::string& ScratchDir() {
  static const std::string* const dir = [] {
    std::string tmpl = (std::filesystem::temp_directory_path() / "quiltara-fuzz-XXXXXX").string();
    const char* made = ::mkdtemp(tmpl.data());
    auto* name = new std::string(made != nullptr ? made : ".");
    std::atexit([] {
      std::error_code ec;
      if (ScratchDir() != ".") std::filesystem::remove_all(ScratchDir(), ec);
    });
    return name;
  }();
  return *dir;
}

// Writes the bytes to the named file of the scratch folder and returns its path.
inline std::string WriteScratch(const std::string& name, const void* data, std::size_t size) {
  std::string path = ScratchDir() + "/" + name;
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

// A check of the target's own: a broken promise ends the run the way a sanitizer would.
#define FUZZ_CHECK(condition)                                                            \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (0)

}  // namespace fuzz
