// The driver's first screens: title, footer, start screen, the target path field,
// its validation and the Esc ending.
#include <gtest/gtest.h>

#include <filesystem>

#include "headless_screen.h"
#include "install/config_block.h"
#include "install/driver.h"
#include "install/keys.h"
#include "install/text.h"
#include "machine/console/key_codes.h"
#include "temp_drive.h"

namespace install {
namespace {

namespace key = machine::key;
namespace headless = machine::headless;
using install::testing::TempDrive;

class DriverTest : public install::testing::HeadlessScreen {
 protected:
  void SetUp() override {
    HeadlessScreen::SetUp();
    drive_ = std::make_unique<TempDrive>('C');
    StartRun();
    ShowStartScreen();
  }
  void TearDown() override {
    drive_.reset();
    HeadlessScreen::TearDown();
  }
  static void Type(std::string_view text) {
    for (char c : text) headless::QueueKey(key::CharacterKey(static_cast<uint8_t>(c)));
  }
  std::unique_ptr<TempDrive> drive_;
};

TEST_F(DriverTest, TitleFooterAndStartScreen) {
  EXPECT_EQ(Text(1, 1, 32), std::string(32, '\xC4'));
  EXPECT_EQ(Text(33, 1, 13), " Vaultix 2.1 ");
  EXPECT_EQ(Text(46, 1, 35), std::string(35, '\xC4'));
  EXPECT_EQ(Colour(1, 1), 0x13);
  EXPECT_EQ(Text(2, 25, 78), Centre(FieldText(kFooterLine), 78));
  EXPECT_EQ(Colour(40, 25), 0x4F);
  // The box: (9, 7), 64 wide, 8 lines + 2 high, with its shadow.
  EXPECT_EQ(Char(9, 7), 0xDA);
  EXPECT_EQ(Char(72, 7), 0xBF);
  EXPECT_EQ(Char(9, 16), 0xC0);
  EXPECT_EQ(Colour(73, 8), 0x08);
  EXPECT_EQ(Colour(10, 17), 0x01);
  EXPECT_EQ(Text(11, 8, 42), "                  ////  IMPORTANT !!  ////");
  EXPECT_EQ(Text(11, 9, 47), "          Install Vaultix 2.1 into your current");
  EXPECT_EQ(Text(11, 11, 60), std::string(60, ' '));
  EXPECT_EQ(Colour(11, 8), 0x70);
  EXPECT_EQ(install::Run().file_count, 7);
  EXPECT_EQ(machine::GetCursorShape(), machine::CursorShape::kHidden);
}

TEST_F(DriverTest, InstallingLineAndTheFieldWithTheDefault) {
  headless::QueueKeys({});
  EXPECT_THROW(AskTargetPath(), headless::KeysExhausted);
  EXPECT_EQ(Text(2, 3, 34), "Installing Vaultix 2.1 from C: to ");
  EXPECT_EQ(Text(37, 3, 40), PadRight("C:\\TAPE", 40));
  EXPECT_EQ(Colour(37, 3), 0x70);  // being edited
  EXPECT_EQ(Text(77, 3, 1), " ");
}

TEST_F(DriverTest, EscEndsWithTheAbortMessage) {
  headless::QueueKeys({key::kEscape});
  EXPECT_THROW(AskTargetPath(), headless::KeysExhausted);
  EXPECT_EQ(Text(2, 25, 78), Centre("Installation Aborted by Operator - Press any Key", 78));
  EXPECT_TRUE(AreaColoured(5, 7, 71, 11, 0x13));  // the start screen is gone
  EXPECT_EQ(Colour(37, 3), 0x71);
}

TEST_F(DriverTest, AKeyAfterTheAbortMessageBringsTheFooterBack) {
  headless::QueueKeys({key::kEscape, key::CharacterKey('x')});
  EXPECT_FALSE(AskTargetPath());
  EXPECT_EQ(Text(2, 25, 78), Centre(FieldText(kFooterLine), 78));
}

TEST_F(DriverTest, ARefusedPathIsEditedAgain) {
  headless::QueueKeys({key::Function(5)});
  Type("c:");
  headless::QueueKeys({key::kEnter, key::kSpace, key::kEnd});
  Type("\\new");
  headless::QueueKeys({key::kEnter});
  EXPECT_TRUE(AskTargetPath());
  EXPECT_TRUE(std::filesystem::is_directory(drive_->Host("NEW")));
  EXPECT_EQ(RemoveSpaces(FieldText(kDefaultTarget)), "C:\\NEW");
  EXPECT_EQ(FieldText(kDefaultTarget).size(), 40u);
}

TEST_F(DriverTest, LeftWithEscTheProgramEndsWithCodeTwoOnAClearedScreen) {
  headless::QueueKeys({key::kEscape, key::kEnter});
  try {
    RunInstaller();
    FAIL() << "the installer returned";
  } catch (const machine::ProgramEnded& ended) {
    EXPECT_EQ(ended.exit_code, 2);
  }
  EXPECT_TRUE(AreaColoured(1, 1, 80, 25, 0x07));
  EXPECT_EQ(Text(1, 25, 80), std::string(80, ' '));
}

class ValidationTest : public DriverTest {};

struct ValidationCase {
  const char* path;
  std::initializer_list<machine::KeyWord> keys;  // answers to a question
  bool accepted;
};

TEST_F(ValidationTest, AcceptedAndRefusedPaths) {
  drive_->MakeDirectory("TAPE");
  drive_->MakeFile("AFILE");
  const ValidationCase cases[] = {
      {"C:\\NEWDIR", {}, true},
      {"C:\\MISSING\\SUB", {}, true},  // created later by the directory steps
      {"C:\\", {key::kEnter}, false},  // "Install in root directory?" defaults to No
      {"C:\\", {key::CharacterKey('y')}, true},
      {"C:\\TAPE", {key::kEnter}, true},  // "...already exists. Continue?" defaults to Yes
      {"C:\\TAPE", {key::CharacterKey('n')}, false},
  };
  for (const ValidationCase& c : cases) {
    headless::QueueKeys(c.keys);
    EXPECT_EQ(ValidateTarget(c.path), c.accepted) << c.path;
    EXPECT_EQ(headless::PendingKeys(), 0u) << c.path;
  }
  EXPECT_TRUE(std::filesystem::is_directory(drive_->Host("NEWDIR")));
  EXPECT_FALSE(std::filesystem::exists(drive_->Host("MISSING")));
}

TEST_F(ValidationTest, RefusalsShowTheirErrorBox) {
  drive_->MakeFile("AFILE");
  const struct {
    const char* path;
    const char* message;
  } cases[] = {
      {"", "Invalid Path"},
      {"C:", "Invalid Path"},
      {"Q:\\", "Invalid Drive"},
      {"C:\\AFILE", "A File of this name exists!"},
      {"C:\\MY+DIR", "Invalid path"},
      {"C:\\MISSING\\MY+DIR", "Invalid path"},
      {"C:\\MISSING\\ABCDEFGHIJKL", "Invalid path"},
      {"Q:\\TAPE", "Invalid path"},
  };
  for (const auto& c : cases) {
    headless::QueueKeys({});
    EXPECT_THROW(ValidateTarget(c.path), headless::KeysExhausted) << c.path;
    const int length = static_cast<int>(std::string_view(c.message).size());
    EXPECT_EQ(Text((78 - length) / 2 + 1, 20, length), c.message) << c.path;
    EXPECT_EQ(Colour((78 - length) / 2 + 1, 20), 0x4E) << c.path;
    headless::QueueKeys({key::kEnter});
    EXPECT_FALSE(ValidateTarget(c.path)) << c.path;
    EXPECT_TRUE(AreaColoured((78 - length) / 2, 19, length + 3, 4, 0x13)) << c.path;
  }
}

TEST_F(ValidationTest, TheRootIsTakenWithoutAQuestionWhenTheDefaultIsARoot) {
  SetFieldText(kDefaultTarget, "C:\\");
  headless::QueueKeys({});
  EXPECT_TRUE(ValidateTarget("C:\\"));
}

}  // namespace
}  // namespace install
