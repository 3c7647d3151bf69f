/*
 * Checks the memory and file streams for errors on short transfers, sharing between open handles,
 * and the way size, position and memory block move together. Files live in a temporary folder that
 * each test makes for itself.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "platform/base/base.h"
#include "tests/support/temp_dir.h"

TEST(TStream, ShortReadsAndWritesRaise) {
  TMemoryStream m;
  m.WriteBuffer("abc", 3);
  m.SetPosition(1);
  char buf[8] = {};
  // From position 1 only two bytes are left, so asking for three raises.
  EXPECT_THROW(m.ReadBuffer(buf, 3), EReadError);

  TempDir dir;
  std::string path = dir.Write("ro.bin", "xyz");
  TFileStream ro(path, fmOpenRead | fmShareDenyNone);
  EXPECT_THROW(ro.WriteBuffer("q", 1), EWriteError);
  EXPECT_THROW(TFileStream(dir.File("missing.bin"), fmOpenRead), EFOpenError);
  EXPECT_THROW(TFileStream(dir.File("no/such/dir.bin"), fmCreate), EFCreateError);
  EXPECT_THROW(TFileStream(dir.Path(), fmOpenRead), EFOpenError);
}

TEST(TFileStream, DenyNoneReaderLetsAnotherHandleWriteTheFile) {
  TempDir dir;
  std::string path = dir.Write("tarvo.dat", "0123456789");
  TFileStream reader(path, fmOpenRead | fmShareDenyNone);
  ASSERT_EQ(reader.Size(), 10);

  // Another program writes and reads the same file while our reader holds it open.
  int other = ::open(path.c_str(), O_RDWR);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::write(other, "ab", 2), 2);
  char back[2];
  ASSERT_EQ(::pread(other, back, 2, 0), 2);
  ::close(other);
  // The exclusive open must succeed although reader still has the file open.
  TFileStream writer(path, fmOpenReadWrite | fmShareExclusive);
  writer.Seek(0, soEnd);
  writer.WriteBuffer("!", 1);

  std::string all(11, '\0');
  // The reader saw a size of 10 earlier, yet must deliver 11 bytes, so neither size nor content
  // may be remembered from the opening.
  reader.ReadBuffer(all.data(), 11);
  EXPECT_EQ(all, "ab23456789!");
}

TEST(TMemoryStream, SetSizeAllocatesOnceAndStreamsCopy) {
  TMemoryStream m;
  m.SetSize(100000);
  EXPECT_EQ(m.Capacity(), 100000);
  void* before = m.Memory();
  // 1000 writes of 10 bytes fill the 100000 exactly, so the block must not move.
  for (int i = 0; i < 1000; ++i) m.WriteBuffer("0123456789", 10);
  EXPECT_EQ(m.Memory(), before);
  EXPECT_EQ(m.Size(), 100000);
  m.SetSize(5);
  // Shrinking pulls the position back from 100000 to the new end.
  EXPECT_EQ(m.Position(), 5);

  TempDir dir;
  m.SaveToFile(dir.File("out.bin"));
  EXPECT_EQ(dir.Read("out.bin"), "01234");
  TMemoryStream copy;
  copy.LoadFromFile(dir.File("out.bin"));
  EXPECT_EQ(std::string(static_cast<char*>(copy.Memory()), 5), "01234");
  TMemoryStream tail;
  copy.SetPosition(3);
  tail.CopyFrom(copy, 2);
  EXPECT_EQ(std::string(static_cast<char*>(tail.Memory()), 2), "34");
  // The source stands at 5, its end, after the copy before; 2 bytes plus all 5 give 7.
  tail.CopyFrom(copy, 0);  // the whole source from its start
  EXPECT_EQ(tail.Size(), 7);
  m.Clear();
  EXPECT_EQ(m.Size(), 0);
  EXPECT_EQ(m.Memory(), nullptr);
}
