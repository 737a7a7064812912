// Whole runs headless: the product's list, entry questions, the free-space
// refusal, a failed copy and the closing questions.
#include <gtest/gtest.h>

#include <sys/mount.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "install/config_values.h"
#include "install/driver.h"
#include "install/keys.h"
#include "install_fixture.h"
#include "machine/dos/files.h"

namespace install {
namespace {

namespace key = machine::key;
namespace headless = machine::headless;
namespace fs = std::filesystem;

// A key pressed while the success window shows stops its wait and is flushed by the
// next question.
constexpr machine::KeyWord kSuccessWindowKey = key::kSpace;
// Likewise a key pressed during a beep that a flush follows.
constexpr machine::KeyWord kBeepKey = key::kSpace;

class FileListTest : public install::testing::InstallRun {
 protected:
  void MakeProductDiskette() const {
    for (const char* name : {"VAULTIX.EXE", "KELBOBL.COM", "KELBOUBL.COM", "USERDOC.TXT", "README.1ST",
                             "VAULTIX.CFG"})
      diskette_->MakeFile(name, std::string("contents of ") + name);
    diskette_->MakeFile("DATA", "place holder");
  }
};

// DATA goes beside the programs, whatever the target.
TEST_F(FileListTest, TheProductsSevenEntriesGoIntoTheTargetAndItsData) {
  const struct {
    std::string typed;  // empty: the offered C:\TAPE
    std::string directory;
  } cases[] = {{"", "TAPE"}, {"C:\\VLT", "VLT"}, {"C:\\APPS\\CAT", "APPS/CAT"}};
  MakeProductDiskette();
  for (const auto& c : cases) {
    fs::remove_all(target_->Host("TAPE"));
    if (!c.typed.empty()) headless::QueueKey(key::Function(5));
    for (char typed : c.typed) headless::QueueKey(Key(typed));
    // The path and "Change To Application Directory?"; the closing message waits.
    EXPECT_THROW(Install({key::kEnter, kSuccessWindowKey, key::kEnter}), headless::KeysExhausted) << c.directory;
    EXPECT_EQ(MessageLine(), "Installation Complete - Press any key to continue") << c.directory;
    for (const char* name : {"VAULTIX.EXE", "KELBOBL.COM", "KELBOUBL.COM", "USERDOC.TXT", "README.1ST",
                             "VAULTIX.CFG"})
      EXPECT_EQ(Contents(target_->Host(c.directory + "/" + name)), std::string("contents of ") + name)
          << c.directory << " " << name;
    EXPECT_EQ(Contents(target_->Host(c.directory + "/DATA/DATA")), "place holder") << c.directory;
    EXPECT_EQ(Installed("TAPE"), c.directory == "TAPE") << c.directory;
    EXPECT_EQ(machine::dos::CurrentDrive(), 'C');
    std::string dos_directory = c.directory;
    std::replace(dos_directory.begin(), dos_directory.end(), '/', '\\');
    EXPECT_EQ(machine::dos::CurrentDirectory('C').value, dos_directory);
    EXPECT_EQ(RemoveSpaces(FieldText(kDefaultTarget)), "C:\\" + dos_directory);
    LoadBuiltInConfig();
  }
  EXPECT_FALSE(fs::exists(target_->Host("CONFIG.SYS")));
  EXPECT_FALSE(fs::exists(target_->Host("AUTOEXEC.BAT")));
}

TEST_F(FileListTest, NoToTheApplicationDirectoryGoesBackToTheStart) {
  MakeProductDiskette();
  diskette_->MakeDirectory("SUB");
  ASSERT_EQ(machine::dos::ChangeDirectory("A:\\SUB"), machine::dos::Error::None);
  Install({key::kEnter, kSuccessWindowKey, Key('n'), key::kEnter});
  EXPECT_EQ(headless::PendingKeys(), 0u);
  EXPECT_EQ(machine::dos::CurrentDrive(), 'A');
  EXPECT_EQ(machine::dos::CurrentDirectory('A').value, "SUB");
}

TEST_F(FileListTest, AnEntryAnsweredNoIsSkippedWholeAndTheListGoesOn) {
  diskette_->MakeFile("FIRST.TXT");
  diskette_->MakeFile("EXTRAS.SI", "not even a part list");
  diskette_->MakeFile("LAST.TXT");
  SetEntries({{"FIRST.TXT"}, {"EXTRAS.SI", "", "Install the \xA8N02 extras?"}, {"LAST.TXT"}});
  headless::QueueKeys({key::kEnter});
  StartRun();
  install::Run().source_drive = 'A';
  ShowStartScreen();
  ASSERT_TRUE(AskTargetPath());
  ASSERT_TRUE(PrepareTarget());
  headless::QueueKeys({});
  EXPECT_THROW(InstallFileList(), headless::KeysExhausted);
  EXPECT_NE(headless::RowText(13).find("Install the EXTRAS.SI extras?"), std::string::npos)
      << headless::RowText(13);
  headless::QueueKeys({Key('n'), key::kEnter});
  // The question is asked again from the start of the list.
  install::Run().step_failed = false;
  EXPECT_TRUE(InstallFileList());
  EXPECT_TRUE(Installed("TAPE/FIRST.TXT"));
  EXPECT_FALSE(Installed("TAPE/EXTRAS.SI"));
  EXPECT_TRUE(Installed("TAPE/LAST.TXT"));
}

TEST_F(FileListTest, AFileMissingFromEveryDisketteStopsTheListAtEsc) {
  diskette_->MakeFile("ONE.TXT");
  diskette_->MakeFile("THREE.TXT");
  SetEntries({{"ONE.TXT"}, {"TWO.TXT"}, {"THREE.TXT"}});
  headless::QueueKeys({key::kEnter});
  StartRun();
  install::Run().source_drive = 'A';
  ShowStartScreen();
  ASSERT_TRUE(AskTargetPath());
  ASSERT_TRUE(PrepareTarget());
  headless::QueueKeys({});
  EXPECT_THROW(InstallFileList(), headless::KeysExhausted);
  EXPECT_EQ(Text(27, 17, 23), "Remove Disk 1 from Driv") << Screen();  // ONE.TXT is still in the drive
  diskette_.reset();
  diskette_ = std::make_unique<install::testing::TempDrive>('A');  // an empty diskette
  StartRun();
  install::Run().source_drive = 'A';
  install::Run().target_path = "C:\\TAPE";
  install::Run().file_count = 3;
  install::Run().disk_number = 1;
  headless::QueueKeys({kBeepKey, key::kEscape, kBeepKey, key::kEnter});
  EXPECT_FALSE(InstallFileList());
  EXPECT_TRUE(install::Run().step_failed);
  EXPECT_FALSE(Installed("TAPE/THREE.TXT"));
  EXPECT_EQ(headless::PendingKeys(), 0u);
}

TEST_F(FileListTest, ACopyThatLeavesNothingBehindIsAFailedStep) {
  diskette_->MakeFile("ONE.TXT");
  diskette_->MakeFile("TWO.TXT");
  SetEntries({{"ONE.TXT"}, {"TWO.TXT"}});
  target_->MakeDirectory("TAPE/ONE.TXT");  // the copy cannot create the file
  // The path, "...already exists. Continue?", the error box, the key after the
  // failed list; no more questions.
  Install({key::kEnter, key::kEnter, key::kEnter, kBeepKey, key::kEnter});
  EXPECT_TRUE(install::Run().step_failed);
  EXPECT_FALSE(Installed("TAPE/TWO.TXT"));
  EXPECT_EQ(MessageLine(), Trim(FieldText(kFooterLine)));
}

// The copy error stays inside the screen: a directory too long for it keeps its
// start and its end, whole names where they fit, "..." between.
TEST_F(FileListTest, TheCopyErrorOfALongDirectoryFitsTheScreen) {
  const struct {
    std::string target, sub_dir, name, message;
  } cases[] = {
      {"C:\\PROGRAMS\\CATALOGS\\TAPES\\WEEKLY\\BACKUP", "", "ONE.TXT",
       "Error - Cannot copy ONE.TXT to C:\\PROGRAMS\\CATALOGS\\TAPES\\WEEKLY\\BACKUP"},
      {"C:\\PROGRAMS\\CATALOGS\\TAPES\\WEEKLY\\BACKUP", "SECOND\\THIRD\\FOURTH\\FIFTH", "FILE.TXT",
       "Error - Cannot copy FILE.TXT to C:\\PROGRAMS\\CATALOGS\\...\\THIRD\\FOURTH\\FIFTH"},
      {"C:\\TAPE\\ABCDEFG.HIJ", "ABCDEFG.HIJ\\ABCDEFG.HIJ\\ABCDEFG.HIJ", "A.B",
       "Error - Cannot copy A.B to C:\\TAPE\\ABCDEFG.HIJ\\...\\ABCDEFG.HIJ\\ABCDEFG.HIJ"},
      {"C:\\ABCDEFG.HIJ\\ABCDEFG.HIJ\\ABCDEFG.HIJ", "LMNOPQR.STU\\LMNOPQR.STU\\LMNOPQR.STU", "LONGNAME.TXT",
       "Error - Cannot copy LONGNAME.TXT to C:\\ABCDEFG.HIJ\\...\\LMNOPQR.STU"},
  };
  for (const auto& c : cases) {
    SetFieldText(kDefaultTarget, PadRight(c.target, 40));
    SetEntries({{c.name, c.sub_dir}});
    diskette_->MakeFile(c.name);
    std::string blocked = c.target.substr(3) + (c.sub_dir.empty() ? "" : "\\" + c.sub_dir) + "\\" + c.name;
    std::replace(blocked.begin(), blocked.end(), '\\', '/');
    target_->MakeDirectory(blocked);  // the copy cannot create the file
    // The path, "...already exists. Continue?"; the error box waits.
    EXPECT_THROW(Install({key::kEnter, key::kEnter}), headless::KeysExhausted) << c.message;
    ASSERT_LE(c.message.size(), 76u);
    EXPECT_EQ(headless::RowText(20).find(c.message), (78 - c.message.size()) / 2) << Screen();
    fs::remove_all(target_->Host(c.target.substr(3, c.target.find('\\', 3) - 3)));
    fs::remove(diskette_->Host(c.name));
  }
}

// A 2 MB disk mounted over the target drive's directory for one test.
class SmallDisk {
 public:
  explicit SmallDisk(fs::path where) : where_(std::move(where)) {
    if (mount("tmpfs", where_.c_str(), "tmpfs", 0, "size=2m") == 0) {
      mounted_ = true;
    } else {
      why_not_ = std::strerror(errno);
    }
    machine::dos::ResetDrives();
  }
  ~SmallDisk() {
    if (!mounted_) return;
    fs::current_path("/");  // the run leaves the current directory on the disk
    if (umount(where_.c_str()) != 0) umount2(where_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool mounted() const { return mounted_; }
  const std::string& why_not() const { return why_not_; }

 private:
  fs::path where_;
  bool mounted_ = false;
  std::string why_not_;
};

// A copy cut short by a full disk is a failed step, wherever in the list the disk
// fills up; a list that fits, an empty file included, still succeeds.
TEST_F(FileListTest, AFileCutShortByAFullDiskStopsTheList) {
  SmallDisk disk(target_->Host(""));
  if (!disk.mounted()) GTEST_SKIP() << "a 2 MB tmpfs cannot be mounted as C: (" << disk.why_not() << ")";
  constexpr std::size_t kMegabyte = 1024 * 1024;
  const struct {
    std::vector<std::pair<std::string, std::size_t>> files;
    std::string error;  // empty: the list succeeds
  } cases[] = {
      {{{"VAULTIX.EXE", 3 * kMegabyte}, {"README.1ST", 100}, {"VAULTIX.CFG", 10}},
       "Error - Cannot copy VAULTIX.EXE to C:\\TAPE"},
      {{{"FIRST.DAT", kMegabyte}, {"SECOND.DAT", 3 * kMegabyte / 2}, {"THIRD.DAT", 100}},
       "Error - Cannot copy SECOND.DAT to C:\\TAPE"},
      {{{"ONE.DAT", kMegabyte}, {"EMPTY.DAT", 0}, {"TWO.DAT", 100 * 1024}}, ""},
  };
  for (const auto& c : cases) {
    fs::remove_all(target_->Host("TAPE"));
    std::vector<install::testing::Entry> entries;
    for (const auto& [name, size] : c.files) {
      diskette_->MakeFile(name, std::string(size, 'v'));
      entries.push_back({name});
    }
    SetEntries({entries[0], entries[1], entries[2]});
    if (c.error.empty()) {
      EXPECT_THROW(Install({key::kEnter, kSuccessWindowKey, key::kEnter}), headless::KeysExhausted);
      EXPECT_EQ(MessageLine(), "Installation Complete - Press any key to continue");
      for (const auto& [name, size] : c.files) EXPECT_EQ(fs::file_size(target_->Host("TAPE/" + name)), size) << name;
      continue;
    }
    // The path; the error box waits.
    EXPECT_THROW(Install({key::kEnter}), headless::KeysExhausted) << c.error;
    EXPECT_NE(headless::RowText(20).find(c.error), std::string::npos) << Screen();
    EXPECT_EQ(Screen().find("Successfully"), std::string::npos) << Screen();
    EXPECT_FALSE(Installed("TAPE/" + c.files[2].first)) << c.error;
  }
}

TEST_F(FileListTest, AnEmptyFileListEndsWithTheAbortMessages) {
  SetEntries({});
  EXPECT_THROW(Install({key::kEnter}), headless::KeysExhausted);
  EXPECT_EQ(MessageLine(), "No Executable Files to Copy - Installation Aborted");
  EXPECT_THROW(FinishInstallation(), headless::KeysExhausted);  // no questions: the message waits
  EXPECT_EQ(MessageLine(), "Installation Aborted - <<RunTime Error>>");
  EXPECT_TRUE(install::Run().aborted);
}

TEST_F(FileListTest, TheSpaceMessageKeepsTheStoredFieldAndSevenColumns) {
  EXPECT_EQ(SpaceMessage("  139264", 100000), "Needs   139264 bytes - only  100000 available");
  EXPECT_EQ(SpaceMessage("  139264", -1), "Needs   139264 bytes - only      -1 available");
}

TEST_F(FileListTest, ATargetDriveThatIsGoneRefusesForWantOfSpace) {
  install::testing::TempDrive gone('D');
  StartRun();
  install::Run().file_count = 7;
  install::Run().target_path = "D:\\TAPE";
  fs::remove_all(gone.Host(""));
  machine::dos::ResetDrives();
  headless::QueueKeys({});
  EXPECT_THROW(PrepareTarget(), headless::KeysExhausted);
  EXPECT_EQ(MessageLine(), "Needs   139264 bytes - only      -1 available");
  EXPECT_TRUE(install::Run().aborted);
  headless::QueueKeys({kBeepKey, key::kEnter});
  EXPECT_FALSE(PrepareTarget());
  EXPECT_EQ(MessageLine(), Trim(FieldText(kFooterLine)));
}

TEST_F(FileListTest, AnInvalidEntryDirectoryEndsTheRunWithoutAMessage) {
  SetEntries({{"ONE.TXT", "BAD+NAME"}});
  StartRun();
  install::Run().file_count = 1;
  install::Run().target_path = "C:\\TAPE";
  EXPECT_FALSE(PrepareTarget());
  EXPECT_FALSE(Installed("TAPE"));
  EXPECT_EQ(MessageLine(), Trim(FieldText(kFooterLine)));
}

TEST_F(FileListTest, TheRebootOfferTellsTheUserToRestart) {
  diskette_->MakeFile("ONE.TXT");
  SetEntries({{"ONE.TXT"}});
  Config()[kOfferReboot] = 'Y';
  // No: the box goes and the application directory question follows.
  EXPECT_THROW(Install({key::kEnter, kSuccessWindowKey, Key('n'), key::kEnter}), headless::KeysExhausted);
  EXPECT_EQ(MessageLine(), "Installation Complete - Press any key to continue");
  EXPECT_TRUE(AreaColoured(5, 7, 71, 6, 0x13));

  // Yes with the diskette still in: the door window until the file is gone.
  // The path, "...already exists. Continue?", Yes to the restart.
  EXPECT_THROW(Install({key::kEnter, key::kEnter, kSuccessWindowKey, key::kEnter}), headless::KeysExhausted);
  EXPECT_EQ(Text(31, 16, 22), "Open the Diskette Door");
  EXPECT_EQ(Colour(31, 16), 0x71);

  fs::remove(diskette_->Host("ONE.TXT"));
  try {
    StartRun();
    install::Run().source_drive = 'A';
    install::Run().target_path = "C:\\TAPE";
    install::Run().file_count = 1;
    headless::QueueKeys({key::kEnter});
    FinishInstallation();
    FAIL() << "the installer went on after the restart question";
  } catch (const machine::ProgramEnded& ended) {
    EXPECT_EQ(ended.exit_code, 0);
  }
  EXPECT_EQ(Trim(headless::RowText(1)), "Installation complete - please restart your computer now.");
  EXPECT_TRUE(AreaColoured(1, 2, 80, 24, 0x07));
}

TEST_F(FileListTest, TheRootQuestionAnsweredNoReturnsToTheFieldWithoutAnErrorBox) {
  headless::QueueKeys({key::Function(5)});
  for (char c : std::string("c:\\")) headless::QueueKey(Key(c));
  headless::QueueKeys({key::kEnter, key::kEnter});
  StartRun();
  EXPECT_THROW(AskTargetPath(), headless::KeysExhausted);
  EXPECT_TRUE(AreaColoured(1, 19, 80, 4, 0x13));  // neither the question nor an error box
  EXPECT_EQ(Colour(37, 3), 0x70);                  // the field is being edited again
}

}  // namespace
}  // namespace install
