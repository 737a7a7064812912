// A catalog is NAME.DTA and NAME.IND: the two DOS names must lead to two host files
// of one host stem, whatever else the directory holds or comes to hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/dos/files.h"
#include "temp_drive.h"

namespace machine::dos {
namespace {

class CatalogPairs : public testing::TempDriveTest {
 protected:
  // The host names a DOS catalog name's two files lead to, relative to the drive,
  // "" for a file not there.
  std::vector<std::string> PairOf(const std::string& data_name) const {
    std::vector<std::string> pair;
    for (const char* extension : {".DTA", ".IND"}) {
      const Outcome<Handle> opened = Open(data_name + extension, OpenMode(kRead, kDenyNone));
      const std::string host = HostPath(data_name + extension).value;
      pair.push_back(opened.ok() ? host.substr(root_.string().size() + 1) : "");
      if (opened.ok()) IgnoreError(Close(opened.value));
    }
    return pair;
  }

  static void CreateEmpty(const std::string& dos_path) {
    const Outcome<Handle> created = Create(dos_path);
    ASSERT_TRUE(created.ok()) << dos_path;
    IgnoreError(Close(created.value));
  }
};

// A lone data file never meets another catalog's index; its own index is made with
// its stem.
TEST_F(CatalogPairs, ALoneDataFileGetsAnIndexOfItsOwnStem) {
  MakeFile("DATA/Backup 2019.DTA", "2019 records");
  MakeFile("DATA/Backup 2019.IND", "2019 titles");
  MakeFile("DATA/Backup 2018.DTA", "2018 records");
  const std::string y2018 = "DATA\\" + DosPathOf(Host("DATA/Backup 2018.DTA")).value.substr(8, 8);
  const std::string y2019 = "DATA\\" + DosPathOf(Host("DATA/Backup 2019.DTA")).value.substr(8, 8);
  EXPECT_EQ(y2018, "DATA\\BAC~2AA6");
  EXPECT_EQ(y2019, "DATA\\BAC~ED27");
  EXPECT_EQ(PairOf(y2019), (std::vector<std::string>{"DATA/Backup 2019.DTA", "DATA/Backup 2019.IND"}));
  EXPECT_EQ(PairOf(y2018), (std::vector<std::string>{"DATA/Backup 2018.DTA", ""}));
  CreateEmpty(y2018 + ".IND");
  EXPECT_EQ(PairOf(y2018), (std::vector<std::string>{"DATA/Backup 2018.DTA", "DATA/Backup 2018.IND"}));
  EXPECT_EQ(HostContents("DATA/Backup 2019.IND"), "2019 titles");
}

// "abc.dta" and "abc.ind" made by hand; the work file and a missing partner come
// with the same stem, and another spelling arriving later takes the whole stem, so
// the first pair is seen together under an alias and never split.
TEST_F(CatalogPairs, SpellingsOfAStemStayWholePairs) {
  MakeFile("DATA/abc.dta", "old records");
  CreateEmpty("DATA\\ABC.IND");
  CreateEmpty("DATA\\ABC.$$$");
  EXPECT_TRUE(HostExists("DATA/abc.IND"));
  EXPECT_TRUE(HostExists("DATA/abc.$$$"));
  EXPECT_EQ(PairOf("DATA\\ABC"), (std::vector<std::string>{"DATA/abc.dta", "DATA/abc.IND"}));

  MakeFile("DATA/ABC.DTA", "another program's");
  EXPECT_EQ(PairOf("DATA\\ABC"), (std::vector<std::string>{"DATA/ABC.DTA", ""}));
  const std::string old_pair = "DATA\\" + DosPathOf(Host("DATA/abc.dta")).value.substr(8, 8);
  EXPECT_EQ(PairOf(old_pair), (std::vector<std::string>{"DATA/abc.dta", "DATA/abc.IND"}));
}

// A new name under an alias's stem that its partner's stem cannot carry (the alias
// came from a long extension) is refused: made as it stands, it would take the stem.
TEST_F(CatalogPairs, ANameThatWouldTakeAnAliasStemIsRefused) {
  MakeFile("report.html", "page");
  ASSERT_EQ(DosPathOf(Host("report.html")).value, "D:\\REP~11DE.HTM");
  EXPECT_EQ(Create("REP~11DE.IND").error, Error::AccessDenied);
  EXPECT_EQ(MakeDirectory("REP~11DE"), Error::AccessDenied);
  EXPECT_EQ(HostPath("REP~11DE.HTM").value, Host("report.html"));
  CreateEmpty("REP~0000.IND");  // no entry has that stem
  EXPECT_TRUE(HostExists("REP~0000.IND"));
}

}  // namespace
}  // namespace machine::dos
