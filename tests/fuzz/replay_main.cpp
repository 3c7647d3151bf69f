// The driver of the fuzz targets in the test build: runs the target once over every file
// named on the command line, or found in a named folder (sorted by name), and reports any
// input that took longer than the limit. A fault is found by the sanitizers or a target's own
// check, which end the process.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

// Generous: the test build is unoptimised and instrumented, where libFuzzer's limit is 10 s.
constexpr double kSlowSeconds = 20.0;

std::vector<std::string> InputsOf(const std::filesystem::path& p) {
  std::vector<std::string> files;
  if (std::filesystem::is_directory(p)) {
    for (const auto& e : std::filesystem::recursive_directory_iterator(p))
      if (e.is_regular_file() && e.path().filename().string()[0] != '.')
        files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
  } else {
    files.push_back(p.string());
  }
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize != nullptr) LLVMFuzzerInitialize(&argc, &argv);
  int inputs = 0, slow = 0;
  for (int i = 1; i < argc; ++i) {
    for (const std::string& file : InputsOf(argv[i])) {
      std::ifstream in(file, std::ios::binary);
      std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
      const auto start = std::chrono::steady_clock::now();
      // A copy of exactly the input's size, so that a read past its end is caught.
      std::vector<std::uint8_t> exact(bytes);
      LLVMFuzzerTestOneInput(exact.data(), exact.size());
      const double seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (seconds > kSlowSeconds) {
        std::fprintf(stderr, "slow input (%.1f s): %s\n", seconds, file.c_str());
        ++slow;
      }
      ++inputs;
    }
  }
  std::printf("%d inputs replayed, %d slow\n", inputs, slow);
  if (inputs == 0) {
    std::fprintf(stderr, "no inputs found\n");
    return 1;
  }
  return slow == 0 ? 0 : 1;
}
