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


TEST_F(Find, ShowsEveryEntryUnderItsShortNameAdmittedByTheMask) {
  struct Case {
    const char* pattern;
    uint8_t mask;
    Names expected;
  };
  const Case cases[] = {
      {"*.*", 0, {"ARC~DBC7.GZ", "FILE1.TXT", "FILE2.TXT", "LON~3F97.TXT", "README"}},
      {"*.*", attr::kHidden, {"ARC~DBC7.GZ", "FILE1.TXT", "FILE2.TXT", "HID~B54C", "LON~3F97.TXT", "README"}},
      {"*.*", attr::kDirectory, {"ARC~DBC7.GZ", "FILE1.TXT", "FILE2.TXT", "LON~3F97.TXT", "README", "SUBDIR"}},
      {"*.*", attr::kAll,
       {"ARC~DBC7.GZ", "FILE1.TXT", "FILE2.TXT", "HID~B54C", "LON~3F97.TXT", "README", "SUBDIR"}},
      {"*", attr::kDirectory, {"README", "SUBDIR"}},
      {"*", attr::kAll, {"HID~B54C", "README", "SUBDIR"}},
      {"???~*.*", 0, {"ARC~DBC7.GZ", "LON~3F97.TXT"}},
      {"lon~3f97.txt", 0, {"LON~3F97.TXT"}},
      {"FILE?.TXT", 0, {"FILE1.TXT", "FILE2.TXT"}},
      {"file1.txt", 0, {"FILE1.TXT"}},
      {"FILE1.TXTX", 0, {"FILE1.TXT"}},  // cut to 8.3 like any name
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
  MakeDirectories("Long Dir/DEEPER");
  const std::pair<const char*, Error> cases[] = {
      {"*.XYZ", Error::NoMoreFiles},
      {"SUBDIR", Error::NoMoreFiles},  // a directory needs its bit
      {"NOSUCH\\*.*", Error::PathNotFound},
      {"FILE1.TXT\\*.*", Error::PathNotFound},
      {"Q:\\*.*", Error::InvalidDrive},
      {"Long File Name.txt", Error::PathNotFound},  // a blank is no file-name character
      {"Long Dir\\*.*", Error::PathNotFound},
      {"SUB*\\*.*", Error::PathNotFound},          // wildcards only in the last name
      {"SUBDI?\\*.*", Error::PathNotFound},
      {"*.*.*", Error::PathNotFound},
      {"A+*.*", Error::PathNotFound},
  };
  FindData data;
  for (const auto& [pattern, error] : cases) EXPECT_EQ(FindFirst(pattern, 0, data), error) << pattern;
  EXPECT_EQ(FindFirst("*.*", attr::kVolume, data), Error::NoMoreFiles);
  EXPECT_EQ(FindFirst("LON~BCAF\\*.*", attr::kDirectory, data), Error::None);
}

// "README" keeps its name; the other spellings get aliases of their own.
TEST_F(Find, EverySpellingOfANameIsShownUnderItsOwnName) {
  MakeFile("readme", "third");
  MakeFile("Readme", "second");
  struct Case {
    const char* name;
    uint32_t size;
  };
  const Case expected[] = {{"README", 0}, {"REA~7D45", 6}, {"REA~D74B", 5}};
  FindData data;
  Error e = FindFirst("REA*", 0, data);
  for (const Case& c : expected) {
    ASSERT_EQ(e, Error::None) << c.name;
    EXPECT_EQ(data.name, c.name);
    EXPECT_EQ(data.size, c.size) << c.name;
    e = FindNext(data);
  }
  EXPECT_EQ(e, Error::NoMoreFiles);
}

TEST_F(Find, SearchesTheCurrentDirectoryOfTheNamedDrive) {
  ASSERT_EQ(ChangeDirectory("SUBDIR"), Error::None);
  EXPECT_EQ(Found("D:*.*", 0), Names{"INNER.DTA"});
  EXPECT_EQ(Found("*.DTA", 0), Names{"INNER.DTA"});
  EXPECT_EQ(Found("..\\R*", 0), Names{"README"});
}

}  // namespace
}  // namespace machine::dos
