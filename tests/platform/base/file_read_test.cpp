// Reading a file whole in slices side by side: every byte lands where it belongs whatever the
// slices' sizes, and a file shorter than asked for is an error, not a buffer left half read.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/base/base.h"
#include "platform/base/file_read.h"
#include "tests/support/temp_dir.h"

namespace {

// Bytes that differ from place to place, so a slice read to the wrong offset shows.
std::string Pattern(std::size_t size) {
  std::string s(size, '\0');
  std::uint32_t x = 2463534242u;
  for (char& c : s) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = static_cast<char>(x);
  }
  return s;
}

TEST(ReadFromStart, EveryByteLandsInItsPlace) {
  constexpr std::size_t kMb = std::size_t{1} << 20;
  struct Case {
    std::size_t file, asked;
  } cases[] = {
      {1, 1},
      {3 * kMb, 3 * kMb},            // one slice
      {8 * kMb, 8 * kMb},            // two even slices
      {17 * kMb + 3, 17 * kMb + 3},  // the last slice longer
      {17 * kMb + 3, 9 * kMb + 1},   // only the start of a longer file
  };
  TempDir dir;
  for (const Case& c : cases) {
    const std::string bytes = Pattern(c.file);
    TFileStream stream(dir.Write("t.dat", bytes), fmOpenRead | fmShareDenyNone);
    stream.SetPosition(5);
    auto buffer = std::make_unique<char[]>(c.asked + 1);
    buffer[c.asked] = '#';
    plat::ReadFromStart(stream, buffer.get(), static_cast<std::int64_t>(c.asked));
    EXPECT_TRUE(std::string(buffer.get(), c.asked) == bytes.substr(0, c.asked)) << c.asked;
    EXPECT_EQ(buffer[c.asked], '#') << "nothing written past the end, " << c.asked;
    EXPECT_EQ(stream.Position(), 5) << c.asked;
  }
}

TEST(ReadFromStart, AFileShorterThanAskedRaises) {
  TempDir dir;
  for (std::size_t size : {std::size_t{10}, std::size_t{9} << 20}) {
    TFileStream stream(dir.Write("t.dat", Pattern(size)), fmOpenRead | fmShareDenyNone);
    auto buffer = std::make_unique<char[]>(size + 1);
    EXPECT_THROW(plat::ReadFromStart(stream, buffer.get(), static_cast<std::int64_t>(size + 1)),
                 EReadError)
        << size;
  }
}

}  // namespace
