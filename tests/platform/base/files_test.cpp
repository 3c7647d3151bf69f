/*
 * Checks the path functions as pure text work, then the file functions on a real temporary folder,
 * where backslash and slash must lead to the same file. The second test's steps build on each
 * other: the file written first is renamed, then deleted.
 */
#include <gtest/gtest.h>

#include "platform/base/base.h"
#include "tests/support/temp_dir.h"

TEST(Paths, ChangeFileExtAndExtractParts) {
  // Only a dot in the last path part starts an extension: "da.dos\\tarvo" gets ".dat" appended,
  // "a.b.idx" loses just ".idx", and the lone dot of "tarvo." is replaced.
  const std::pair<AnsiString, AnsiString> ext_cases[] = {
      {"dados\\tarvo.idx", "dados\\tarvo.dat"},
      {"dados\\tarvo", "dados\\tarvo.dat"},
      {"da.dos\\tarvo", "da.dos\\tarvo.dat"},
      {"C:tarvo", "C:tarvo.dat"},
      {"/opt/q.d/tarvo", "/opt/q.d/tarvo.dat"},
      {"tarvo.", "tarvo.dat"},
      {"a.b.idx", "a.b.dat"},
  };
  for (const auto& [in, out] : ext_cases) EXPECT_EQ(ChangeFileExt(in, ".dat"), out) << in;
  EXPECT_EQ(ExtractFilePath("C:\\Livros\\prog.exe"), "C:\\Livros\\");
  EXPECT_EQ(ExtractFilePath("/opt/quiltara/quiltara"), "/opt/quiltara/");
  EXPECT_EQ(ExtractFilePath("nofolder"), "");
  EXPECT_EQ(ExtractFileName("dados\\img\\mapa.JPG"), "mapa.JPG");
  EXPECT_EQ(ExtractFileExt("dados\\img\\mapa.JPG"), ".JPG");
  EXPECT_EQ(ExtractFileExt("da.dos\\mapa"), "");
}

TEST(Paths, FileLayerAcceptsBothSeparators) {
  TempDir dir;
  dir.Write("dados/img/a.bmp", "x");
  EXPECT_TRUE(FileExists(dir.Path() + "\\dados\\img\\a.bmp"));
  EXPECT_TRUE(FileExists(dir.Path() + "/dados/img/a.bmp"));
  // A folder is not a file, even though the path exists.
  EXPECT_FALSE(FileExists(dir.Path() + "/dados/img"));
  EXPECT_TRUE(DirectoryExists(dir.Path() + "\\dados"));
  EXPECT_TRUE(RenameFile(dir.Path() + "\\dados\\img\\a.bmp", dir.Path() + "\\b.bmp"));
  EXPECT_TRUE(DeleteFile(dir.Path() + "/b.bmp"));
  EXPECT_FALSE(FileExists(dir.Path() + "/b.bmp"));
  EXPECT_EQ(ExtractFileName(plat::ProgramFileName()), "test_platform_base");
}
