#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/dos/files.h"
#include "temp_drive.h"

namespace machine::dos {
namespace {

using Names = std::vector<std::string>;

class Find : public testing::TempDriveTest {
 protected:
  void SetUp() override {
    TempDriveTest::SetUp();
    MakeFile("FILE1.TXT", "12345");
    MakeFile("file2.txt");
    MakeFile("README");
    MakeFile("Long File Name.txt");
    MakeFile("archive.tar.gz");
    MakeFile(".hidden");
    MakeDirectories("SUBDIR");
    MakeFile("SUBDIR/INNER.DTA");
  }

  static std::vector<std::string> Found(std::string_view pattern, uint8_t mask) {
    std::vector<std::string> names;
    FindData data;
    for (Error e = FindFirst(pattern, mask, data); e == Error::None; e = FindNext(data)) {
      names.push_back(data.name);
    }
    return names;
  }
};



TEST_F(Find, ShowsOnlyValidShortNamesAdmittedByTheMask) {
  struct Case {
    const char* pattern;
    uint8_t mask;
    Names expected;
  };
  const Case cases[] = {
      {"*.*", 0, {"FILE1.TXT", "FILE2.TXT", "README"}},
      {"*.*", attr::kHidden, {"FILE1.TXT", "FILE2.TXT", "README"}},
      {"*.*", attr::kDirectory, {"FILE1.TXT", "FILE2.TXT", "README", "SUBDIR"}},
      {"*.*", attr::kAll, {"FILE1.TXT", "FILE2.TXT", "README", "SUBDIR"}},
      {"*", attr::kDirectory, {"README", "SUBDIR"}},
      {"FILE?.TXT", 0, {"FILE1.TXT", "FILE2.TXT"}},
      {"file1.txt", 0, {"FILE1.TXT"}},
      {"D:\\SUBDIR\\*.*", attr::kDirectory, {".", "..", "INNER.DTA"}},
      {"SUBDIR\\*.DTA", 0, {"INNER.DTA"}},
      {"\\subdir\\*.*", 0, {"INNER.DTA"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Found(c.pattern, c.mask), c.expected) << c.pattern << " mask " << int(c.mask);
  }
}

TEST_F(Find, ReportsSizeAttributesAndDate) {
  FindData data;
  ASSERT_EQ(FindFirst("FILE1.TXT", attr::kAll, data), Error::None);
  EXPECT_EQ(data.size, 5u);
  EXPECT_EQ(data.attributes, attr::kArchive);
  EXPECT_GE(data.date_time >> 16 >> 9, 44u);  // written this century
  ASSERT_EQ(FindFirst("SUBDIR", attr::kDirectory, data), Error::None);
  EXPECT_EQ(data.attributes, attr::kDirectory);
  EXPECT_EQ(FindNext(data), Error::NoMoreFiles);
}

TEST_F(Find, FailsWithTheDosErrors) {
  FindData data;
  EXPECT_EQ(FindFirst("*.XYZ", 0, data), Error::NoMoreFiles);
  EXPECT_EQ(FindFirst("*.*", attr::kVolume, data), Error::NoMoreFiles);
  EXPECT_EQ(FindFirst("SUBDIR", 0, data), Error::NoMoreFiles);  // a directory needs its bit
  EXPECT_EQ(FindFirst("NOSUCH\\*.*", 0, data), Error::PathNotFound);
  EXPECT_EQ(FindFirst("FILE1.TXT\\*.*", 0, data), Error::PathNotFound);
  EXPECT_EQ(FindFirst("Q:\\*.*", 0, data), Error::InvalidDrive);
}

TEST_F(Find, ShowsANameOnceWhateverItsSpellings) {
  MakeFile("Readme", "second");
  MakeFile("readme", "third");
  FindData data;
  ASSERT_EQ(FindFirst("READ*", 0, data), Error::None);
  EXPECT_EQ(data.name, "README");
  EXPECT_EQ(data.size, 0u);  // the entry a lookup of README finds
  EXPECT_EQ(FindNext(data), Error::NoMoreFiles);
}

TEST_F(Find, SearchesTheCurrentDirectoryOfTheNamedDrive) {
  ASSERT_EQ(ChangeDirectory("SUBDIR"), Error::None);
  EXPECT_EQ(Found("D:*.*", 0), Names{"INNER.DTA"});
  EXPECT_EQ(Found("*.DTA", 0), Names{"INNER.DTA"});
  EXPECT_EQ(Found("..\\R*", 0), Names{"README"});
}

}  // namespace
}  // namespace machine::dos
