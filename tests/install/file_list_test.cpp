// Whole runs headless: the product's list, entry questions, the free-space
// refusal, a failed copy and the closing questions.
#include <gtest/gtest.h>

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

TEST_F(FileListTest, TheProductsSevenEntriesGoIntoTapeAndTapeData) {
  MakeProductDiskette();
  // The path and "Change To Application Directory?"; the closing message waits.
  EXPECT_THROW(Install({key::kEnter, kSuccessWindowKey, key::kEnter}), headless::KeysExhausted);
  EXPECT_EQ(MessageLine(), "Installation Complete - Press any key to continue");
  for (const char* name : {"VAULTIX.EXE", "KELBOBL.COM", "KELBOUBL.COM", "USERDOC.TXT", "README.1ST",
                           "VAULTIX.CFG"})
    EXPECT_EQ(Contents(target_->Host(std::string("TAPE/") + name)), std::string("contents of ") + name) << name;
  EXPECT_EQ(Contents(target_->Host("TAPE/DATA/DATA")), "place holder");
  EXPECT_EQ(machine::dos::CurrentDrive(), 'C');
  EXPECT_EQ(machine::dos::CurrentDirectory('C').value, "TAPE");
  EXPECT_EQ(RemoveSpaces(FieldText(kDefaultTarget)), "C:\\TAPE");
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
