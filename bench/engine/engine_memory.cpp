// Peak memory of the engine alone on the 5,000-entry corpus: the same program runs twice, once
// creating only the tree and the strip base, once also the engine, which then searches for a
// word (making its search index) and cancels; the difference of the two peaks is the engine's,
// set against the topic text's size.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/engine/corpus.h"
#include "bench/engine/engine_host.h"
#include "engine/ormeca_engine.h"

extern char** environ;

namespace {

long PeakKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

int Child(bool with_engine, const char* index, const char* word) {
  bench::EngineHost host;
  if (with_engine) {
    TDiradezi engine(index, &host.tree, host.base);
    const long created = PeakKb();
    engine.SetSearchWord(word);
    engine.SetSearchWord("");
    std::printf("%ld %ld %zu\n", created, PeakKb(), engine.FData.size());
  } else {
    std::printf("%ld %ld 0\n", PeakKb(), PeakKb());
  }
  return 0;
}

// Runs this program again as a child and reads its peak and text size.
bool RunChild(const char* self, const char* mode, const std::string& index, long& created,
              long& peak, std::size_t& text) {
  const std::string out = index + "." + mode + ".out";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const char* word = bench::Vocabulary()[5000].c_str();
  char* argv[] = {const_cast<char*>(self), const_cast<char*>(mode),
                  const_cast<char*>(index.c_str()), const_cast<char*>(word), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (rc != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return false;
  std::ifstream in(out);
  return static_cast<bool>(in >> created >> peak >> text);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4) return Child(std::strcmp(argv[1], "engine") == 0, argv[2], argv[3]);
  const int entries = argc > 1 ? std::atoi(argv[1]) : 5000;
  std::string tmpl = (std::filesystem::temp_directory_path() / "quiltara-memory-XXXXXX").string();
  const std::string folder = ::mkdtemp(tmpl.data());
  const std::string index = bench::WriteCorpus(bench::MakeCorpus(entries), folder);
  long base = 0, created = 0, engine = 0;
  std::size_t unused = 0, text = 0;
  const bool ok = RunChild("/proc/self/exe", "base", index, base, base, unused) &&
                  RunChild("/proc/self/exe", "engine", index, created, engine, text);
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  if (!ok) {
    std::fprintf(stderr, "engine_memory: a child run failed\n");
    return 1;
  }
  const double text_mb = static_cast<double>(text) / (1 << 20);
  const double created_mb = static_cast<double>(created - base) / 1024;
  const double delta_mb = static_cast<double>(engine - base) / 1024;
  std::printf(
      "entries %d  topic text %.1f MiB  peak without engine %.1f MiB  with engine %.1f MiB\n",
      entries, text_mb, base / 1024.0, engine / 1024.0);
  std::printf(
      "engine's peak: created %.1f MiB = %.2f x the topic text; after a search %.1f MiB = %.2f x\n",
      created_mb, created_mb / text_mb, delta_mb, delta_mb / text_mb);
  return 0;
}
