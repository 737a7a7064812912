// Path and file operations over a temporary drive.
#include <gtest/gtest.h>

#include <filesystem>

#include "install/paths.h"
#include "machine/dos/files.h"
#include "temp_drive.h"

namespace install {
namespace {

using install::testing::TempDrive;

TEST(PathNameValid, DirectoryNamesOfElevenCharactersWithoutForbiddenOnes) {
  const struct {
    const char* path;
    bool valid;
  } cases[] = {
      {"C:\\TAPE", true},
      {"C:\\TAPE\\..\\TAPE\\DATA", true},
      {"C:\\ABCDEFG.IJK", true},
      {"C:\\ABCDEFGH.IJK", false},
      {"C:\\LONGNAME123", true},  // eleven characters as written
      {"  C:\\TAPE  ", true},
      {"C:\\", true},
      {"\\TAPE\\DATA", true},
      {"", false},
      {"    ", false},
      {"C:\\ABCDEFGHIJKL", false},
      {"C:\\TAPE\\ABCDEFGHIJKL\\X", false},
      {"C:\\MY+DIR", false},
      {"C:\\A=B", false},
      {"C:\\A\"B", false},
      {"C:\\A/B", false},
      {"C:\\A*", false},
      {"C:\\A:B", false},
      {"C:\\A;B", false},
      {"C:\\A<B", false},
      {"C:\\A>B", false},
      {"C:\\A|B", false},
      {"C:\\A?", false},
      {"C:\\A,B", false},  // DOS refuses these in any name, too
      {"C:\\A[B]", false},
      {"C:\\A\x01", false},
  };
  for (const auto& c : cases) EXPECT_EQ(PathNameValid(c.path), c.valid) << c.path;
}

TEST(Paths, FilesAndDirectoriesOnADrive) {
  TempDrive drive('C');
  drive.MakeFile("TAPE/TAPE.EXE");
  drive.MakeDirectory("EMPTY");
  EXPECT_TRUE(FileExists("C:\\TAPE\\TAPE.EXE"));
  EXPECT_TRUE(FileExists(" C:\\TAPE\\ TAPE.EXE "));
  EXPECT_TRUE(FileExists("c:\\tape\\tape.exe"));
  EXPECT_FALSE(FileExists("C:\\TAPE"));  // a directory is not a file
  EXPECT_FALSE(FileExists("C:\\TAPE\\NONE.EXE"));
  EXPECT_FALSE(FileExists("   "));
  EXPECT_FALSE(FileExists("Q:\\TAPE.EXE"));  // a drive that is not mapped
  EXPECT_TRUE(DirectoryExists("C:\\TAPE"));
  EXPECT_TRUE(DirectoryExists("C:\\EMPTY"));
  EXPECT_TRUE(DirectoryExists("C:\\"));
  EXPECT_FALSE(DirectoryExists("C:\\NONE"));
  EXPECT_FALSE(DirectoryExists("Q:\\"));
}

TEST(Paths, ABareNameIsLookedForInTheCurrentDirectory) {
  TempDrive drive('C');
  drive.MakeFile("TAPE/TAPE.EXE");
  ASSERT_EQ(machine::dos::ChangeDirectory("C:\\TAPE"), machine::dos::Error::None);
  EXPECT_TRUE(FileExists("TAPE.EXE"));
}

TEST(Paths, FullPathFormsAnAbsolutePath) {
  TempDrive drive('C');
  drive.MakeDirectory("WORK/SUB");
  drive.MakeDirectory("OTHER");
  ASSERT_EQ(machine::dos::ChangeDirectory("C:\\WORK"), machine::dos::Error::None);
  const struct {
    const char* path;
    const char* full;
  } cases[] = {
      {"C:\\ANY\\WHERE", "C:\\ANY\\WHERE"},
      {"\\ROOTED", "C:\\ROOTED"},
      {"SUB", "C:\\WORK\\SUB"},
      {"C:", "C:\\WORK"},
      {"C:OTHER", "C:\\OTHER"},      // an existing directory from the root
      {"C:NEW", "C:\\WORK\\NEW"},    // otherwise from the drive's current directory
  };
  for (const auto& c : cases) EXPECT_EQ(FullPath(c.path), c.full) << c.path;
  ASSERT_EQ(machine::dos::ChangeDirectory("C:\\"), machine::dos::Error::None);
  EXPECT_EQ(FullPath("SUB"), "C:\\SUB");  // the doubled backslash after the root
}

TEST(Paths, DriveReadyForMappedDrivesOnly) {
  TempDrive drive('C');
  EXPECT_TRUE(DriveReady("C:\\TAPE"));
  EXPECT_TRUE(DriveReady("TAPE"));
  EXPECT_FALSE(DriveReady(""));
  EXPECT_FALSE(DriveReady("Q:\\TAPE"));
  EXPECT_FALSE(DriveReady("1:\\TAPE"));
  EXPECT_EQ(machine::dos::CurrentDrive(), 'C');
}

TEST(Paths, MakeDirectoryChainCreatesEveryMissingName) {
  TempDrive drive('C');
  drive.MakeDirectory("TAPE");
  MakeDirectoryChain("C:\\TAPE\\ONE\\TWO\\THREE\\");
  EXPECT_TRUE(std::filesystem::is_directory(drive.Host("TAPE/ONE/TWO/THREE")));
  MakeDirectoryChain("C:\\TAPE\\ONE");  // existing: nothing happens
  MakeDirectoryChain("C:\\ TAPE\\..\\TAPE\\DATA");
  EXPECT_TRUE(std::filesystem::is_directory(drive.Host("TAPE/DATA")));
  drive.MakeFile("FILE");
  MakeDirectoryChain("C:\\FILE\\SUB");  // stops without harm
  EXPECT_TRUE(std::filesystem::is_regular_file(drive.Host("FILE")));
  MakeDirectoryChain("Q:\\NOT\\MAPPED");
}

}  // namespace
}  // namespace install
