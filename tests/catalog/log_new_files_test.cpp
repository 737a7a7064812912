// The "Log New Files" command in a DOS sandbox: the confirmation, the keyboard
// buffer before the tape search, and a tape program that finds no tape.
#include <gtest/gtest.h>

#include <cstdlib>

#include "catalog/commands.h"
#include "catalog/tape_driver.h"
#include "machine/console/headless.h"
#include "machine/console/key_codes.h"
#include "machine/console/keyboard.h"
#include "shell/program_state.h"
#include "tests/support/dos_sandbox.h"

namespace catalog {
namespace {

using test_support::DosSandbox;

class LogNewFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shell::CommandLineParameter.clear();
    shell::CurrentDataName.clear();
    shell::SearchChoice = 0;
    setenv("TAPE", sandbox_.Host("NOTAPE").c_str(), 1);
    sandbox_.WriteFile("DATA/CAT.DTA", "");
  }
  void TearDown() override { unsetenv("TAPE"); }

  // The picker takes the typed name; the prompt gets the given keys.
  static void PickCatalogThenAnswer(std::initializer_list<machine::KeyWord> answer) {
    machine::headless::QueueText("CAT");
    machine::headless::QueueKey(machine::key::kEnter);
    machine::headless::QueueKeys(answer);
  }

  DosSandbox sandbox_;
};

TEST_F(LogNewFilesTest, NoLeavesEverythingAndIsRememberedByThePrompt) {
  PickCatalogThenAnswer({machine::key::kEnter});
  LogNewFiles();
  EXPECT_EQ(machine::headless::PendingKeys(), 0u);
  EXPECT_EQ(machine::headless::TextAt(19, 10, 18), "Log new files? No ");
  EXPECT_EQ(shell::SearchChoice, 1);
  EXPECT_FALSE(std::filesystem::exists(sandbox_.Host("TAPETMP.BAT")));
  EXPECT_FALSE(std::filesystem::exists(sandbox_.Host("DATA/CAT.IND")));
}

// A remembered Yes is taken by Enter. The search finds no tape, so no volume is
// counted: the second batch only deletes the search output, no listing is made.
// Keys to spare: the headless child runs may take one of the script as type-ahead.
TEST_F(LogNewFilesTest, RememberedYesRunsTheSearchAndNoTapeGivesNoListing) {
  shell::SearchChoice = 2;
  PickCatalogThenAnswer({machine::key::kEnter, machine::key::kEnter, machine::key::kEnter,
                         machine::key::kEnter});
  LogNewFiles();
  EXPECT_EQ(shell::SearchChoice, 2);
  EXPECT_EQ(sandbox_.ReadFile("TAPETMP.BAT"), "@Echo Off\r\nDEL TAPETMP.111\r\n");
  EXPECT_FALSE(std::filesystem::exists(sandbox_.Host("TAPETMP.111")));
  EXPECT_FALSE(std::filesystem::exists(sandbox_.Host("TAPEDIR.TXT")));
  EXPECT_EQ(sandbox_.ReadFile("DATA/CAT.DTA"), "");
}

TEST(TapeDriver, OneEnterWaitsWhatWasTypedBeforeDiscarded) {
  DosSandbox sandbox;
  machine::StuffKey(machine::MakeKey(0x1E, 'a'));
  machine::StuffKey(machine::MakeKey(0x30, 'b'));
  QueueOneEnter();
  EXPECT_EQ(machine::PeekBiosData(0x1A), 0x1E);
  EXPECT_EQ(machine::PeekBiosData(0x1C), 0x20);
  EXPECT_EQ(machine::TakeBufferedKeys(), std::vector<machine::KeyWord>{13});
}

}  // namespace
}  // namespace catalog
