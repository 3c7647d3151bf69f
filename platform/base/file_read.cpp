#include "platform/base/file_read.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <thread>
#include <vector>

namespace plat {

namespace {

// Below this, one thread is as quick: starting another costs more than its share saves.
constexpr std::int64_t kSlice = std::int64_t{4} << 20;
// More threads than two slow down what the program does meanwhile more than they gain: the
// first touches of new pages contend with every other allocation of the process.
constexpr unsigned kMaxSlices = 2;

bool ReadSlice(int fd, char* buffer, std::int64_t from, std::int64_t to) {
  while (from < to) {
    const ssize_t n =
        ::pread(fd, buffer + from, static_cast<std::size_t>(to - from), static_cast<off_t>(from));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    from += n;
  }
  return true;
}

}  // namespace

void ReadFromStart(THandleStream& stream, char* buffer, std::int64_t count) {
  if (count <= 0) return;
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const auto slices = static_cast<unsigned>(
      std::clamp<std::int64_t>(count / kSlice, 1, std::min(kMaxSlices, cores)));
  const int fd = stream.Handle();
  auto bound = [&](unsigned i) { return count / slices * i + (i == slices ? count % slices : 0); };

  std::vector<char> ok(slices, 0);
  std::vector<std::thread> others;
  others.reserve(slices - 1);
  try {
    for (unsigned i = 1; i < slices; ++i)
      others.emplace_back([&, i] { ok[i] = ReadSlice(fd, buffer, bound(i), bound(i + 1)); });
  } catch (...) {
    // No thread to spare: what the started ones do not read is read here.
    for (std::thread& t : others) t.join();
    if (!ReadSlice(fd, buffer, 0, count)) throw EReadError("Stream read error");
    return;
  }
  ok[0] = ReadSlice(fd, buffer, 0, bound(1));
  for (std::thread& t : others) t.join();
  if (std::find(ok.begin(), ok.end(), 0) != ok.end()) throw EReadError("Stream read error");
}

}  // namespace plat
