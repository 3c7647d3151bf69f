// Start-up as a reader meets it: from exec to the first frame on the screen, for the real program
// on a large topic index and text, and for a minimal Qt program showing a text browser with a
// small page, run in turns in the same benchmark. Both run under a private Xvfb (the offscreen
// platform when Xvfb cannot start) with the same preloaded probe, which reports when the first
// frame reaches the window system; the process is then killed and its peak resident memory read.
//
// Targets, from the counters of BM_StartUp/5000: time_ratio (program / minimal) at most 2, and
// memory_ratio ((program peak - minimal peak) / topic text size) at most 2. BM_StartUp/0 runs the
// program on the shipped sample data, for comparison.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/engine/corpus.h"
#include "tests/support/private_single_instance.h"

namespace {

namespace fs = std::filesystem;

// Where the probe writes in the child.
constexpr int kProbeFd = 100;

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A private X server for the runs; when none can be started the runs use the offscreen platform.
class Display {
 public:
  Display() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    std::vector<std::string> args = {"Xvfb",      "-displayfd", std::to_string(fds[1]),
                                     "-screen",   "0",          "1280x1024x24",
                                     "-nolisten", "tcp",        "-noreset"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], fds[1]);  // keeps it open across exec
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
      pid_ = -1;
      ::close(fds[0]);
      return;
    }
    // Xvfb writes its display number once it accepts connections.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c;
    while (::poll(&p, 1, 10000) == 1 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (number.empty()) {
      Stop();
      return;
    }
    name_ = ":" + number;
  }
  ~Display() { Stop(); }
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  // Empty when the runs go offscreen.
  const std::string& Name() const { return name_; }

 private:
  void Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  pid_t pid_ = -1;
  std::string name_;
};

long StatusKb(pid_t pid, const char* field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  const std::string key = std::string(field) + ":";
  for (std::string line; std::getline(status, line);)
    if (line.compare(0, key.size(), key) == 0)
      return std::strtol(line.c_str() + key.size(), nullptr, 10);
  return -1;
}

struct Run {
  double seconds = 0;
  double peak_mb = 0;
};

// Starts program (argv[0] only), waits for the probe's first-frame report, kills it and reads its
// peak resident memory.
Run RunToFirstFrame(const std::string& program, const Display& display, const fs::path& runtime) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  std::vector<std::string> env = {
      "LD_PRELOAD=" QUILTARA_PROBE,
      "QUILTARA_FRAME_FD=" + std::to_string(kProbeFd),
      "XDG_RUNTIME_DIR=" + runtime.string(),
      "HOME=" + runtime.string(),
      "PATH=/usr/bin:/bin",
  };
  if (display.Name().empty())
    env.push_back("QT_QPA_PLATFORM=offscreen");
  else
    env.push_back("DISPLAY=" + display.Name());
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string arg0 = program;
  char* argv[] = {arg0.data(), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], kProbeFd);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const double start = Now();
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (spawned != 0) {
    ::close(fds[0]);
    throw std::runtime_error("cannot start " + program);
  }

  timespec frame{};
  pollfd p{fds[0], POLLIN, 0};
  const bool shown = ::poll(&p, 1, 60000) == 1 &&
                     ::read(fds[0], &frame, sizeof frame) == static_cast<ssize_t>(sizeof frame);
  ::close(fds[0]);
  // The peak of the program's own memory: the child's rusage would also count the benchmark's,
  // which the spawned process carries over across exec.
  const long peak_kb = shown ? StatusKb(pid, "VmHWM") : -1;
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  if (!shown) throw std::runtime_error(program + " showed no frame");
  if (peak_kb < 0) throw std::runtime_error("no peak memory of " + program);
  Run run;
  run.seconds =
      static_cast<double>(frame.tv_sec) + static_cast<double>(frame.tv_nsec) * 1e-9 - start;
  run.peak_mb = static_cast<double>(peak_kb) / 1024.0;
  return run;
}

// A program folder: a copy of the program beside a "dados" folder of the sample data, whose
// topic index and text are replaced by a generated corpus of `entries` entries (none: the sample
// as shipped). Returns the topic text's size.
std::uintmax_t MakeProgramFolder(const fs::path& folder, int entries) {
  fs::create_directories(folder);
  fs::copy_file(QUILTARA_PROGRAM, folder / "quiltara", fs::copy_options::overwrite_existing);
  fs::copy(QUILTARA_SAMPLE_DATA, folder / "dados",
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  if (entries > 0) bench::WriteCorpus(bench::MakeCorpus(entries), (folder / "dados").string());
  return fs::file_size(folder / "dados" / "tarvo.dat");
}

void BM_StartUp(benchmark::State& state) {
  // The single-instance names of the programs started here are their own, beside a running copy.
  test_support::PrivateSingleInstanceNames();
  char pattern[] = "/tmp/quiltara-startup-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const fs::path root = pattern;
  const fs::path runtime = root / "runtime";
  fs::create_directories(runtime);
  fs::permissions(runtime, fs::perms::owner_all);
  const std::uintmax_t text_bytes =
      MakeProgramFolder(root / "program", static_cast<int>(state.range(0)));
  const std::string program = (root / "program" / "quiltara").string();
  Display display;

  double minimal_s = 0, program_s = 0, minimal_mb = 0, program_mb = 0;
  bool minimal_first = true;
  try {
    for (auto _ : state) {
      Run minimal, ours;
      if (minimal_first) {
        minimal = RunToFirstFrame(QUILTARA_MINIMAL, display, runtime);
        ours = RunToFirstFrame(program, display, runtime);
      } else {
        ours = RunToFirstFrame(program, display, runtime);
        minimal = RunToFirstFrame(QUILTARA_MINIMAL, display, runtime);
      }
      minimal_first = !minimal_first;
      minimal_s += minimal.seconds;
      program_s += ours.seconds;
      minimal_mb += minimal.peak_mb;
      program_mb += ours.peak_mb;
      state.SetIterationTime(minimal.seconds + ours.seconds);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
  fs::remove_all(root);

  const double n = static_cast<double>(state.iterations());
  const double text_mb = static_cast<double>(text_bytes) / (1024.0 * 1024.0);
  state.counters["minimal_ms"] = minimal_s / n * 1e3;
  state.counters["program_ms"] = program_s / n * 1e3;
  state.counters["time_ratio"] = program_s / minimal_s;
  state.counters["minimal_peak_MB"] = minimal_mb / n;
  state.counters["program_peak_MB"] = program_mb / n;
  state.counters["topic_text_MB"] = text_mb;
  // Against the sample's few kilobytes of text the ratio would say nothing.
  if (state.range(0) > 0) state.counters["memory_ratio"] = (program_mb - minimal_mb) / n / text_mb;
  state.SetLabel(display.Name().empty() ? "offscreen" : "Xvfb");
}
BENCHMARK(BM_StartUp)
    ->Arg(5000)
    ->Arg(0)
    ->ArgName("entries")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace
