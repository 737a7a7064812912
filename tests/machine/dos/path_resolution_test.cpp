#include <gtest/gtest.h>

#include <filesystem>

#include "machine/dos/files.h"
#include "temp_drive.h"

namespace machine::dos {
namespace {

class PathResolution : public testing::TempDriveTest {};

TEST_F(PathResolution, FindsExistingEntriesWithoutRegardToCase) {
  MakeFile("Data/MyFile.dta");
  MakeFile("Long Directory Name/some.long.file.name");
  const std::pair<const char*, const char*> cases[] = {
      {"data\\myfile.DTA", "Data/MyFile.dta"},
      {"DATA/MYFILE.DTA", "Data/MyFile.dta"},
      {"D:\\DATA\\MyFile.dta", "Data/MyFile.dta"},
      {"\\lon~67d6\\SOM~869D.NAM", "Long Directory Name/some.long.file.name"},
      {"data\\.\\..\\Data\\myfile.dta", "Data/MyFile.dta"},
  };
  for (const auto& [dos, host] : cases) {
    Outcome<std::string> path = HostPath(dos);
    ASSERT_TRUE(path.ok()) << dos;
    EXPECT_EQ(path.value, Host(host)) << dos;
  }
}

// "aB" sorts before "ab": it keeps the name, "ab" is seen under an alias.
TEST_F(PathResolution, SpellingsOfOneNameAreTheFirstInNameOrderAndAliases) {
  MakeFile("ab");
  MakeFile("aB");
  EXPECT_EQ(HostPath("ab").value, Host("aB"));
  EXPECT_EQ(HostPath("AB").value, Host("aB"));
  EXPECT_EQ(HostPath("ab~640d").value, Host("ab"));
}

// A directory made under a long name is found again by the same long name, one
// level down as well.
TEST_F(PathResolution, EveryComponentIsCutAsDosCutsIt) {
  ASSERT_EQ(MakeDirectory("TAPEBACKUP"), Error::None);
  ASSERT_TRUE(HostExists("TAPEBACK"));
  ASSERT_EQ(MakeDirectory("D:\\TapeBackup\\Catalogs.data"), Error::None);
  const std::pair<const char*, const char*> cases[] = {
      {"TAPEBACKUP\\X", "TAPEBACK/X"},
      {"D:\\TAPEBACKUP\\CATALOGS.DATA\\Volume1.list", "TAPEBACK/CATALOGS.DAT/VOLUME1.LIS"},
      {"tapebackupXYZ\\catalogs.dat.\\x", "TAPEBACK/CATALOGS.DAT/X"},
      {"TAPEBACK.\\X", "TAPEBACK/X"},
  };
  for (const auto& [dos, host] : cases) EXPECT_EQ(HostPath(dos).value, Host(host)) << dos;
  EXPECT_EQ(AbsolutePath("TapeBackup\\catalogs.data").value, "D:\\TAPEBACK\\CATALOGS.DAT");
  ASSERT_EQ(ChangeDirectory("TAPEBACKUP\\CATALOGS.DATA"), Error::None);
  EXPECT_EQ(CurrentDirectory().value, "TAPEBACK\\CATALOGS.DAT");
}

// COPY refuses a file onto itself however the two names are spelled.
TEST_F(PathResolution, SameEntryComparesWhereNamesLead) {
  MakeFile("Data/MyFile.dta");
  MakeFile("Data/other.dta");
  MakeFile("Long Directory Name/x");
  struct SameCase {
    const char* a;
    const char* b;
    bool same;
  };
  const SameCase cases[] = {
      {"data\\myfile.dta", "D:\\DATA\\MYFILE.DTA", true},
      {"data\\myfile.dta", "DATA\\.\\MYFILE.DTA", true},
      {"data\\myfile.dta", "data\\other.dta", false},
      {"\\LON~67D6\\X", "lon~67d6\\x", true},
      {"data\\new.txt", "D:\\Data\\NEW.TXT", true},  // not there yet
      {"NUL", "data\\nul", true},
      {"NUL", "data\\myfile.dta", false},
  };
  for (const SameCase& c : cases) {
    const std::optional<bool> same = SameEntry(c.a, c.b);
    ASSERT_TRUE(same.has_value()) << c.a << " / " << c.b;
    EXPECT_EQ(*same, c.same) << c.a << " / " << c.b;
  }
  EXPECT_FALSE(SameEntry("NOSUCH\\A.TXT", "A.TXT").has_value());
}

// Links are the host's: DOS shows two files, and writing one empties the other.
TEST_F(PathResolution, SameEntrySeesThroughHostLinks) {
  MakeFile("Data/MyFile.dta");
  std::filesystem::create_hard_link(Host("Data/MyFile.dta"), Host("HARD.DTA"));
  std::filesystem::create_symlink(Host("Data"), Host("VIA"));
  EXPECT_EQ(SameEntry("HARD.DTA", "DATA\\MYFILE.DTA"), std::optional<bool>(true));
  EXPECT_EQ(SameEntry("VIA\\MYFILE.DTA", "DATA\\MYFILE.DTA"), std::optional<bool>(true));
}

TEST_F(PathResolution, NewNamesAreTheUpperCaseEightPlusThreeForm) {
  MakeDirectories("Sub");
  EXPECT_EQ(HostPath("newlongname.text").value, Host("NEWLONGN.TEX"));
  EXPECT_EQ(HostPath("sub\\report.txt").value, Host("Sub/REPORT.TXT"));
  Outcome<Handle> created = Create("LongFileName.text");
  ASSERT_TRUE(created.ok());
  IgnoreError(Close(created.value));
  EXPECT_TRUE(HostExists("LONGFILE.TEX"));
  // The long name now stands for the entry it was cut to.
  EXPECT_EQ(HostPath("longfilename.textual").value, Host("LONGFILE.TEX"));
}

TEST_F(PathResolution, ReportsDosErrors) {
  MakeFile("FILE.TXT");
  MakeDirectories("SUB");
  MakeDirectories("bk ace/CMS");
  const std::pair<const char*, Error> cases[] = {
      {"Q:\\FILE.TXT", Error::InvalidDrive},
      {"NOSUCH\\FILE.TXT", Error::PathNotFound},
      {"FILE.TXT\\X", Error::PathNotFound},  // a file is no directory
      {"\\..\\FILE.TXT", Error::PathNotFound},
      {"SUB\\..\\..\\FILE.TXT", Error::PathNotFound},
      {"A+B.TXT", Error::PathNotFound},
      {"SUB\\A B", Error::PathNotFound},
      {"bk ace\\CMS", Error::PathNotFound},  // never the host directory with the blank
      {"BK ACE\\CMS\\X", Error::PathNotFound},
      {"SU?\\X", Error::PathNotFound},
      {"*\\FILE.TXT", Error::PathNotFound},
      {"SUB\\A.B.C", Error::PathNotFound},
      {"SUB\\.PROFILE", Error::PathNotFound},
      {"...\\FILE.TXT", Error::PathNotFound},
  };
  for (const auto& [dos, error] : cases) EXPECT_EQ(HostPath(dos).error, error) << dos;
  EXPECT_EQ(Open("NOSUCH.TXT", OpenMode(kRead, kDenyNone)).error, Error::FileNotFound);
  EXPECT_EQ(Open("NOSUCH\\X.TXT", OpenMode(kRead, kDenyNone)).error, Error::PathNotFound);
  EXPECT_EQ(Create("WHAT?.TXT").error, Error::PathNotFound);
  EXPECT_EQ(Create("A;B").error, Error::PathNotFound);
}

TEST_F(PathResolution, HostNamesOutsideTheDosSetAreReachedByTheirAliases) {
  MakeFile("a b+c.txt", "x");
  EXPECT_EQ(Open("A B+C.TXT", OpenMode(kRead, kDenyNone)).error, Error::PathNotFound);
  Outcome<Handle> handle = Open("AB_~B4C1.TXT", OpenMode(kRead, kDenyNone));
  ASSERT_TRUE(handle.ok());
  uint8_t byte = 0;
  EXPECT_EQ(Read(handle.value, {&byte, 1}).value, 1u);
  EXPECT_EQ(byte, 'x');
  IgnoreError(Close(handle.value));
}

TEST_F(PathResolution, RootRelativePathsStartAtTheDriveRoot) {
  MakeDirectories("SUB/DEEPER");
  MakeFile("TOP.TXT");
  ASSERT_EQ(ChangeDirectory("SUB\\DEEPER"), Error::None);
  EXPECT_EQ(HostPath("\\TOP.TXT").value, Host("TOP.TXT"));
  EXPECT_EQ(HostPath("/TOP.TXT").value, Host("TOP.TXT"));
  EXPECT_EQ(HostPath("..\\..\\TOP.TXT").value, Host("TOP.TXT"));
  EXPECT_EQ(HostPath("X").value, Host("SUB/DEEPER/X"));
  EXPECT_EQ(AbsolutePath("..\\new.txt").value, "D:\\SUB\\NEW.TXT");
  EXPECT_EQ(AbsolutePath("\\").value, "D:\\");
}

TEST_F(PathResolution, HostRootIsDriveCWithoutSettings) {
  MakeFile("Sub/x");
  // D: is the deeper match for the directory, but C: still reaches it by host path.
  EXPECT_EQ(HostPath("C:" + Host("Sub/X")).value, Host("Sub/x"));
  EXPECT_EQ(DosPathOf(Host("Sub/x")).value, "D:\\SUB\\X");
  setenv("DOS_DRIVE_C", "", 1);
  ResetDrives();
  EXPECT_FALSE(DriveExists('C'));
  EXPECT_EQ(DosPathOf("/usr").error, Error::PathNotFound);
}

TEST_F(PathResolution, StartsInTheDeepestDriveHoldingTheWorkingDirectory) {
  MakeDirectories("Sub/Deeper");
  std::filesystem::current_path(Host("Sub/Deeper"));
  ResetDrives();
  EXPECT_EQ(CurrentDrive(), 'D');
  EXPECT_EQ(CurrentDirectory().value, "SUB\\DEEPER");
  EXPECT_EQ(CurrentDirectory('C').value, "");
  EXPECT_EQ(AbsolutePath("file").value, "D:\\SUB\\DEEPER\\FILE");
}

TEST_F(PathResolution, TheNullDeviceIsInEveryDirectory) {
  MakeDirectories("SUB");
  EXPECT_EQ(HostPath("SUB\\NUL").value, "/dev/null");
  EXPECT_EQ(HostPath("nul.txt").value, "/dev/null");
  Outcome<Handle> handle = Open("SUB\\NUL", OpenMode(kReadWrite, kDenyNone));
  ASSERT_TRUE(handle.ok());
  const uint8_t data[] = {1, 2, 3};
  EXPECT_EQ(Write(handle.value, data).value, 3u);
  uint8_t buffer[8];
  EXPECT_EQ(Read(handle.value, buffer).value, 0u);
  EXPECT_EQ(Close(handle.value), Error::None);
  EXPECT_FALSE(HostExists("SUB/NUL"));
}

}  // namespace
}  // namespace machine::dos
