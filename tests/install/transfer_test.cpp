// The entry steps: split files, self-extracting archives and execute entries.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>

#include "install/driver.h"
#include "install/config_values.h"
#include "install/transfer.h"
#include "install_fixture.h"
#include "machine/dos/files.h"
#include "tests/support/tmux_session.h"  // ShellQuote

namespace install {
namespace {

namespace key = machine::key;
namespace headless = machine::headless;
namespace fs = std::filesystem;

constexpr machine::KeyWord kBeepKey = key::kSpace;  // flushed after a beep
constexpr uint32_t kStamp = (uint32_t{(1994 - 1980) << 9 | 3 << 5 | 15} << 16) | (10 << 11 | 30 << 5);

class TransferTest : public install::testing::InstallRun {
 protected:
  // Runs the list alone, into C:\TAPE, from drive A:.
  void RunList(std::initializer_list<machine::KeyWord> keys) {
    target_->MakeDirectory("TAPE");
    StartRun();
    install::Run().source_drive = 'A';
    install::Run().target_path = "C:\\TAPE";
    install::Run().file_count = ListCount(kFileTable);
    headless::QueueKeys(keys);
    list_ok_ = InstallFileList();
  }
  static std::string PartList(std::string_view signature, std::initializer_list<std::string_view> parts) {
    std::string text = std::string(signature) + "\r\nJOINED.DAT\r\n" + std::to_string(kStamp) + "\r\n2\r\n";
    for (std::string_view part : parts) text += std::string(part) + "\r\n";
    return text;
  }
  void MakeExecutable(const std::string& name, const std::string& script) const {
    diskette_->MakeFile(name, script);
    chmod(diskette_->Host(name).c_str(), 0755);
  }
  bool list_ok_ = false;
};

TEST_F(TransferTest, PartsAreGatheredJoinedStampedAndRemoved) {
  const std::string first(200 * 1024, 'a');
  diskette_->MakeFile("BIG.SI", PartList(kPartListSignature, {"BIG.1", "BIG.2"}));
  diskette_->MakeFile("BIG.1", first);
  diskette_->MakeFile("BIG.2", "tail");
  SetEntries({{"BIG.SI"}});
  RunList({key::kEnter});  // the success window's key
  EXPECT_TRUE(list_ok_);
  EXPECT_EQ(Contents(target_->Host("TAPE/JOINED.DAT")), first + "tail");
  for (const char* gone : {"TAPE/BIG.SI", "TAPE/BIG.1", "TAPE/BIG.2"}) EXPECT_FALSE(Installed(gone)) << gone;
  const auto handle = machine::dos::Open("C:\\TAPE\\JOINED.DAT", 0);
  ASSERT_TRUE(handle.ok());
  EXPECT_EQ(machine::dos::FileDateTime(handle.value).value, kStamp);
  machine::dos::IgnoreError(machine::dos::Close(handle.value));
  EXPECT_EQ(RemoveSpaces(FieldText(FileNameOf(1))), "JOINED.DAT");
  EXPECT_EQ(install::Run().disk_number, 3);  // each fetched part counts a diskette
}

TEST_F(TransferTest, APartAlreadyInTheTargetIsNotFetchedAgain) {
  diskette_->MakeFile("BIG.SI", PartList(kPartListSignature, {"BIG.1", "BIG.2"}));
  diskette_->MakeFile("BIG.1", "from the diskette ");
  diskette_->MakeFile("BIG.2", "end");
  target_->MakeFile("TAPE/BIG.1", "already here ");
  SetEntries({{"BIG.SI"}});
  RunList({key::kEnter});
  EXPECT_EQ(Contents(target_->Host("TAPE/JOINED.DAT")), "already here end");
  EXPECT_EQ(install::Run().disk_number, 2);
}

// One dot on row 12 from column 15 for every 64 KB begun. A read-only part cannot be
// deleted after it is appended, which stops the run with its dots still on view.
TEST_F(TransferTest, EachSixtyFourKilobytesOfAPartShowOneDot) {
  const struct {
    std::size_t size;
    int dots;
  } cases[] = {{0, 1}, {4096, 1}, {64 * 1024, 1}, {64 * 1024 + 1, 2}, {200 * 1024, 4}};
  for (const auto& c : cases) {
    fs::remove_all(target_->Host("TAPE"));
    target_->MakeDirectory("TAPE");
    diskette_->MakeFile("BIG.SI", PartList(kPartListSignature, {"BIG.1"}));
    target_->MakeFile("TAPE/BIG.1", std::string(c.size, 'a'));
    chmod(target_->Host("TAPE/BIG.1").c_str(), 0444);
    SetEntries({{"BIG.SI"}});
    EXPECT_THROW(RunList({}), machine::ProgramEnded) << c.size;
    EXPECT_EQ(Text(3, 12, 5), "BIG.1") << c.size;
    EXPECT_EQ(Text(15, 12, 6), PadRight(std::string(static_cast<std::size_t>(c.dots), '.'), 6)) << c.size;
    chmod(target_->Host("TAPE/BIG.1").c_str(), 0644);
  }
}

// A list whose parts cannot all be joined (a part named twice, or named as the list
// or the joined file) is refused before anything is fetched, as a wrong signature is.
TEST_F(TransferTest, ABadPartListOrAMissingPartStopsTheList) {
  constexpr const char* kInvalid = "Invalid file format for \"split\" file";
  const struct {
    std::string list;
    std::initializer_list<machine::KeyWord> keys;  // up to the box that waits
    const char* shown;
    int row;
  } cases[] = {
      {PartList("Orvanne Software PARTSPAN utility V1.00", {"P.1"}), {}, kInvalid, 20},
      {PartList(kPartListSignature, {"P.1", "P.1"}), {}, kInvalid, 20},
      {PartList(kPartListSignature, {"P.1", "P.2", "p.1"}), {}, kInvalid, 20},
      {PartList(kPartListSignature, {"P.1", "JOINED.DAT"}), {}, kInvalid, 20},
      {PartList(kPartListSignature, {"P.SI", "P.1"}), {}, kInvalid, 20},
      {PartList(kPartListSignature, {"P.1", "P.2"}), {}, "Insert disk containing A:\\P.2  (Disk:2)", 17},
  };
  for (const auto& c : cases) {
    diskette_->MakeFile("P.SI", c.list);
    diskette_->MakeFile("P.1", "one");
    diskette_->MakeFile("AFTER.TXT");
    fs::remove_all(target_->Host("TAPE"));
    SetEntries({{"P.SI"}, {"AFTER.TXT"}});
    EXPECT_THROW(RunList(c.keys), headless::KeysExhausted) << c.list;
    EXPECT_NE(headless::RowText(c.row).find(c.shown), std::string::npos) << c.list << headless::RowText(c.row);
    // The error box or Esc at the diskette box, then the key after the failed list.
    RunList({key::kEscape, kBeepKey, key::kEnter});
    EXPECT_FALSE(list_ok_);
    EXPECT_FALSE(Installed("TAPE/AFTER.TXT"));
    EXPECT_FALSE(Installed("TAPE/JOINED.DAT"));
    EXPECT_TRUE(Installed("TAPE/P.SI"));  // kept when gathering failed
  }
}

// Esc at the swap for the part list still runs the copy and the join after it: the
// join's box tells that the part list is missing, and the list stops.
TEST_F(TransferTest, EscAtTheSwapForAPartListShowsTheJoinsBox) {
  diskette_->MakeFile("ONE.TXT");
  SetEntries({{"ONE.TXT"}, {"P.SI"}, {"TWO.TXT"}});
  diskette_->MakeFile("TWO.TXT");
  // The swap's beep, Esc at "Remove Disk 1"; the error box waits.
  EXPECT_THROW(RunList({kBeepKey, key::kEscape}), headless::KeysExhausted);
  EXPECT_NE(headless::RowText(20).find("File not found : P.SI"), std::string::npos) << Screen();
  // The box's key, the beep after the list, its key.
  RunList({kBeepKey, key::kEscape, key::kEnter, kBeepKey, key::kEnter});
  EXPECT_FALSE(list_ok_);
  EXPECT_TRUE(install::Run().step_failed);
  EXPECT_EQ(headless::PendingKeys(), 0u);
  EXPECT_FALSE(Installed("TAPE/TWO.TXT"));
}

TEST_F(TransferTest, ASelfExtractingArchiveIsRunAndErased) {
  const fs::path work = target_->Host("work");
  fs::create_directories(work);
  std::ofstream(work / "INSIDE.TXT") << "unpacked";
  const std::string archive = test_support::ShellQuote(diskette_->Host("ARCHIVE.EXE").string());
  const std::string make = "cd " + test_support::ShellQuote(work.string()) +
                           " && zip -q x.zip INSIDE.TXT && cat /usr/bin/unzipsfx x.zip > " + archive + " && zip -qA " +
                           archive;
  ASSERT_EQ(std::system(make.c_str()), 0);
  chmod(diskette_->Host("ARCHIVE.EXE").c_str(), 0755);
  SetEntries({{"ARCHIVE.EXE", "", "", 'S'}});
  RunList({key::kEnter});
  EXPECT_TRUE(list_ok_) << Screen();
  EXPECT_EQ(Contents(target_->Host("TAPE/INSIDE.TXT")), "unpacked");
  EXPECT_FALSE(Installed("TAPE/ARCHIVE.EXE"));
}

TEST_F(TransferTest, AFailingArchiveShowsTheFatalMessageAndIsStillErased) {
  MakeExecutable("BAD.EXE", "#!/bin/sh\necho unpacking\nexit 3\n");
  diskette_->MakeFile("AFTER.TXT");
  SetEntries({{"BAD.EXE", "", "", 'S'}, {"AFTER.TXT"}});
  EXPECT_THROW(RunList({}), headless::KeysExhausted);
  EXPECT_EQ(MessageLine(), "Fatal Error During Decompression. CONSULT YOUR SUPPLIER !!.");
  EXPECT_EQ(install::Run().extract_result, 3);
  EXPECT_FALSE(Installed("TAPE/BAD.EXE"));
  EXPECT_FALSE(Installed("TAPE/AFTER.TXT"));
}

TEST_F(TransferTest, ExecuteEntriesRunProgramsAndBatchFiles) {
  // A program from the diskette, started directly with its arguments.
  MakeExecutable("SETUP.EXE", "#!/bin/sh\necho \"$@\" > PROGRAM.RAN\n");
  // A batch file through the command interpreter: from the diskette, then the copy
  // that the entry before put into the directory.
  diskette_->MakeFile("LOG.BAT", "@echo %0 %1 > FIRST.RAN\r\n");
  diskette_->MakeFile("SECOND.BAT", "@echo %0 %1 > SECOND.RAN\r\n");
  SetEntries({{"SETUP.EXE", "", "one \xA8P00", 'E'},
              {"LOG.BAT", "SUB", "first", 'E'},
              {"SECOND.BAT"},
              {"SECOND.BAT", "", "second", 'E'}});
  target_->MakeDirectory("TAPE/SUB");
  RunList({key::kEnter});
  EXPECT_TRUE(list_ok_);
  EXPECT_EQ(Contents(target_->Host("TAPE/PROGRAM.RAN")), "one C:\\TAPE\n");
  EXPECT_EQ(Contents(target_->Host("TAPE/SUB/FIRST.RAN")), "A:\\LOG.BAT first \r\n");
  EXPECT_EQ(Contents(target_->Host("TAPE/SECOND.RAN")), "SECOND.BAT second \r\n");
  EXPECT_FALSE(Installed("TAPE/SETUP.EXE"));  // nothing is copied for an execute entry
  // The main screen is painted again after each run.
  EXPECT_EQ(Text(2, 3, 34), "Installing Vaultix 2.1 from A: to ");
}

}  // namespace
}  // namespace install
