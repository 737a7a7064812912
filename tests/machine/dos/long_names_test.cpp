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
  for (const std::string& dos : {std::string("\\MYD~8295\\QUA~FEA8.TXT"), std::string("myd~8295/qua~fea8.txt"),
                                 OnDriveC() + "\\MYD~8295\\QUA~FEA8.TXT"}) {
    EXPECT_EQ(HostPath(dos).value, report) << dos;
  }
  EXPECT_EQ(Found("MYD~8295\\*.*"), Names{"QUA~FEA8.TXT"});
  EXPECT_EQ(Found("*.*", attr::kDirectory), (Names{"BKA~A63C", "MYD~8295"}));
  EXPECT_EQ(DosPathOf(Host("bk ace/CMS/DATA")).value, "D:\\BKA~A63C\\CMS\\DATA");
  EXPECT_EQ(AbsolutePath("bka~a63c\\cms\\new.txt").value, "D:\\BKA~A63C\\CMS\\NEW.TXT");

  // A name that DOS would create as the alias reaches the entry behind it.
  WriteThrough("MYD~8295\\QUA~FEA8.TXT", "new");
  EXPECT_EQ(HostContents("My Documents/Quarterly Report.txt"), "new");
  EXPECT_FALSE(HostExists("My Documents/QUA~FEA8.TXT"));
  EXPECT_EQ(Create("MYD~8295").error, Error::AccessDenied);
  EXPECT_EQ(MakeDirectory("BKA~A63C"), Error::AccessDenied);
}

TEST_F(LongNames, TheCurrentDirectoryAtStartIsShownByItsAlias) {
  std::filesystem::current_path(Host("bk ace/CMS"));
  ResetDrives();
  EXPECT_EQ(CurrentDrive(), 'D');
  EXPECT_EQ(CurrentDirectory().value, "BKA~A63C\\CMS");
  EXPECT_EQ(AbsolutePath("DATA").value, "D:\\BKA~A63C\\CMS\\DATA");
  EXPECT_EQ(HostPath("DATA\\X.DTA").value, Host("bk ace/CMS/DATA/X.DTA"));

  unsetenv("DOS_DRIVE_D");
  ResetDrives();
  EXPECT_EQ(CurrentDrive(), 'C');
  EXPECT_EQ("C:\\" + CurrentDirectory().value, OnDriveC() + "\\BKA~A63C\\CMS");
}

TEST_F(LongNames, AMappedDriveReachesALongNamedDirectory) {
  setenv("DOS_DRIVE_E", Host("My Documents").c_str(), 1);
  ResetDrives();
  EXPECT_EQ(HostPath("E:\\QUA~FEA8.TXT").value, Host("My Documents/Quarterly Report.txt"));
  EXPECT_EQ(Found("E:\\*.*"), Names{"QUA~FEA8.TXT"});
  EXPECT_EQ(DosPathOf(Host("My Documents/Quarterly Report.txt")).value, "E:\\QUA~FEA8.TXT");
  WriteThrough("E:\\LongerName.text", "x");
  EXPECT_TRUE(HostExists("My Documents/LONGERNA.TEX"));
}

// An alias is made from its own name: what comes or goes beside it never moves it,
// so a saved path keeps its entry (a clean-up keeps to its own directory).
TEST_F(LongNames, AnAliasKeepsItsEntryWhateverComesOrGoesBesideIt) {
  MakeFile("Tape software B/DATA/OWN.TXT", "own");
  MakeFile("Annual report 2024.txt", "2024");
  const std::string directory = DosPathOf(Host("Tape software B")).value;
  const std::string report = DosPathOf(Host("Annual report 2024.txt")).value;
  EXPECT_EQ(directory, "D:\\TAP~C7B6");
  MakeFile("Tape software A/DATA/OTHER.TXT", "other");
  MakeFile("Tape software/DATA/OTHER.TXT", "other");
  MakeFile("Annual report 2023.txt", "2023");
  EXPECT_EQ(HostPath(directory + "\\DATA\\OWN.TXT").value, Host("Tape software B/DATA/OWN.TXT"));
  EXPECT_EQ(HostPath(report).value, Host("Annual report 2024.txt"));
  ASSERT_EQ(Delete(DosPathOf(Host("Annual report 2023.txt")).value), Error::None);
  EXPECT_EQ(HostPath(report).value, Host("Annual report 2024.txt"));
}

// "Tape software 4" and "Tape software 141" would have one alias: whichever shows
// under it depends on the other, so a saved path through either could come to name
// the other. Two spellings of a plain name are no contest: an upper-case one always
// shows under its name, another only while no upper-case one is there.
TEST_F(LongNames, APathThroughAContestedAliasIsToldApart) {
  MakeDirectories("Tape software 4/CMS");
  MakeDirectories("Tape software 141/CMS");
  MakeDirectories("Tape software B/CMS");
  MakeDirectories("tape/CMS");
  MakeDirectories("Tape/CMS");
  const std::pair<std::string, bool> cases[] = {
      {"\\TAP~C7B6\\CMS", false},
      {"\\TAP~8619\\CMS", true},
      {"\\TAP~861A", true},
      {"TAPE\\CMS", false},
      {"\\TAP~C7B6\\CMS\\..\\..\\TAP~861A", true},
  };
  for (const auto& [path, contested] : cases) {
    const Outcome<bool> told = NamesDirectoryThroughContestedName(path);
    ASSERT_TRUE(told.ok()) << path;
    EXPECT_EQ(told.value, contested) << path;
  }
  ASSERT_EQ(ChangeDirectory("\\TAP~861A"), Error::None);
  EXPECT_FALSE(NamesDirectoryThroughContestedName("CMS").value);  // only the names it gives count
  EXPECT_EQ(NamesDirectoryThroughContestedName("\\NOSUCH").error, Error::PathNotFound);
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
      {"create",
       [] {
         const Outcome<Handle> created = Create("NEW.TXT");
         return created.ok() ? Close(created.value) : created.error;
       },
       {"ANN~4DB6.TXT", "ANN~B130.TXT", "EMPTY", "NEW.TXT"}},
      {"delete", [] { return Delete("ANN~4DB6.TXT"); }, {"ANN~B130.TXT", "EMPTY"}},
      {"rename", [] { return Rename("ANN~4DB6.TXT", "OLD.TXT"); }, {"ANN~B130.TXT", "EMPTY", "OLD.TXT"}},
      {"replace", [] { return ReplaceFile("ANN~B130.TXT", "ANN~4DB6.TXT"); }, {"ANN~4DB6.TXT", "EMPTY"}},
      {"make a directory", [] { return MakeDirectory("NEWDIR"); },
       {"ANN~4DB6.TXT", "ANN~B130.TXT", "EMPTY", "NEWDIR"}},
      {"remove a directory", [] { return RemoveDirectory("EMPTY"); }, {"ANN~4DB6.TXT", "ANN~B130.TXT"}},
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
  EXPECT_EQ(HostPath("KEPT\\ANN~B130.TXT").value, Host("Kept/Annual report 2024.txt"));
  EXPECT_EQ(HostPath("KEPT\\ANN~4DB6.TXT").value, Host("Kept/ANN~4DB6.TXT"));
  MakeFile("Kept/Annual report 2023.txt", "2023");  // as another program would
  EXPECT_EQ(HostPath("KEPT\\ANN~4DB6.TXT").value, Host("Kept/Annual report 2023.txt"));
  EXPECT_EQ(Found("KEPT\\*.*"), (Names{"ANN~4DB6.TXT", "ANN~B130.TXT"}));
}

// A DOS name stands for the first of its spellings in byte order (the upper-case
// one when it is there); every other spelling shows under an alias.
TEST_F(LongNames, ANameStandsForTheFirstOfItsSpellings) {
  struct Case {
    std::string directory;
    std::vector<std::string> spellings;  // in the order they are made
    std::string owner;
  };
  const Case cases[] = {
      {"Upper", {"readme", "Readme", "README"}, "README"},
      {"Mixed", {"readme", "Readme"}, "Readme"},
      {"Lower", {"readme"}, "readme"},
  };
  for (const Case& c : cases) {
    for (const std::string& spelling : c.spellings) MakeFile(c.directory + "/" + spelling, spelling);
    EXPECT_EQ(HostPath(c.directory + "\\README").value, Host(c.directory + "/" + c.owner)) << c.directory;
    for (const std::string& spelling : c.spellings) {
      const Outcome<std::string> dos = DosPathOf(Host(c.directory + "/" + spelling));
      ASSERT_TRUE(dos.ok()) << c.directory << " " << spelling;
      EXPECT_EQ(dos.value.ends_with("\\README"), spelling == c.owner) << c.directory << " " << spelling;
    }
  }
}

// A listing taken while the directory's time may still be shared by the next change
// is not kept: a change in the same clock tick (its time put back, as a file system
// with coarse times would leave it) is seen.
TEST_F(LongNames, ChangesInTheSameTickAsAListingAreSeen) {
  using std::chrono::milliseconds;
  using std::chrono::seconds;
  const auto now = std::filesystem::file_time_type::clock::now();
  struct Case {
    std::string directory;
    std::filesystem::file_time_type modified;
  };
  const Case cases[] = {
      {"FRESH", now + milliseconds(100)},  // just changed, by a clock a little ahead
      {"SECONDS", std::chrono::floor<seconds>(now) - seconds(1)},  // as a file system keeping seconds
  };
  for (const Case& c : cases) {
    MakeFile(c.directory + "/Annual report 2024.txt", "2024");
    std::filesystem::last_write_time(Host(c.directory), c.modified);
    const std::string alias = c.directory + "\\ANN~4DB6.TXT";
    EXPECT_EQ(HostPath(alias).value, Host(c.directory + "/ANN~4DB6.TXT")) << c.directory;  // none yet
    MakeFile(c.directory + "/Annual report 2023.txt", "2023");  // as another program would
    std::filesystem::last_write_time(Host(c.directory), c.modified);
    EXPECT_EQ(HostPath(alias).value, Host(c.directory + "/Annual report 2023.txt")) << c.directory;
  }
}

}  // namespace
}  // namespace machine::dos
