// Host directories with long names and blanks, reached as DOS reaches long-named
// entries of a VFAT disk: under their aliases.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "machine/dos/files.h"
#include "machine/dos/names.h"
#include "temp_drive.h"

namespace machine::dos {
namespace {

using Names = std::vector<std::string>;

class LongNames : public testing::TempDriveTest {
 protected:
  void SetUp() override {
    TempDriveTest::SetUp();
    MakeFile("My Documents/Quarterly Report.txt", "q");
    MakeDirectories("bk ace/CMS/DATA");
  }

  static Names Found(std::string_view pattern, uint8_t mask = 0) {
    Names names;
    FindData data;
    for (Error e = FindFirst(pattern, mask, data); e == Error::None; e = FindNext(data)) {
      names.push_back(data.name);
    }
    return names;
  }

  // The drive root's DOS path on C:, as "C:\TMP\VD1A2B3C".
  std::string OnDriveC() const {
    std::string path = "C:";
    for (char c : root_.string()) path += c == '/' ? '\\' : UpperAscii(c);
    return path;
  }

  void WriteThrough(std::string_view dos_path, std::string_view text) {
    Outcome<Handle> handle = Create(dos_path);
    ASSERT_TRUE(handle.ok()) << dos_path;
    EXPECT_EQ(Write(handle.value, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}).value,
              text.size());
    EXPECT_EQ(Close(handle.value), Error::None);
  }
};

TEST_F(LongNames, PathsSearchesAndCreationReachTheAliasedEntries) {
  const std::string report = Host("My Documents/Quarterly Report.txt");
  for (const std::string& dos : {std::string("\\MYDOCU~1\\QUARTE~1.TXT"), std::string("mydocu~1/quarte~1.txt"),
                                 OnDriveC() + "\\MYDOCU~1\\QUARTE~1.TXT"}) {
    EXPECT_EQ(HostPath(dos).value, report) << dos;
  }
  EXPECT_EQ(Found("MYDOCU~1\\*.*"), Names{"QUARTE~1.TXT"});
  EXPECT_EQ(Found("*.*", attr::kDirectory), (Names{"BKACE~1", "MYDOCU~1"}));
  EXPECT_EQ(DosPathOf(Host("bk ace/CMS/DATA")).value, "D:\\BKACE~1\\CMS\\DATA");
  EXPECT_EQ(AbsolutePath("bkace~1\\cms\\new.txt").value, "D:\\BKACE~1\\CMS\\NEW.TXT");

  // A name that DOS would create as the alias reaches the entry behind it.
  WriteThrough("MYDOCU~1\\QUARTE~1.TXT", "new");
  EXPECT_EQ(HostContents("My Documents/Quarterly Report.txt"), "new");
  EXPECT_FALSE(HostExists("My Documents/QUARTE~1.TXT"));
  EXPECT_EQ(Create("MYDOCU~1").error, Error::AccessDenied);
  EXPECT_EQ(MakeDirectory("BKACE~1"), Error::AccessDenied);
}

TEST_F(LongNames, TheCurrentDirectoryAtStartIsShownByItsAlias) {
  std::filesystem::current_path(Host("bk ace/CMS"));
  ResetDrives();
  EXPECT_EQ(CurrentDrive(), 'D');
  EXPECT_EQ(CurrentDirectory().value, "BKACE~1\\CMS");
  EXPECT_EQ(AbsolutePath("DATA").value, "D:\\BKACE~1\\CMS\\DATA");
  EXPECT_EQ(HostPath("DATA\\X.DTA").value, Host("bk ace/CMS/DATA/X.DTA"));

  unsetenv("DOS_DRIVE_D");
  ResetDrives();
  EXPECT_EQ(CurrentDrive(), 'C');
  EXPECT_EQ("C:\\" + CurrentDirectory().value, OnDriveC() + "\\BKACE~1\\CMS");
}

TEST_F(LongNames, AMappedDriveReachesALongNamedDirectory) {
  setenv("DOS_DRIVE_E", Host("My Documents").c_str(), 1);
  ResetDrives();
  EXPECT_EQ(HostPath("E:\\QUARTE~1.TXT").value, Host("My Documents/Quarterly Report.txt"));
  EXPECT_EQ(Found("E:\\*.*"), Names{"QUARTE~1.TXT"});
  EXPECT_EQ(DosPathOf(Host("My Documents/Quarterly Report.txt")).value, "E:\\QUARTE~1.TXT");
  WriteThrough("E:\\LongerName.text", "x");
  EXPECT_TRUE(HostExists("My Documents/LONGERNA.TEX"));
}

TEST_F(LongNames, AliasesFollowHostNameOrderNotCreationOrder) {
  MakeFile("Annual report 2024.txt", "2024");
  MakeFile("Annual report 2023.txt", "2023");
  EXPECT_EQ(HostPath("ANNUAL~1.TXT").value, Host("Annual report 2023.txt"));
  EXPECT_EQ(HostPath("ANNUAL~2.TXT").value, Host("Annual report 2024.txt"));
  ASSERT_EQ(Delete("ANNUAL~1.TXT"), Error::None);
  EXPECT_EQ(HostPath("ANNUAL~1.TXT").value, Host("Annual report 2024.txt"));
}

// A directory quiet for an hour is listed once and kept; each change made here must
// be seen even if the directory's time were the same as before.
TEST_F(LongNames, ChangesMadeHereAreSeenAtOnceInAKeptListing) {
  struct Case {
    const char* what;
    std::function<Error()> change;
    Names expected;
  };
  const Case cases[] = {
      {"create", [] { return Create("NEW.TXT").error; }, {"ANNUAL~1.TXT", "ANNUAL~2.TXT", "EMPTY", "NEW.TXT"}},
      {"delete", [] { return Delete("ANNUAL~1.TXT"); }, {"ANNUAL~1.TXT", "EMPTY"}},
      {"rename", [] { return Rename("ANNUAL~1.TXT", "OLD.TXT"); }, {"ANNUAL~1.TXT", "EMPTY", "OLD.TXT"}},
      {"replace", [] { return ReplaceFile("ANNUAL~2.TXT", "ANNUAL~1.TXT"); }, {"ANNUAL~1.TXT", "EMPTY"}},
      {"make a directory", [] { return MakeDirectory("NEWDIR"); },
       {"ANNUAL~1.TXT", "ANNUAL~2.TXT", "EMPTY", "NEWDIR"}},
      {"remove a directory", [] { return RemoveDirectory("EMPTY"); }, {"ANNUAL~1.TXT", "ANNUAL~2.TXT"}},
  };
  for (const Case& c : cases) {
    const std::string directory = std::string("Kept ") + c.what;
    MakeFile(directory + "/Annual report 2023.txt", "2023");
    MakeFile(directory + "/Annual report 2024.txt", "2024");
    MakeDirectories(directory + "/EMPTY");
    const auto quiet = std::filesystem::last_write_time(Host(directory)) - std::chrono::hours(1);
    std::filesystem::last_write_time(Host(directory), quiet);
    std::filesystem::current_path(Host(directory));
    ResetDrives();
    ASSERT_EQ(Found("*", attr::kDirectory).size(), 3u) << c.what;  // ".", "..", EMPTY
    ASSERT_EQ(c.change(), Error::None) << c.what;
    std::filesystem::last_write_time(Host(directory), quiet);
    Names found = Found("*.*", attr::kDirectory);
    found.erase(found.begin(), found.begin() + 2);  // "." and ".."
    EXPECT_EQ(found, c.expected) << c.what;
  }
}

TEST_F(LongNames, ChangesMadeElsewhereAreSeenInAKeptListing) {
  MakeFile("Kept/Annual report 2024.txt", "2024");
  std::filesystem::last_write_time(Host("Kept"), std::filesystem::last_write_time(Host("Kept")) -
                                                     std::chrono::hours(1));
  EXPECT_EQ(HostPath("KEPT\\ANNUAL~1.TXT").value, Host("Kept/Annual report 2024.txt"));
  MakeFile("Kept/Annual report 2023.txt", "2023");  // as another program would
  EXPECT_EQ(HostPath("KEPT\\ANNUAL~1.TXT").value, Host("Kept/Annual report 2023.txt"));
  EXPECT_EQ(Found("KEPT\\*.*"), (Names{"ANNUAL~1.TXT", "ANNUAL~2.TXT"}));
}

}  // namespace
}  // namespace machine::dos
