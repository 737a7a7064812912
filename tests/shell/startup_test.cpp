#include "shell/startup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "catalog/current_catalog.h"
#include "machine/console/headless.h"
#include "machine/console/key_codes.h"
#include "machine/console/video.h"
#include "machine/dos/files.h"
#include "shell/main_menu.h"
#include "tests/support/dos_sandbox.h"

namespace {

using machine::headless::QueueKey;
using machine::headless::QueueKeys;
using machine::headless::QueueText;
using machine::headless::RowText;

// Runs the program until it ends or the scripted keys run out; returns the exit
// code, or -1 when it was still waiting for a key.
int RunUntilIdle(const std::string& catalog_name = {}) {
  try {
    shell::RunCatalogProgram(catalog_name);
  } catch (const machine::ProgramEnded& ended) {
    return ended.exit_code;
  } catch (const machine::headless::KeysExhausted&) {
    return -1;
  }
}

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    catalog::CurrentDataName.clear();
    catalog::SearchChoice = 0;
  }
  test_support::DosSandbox sandbox;
};

TEST_F(StartupTest, MissingConfigurationRunsTheDialogAndWritesTheDirectoryTwice) {
  sandbox.WriteFile("CMS/DATA/.keep", "");
  QueueKey(machine::key::kEnter);  // acknowledges the missing-file message
  QueueText("C:\\CMS");
  QueueKey(machine::key::kEnter);
  EXPECT_EQ(RunUntilIdle(), -1);
  EXPECT_EQ(sandbox.ReadFile("VAULTIX.CFG"), "C:\\CMS\r\nC:\\CMS\r\n");
  EXPECT_EQ(catalog::CmsDirectory, "C:\\CMS");
  EXPECT_EQ(machine::dos::CurrentDirectory().value, "CMS");
}

TEST_F(StartupTest, ConfigurationNamingAMissingDirectoryStopsWithError3) {
  sandbox.WriteFile("VAULTIX.CFG", "C:\\NOWHERE\r\n");
  EXPECT_EQ(RunUntilIdle(), 3);
}

TEST_F(StartupTest, ConfigurationNamingAMissingDriveStopsWithError15) {
  sandbox.WriteFile("VAULTIX.CFG", "Q:\\TAPE\r\n");
  EXPECT_EQ(RunUntilIdle(), 15);
}

// "Tape software 4" and "Tape software 141" contend for one alias; "Tape software B"
// has its own, which stays whatever comes beside it.
TEST_F(StartupTest, ADirectoryGivenByAContestedAliasIsRefused) {
  for (const char* directory : {"Tape software 4/DATA", "Tape software 141/DATA", "Tape software B/DATA"}) {
    std::filesystem::create_directories(sandbox.Host(directory));
  }
  sandbox.WriteFile("VAULTIX.CFG", "C:\\TAP~861A\r\n");
  EXPECT_EQ(RunUntilIdle(), -1);  // the message waits for a key
  EXPECT_EQ(RowText(24).substr(9, 65), "Error - The CMS directory's alias can change, give it a DOS name!");
  QueueKey(machine::key::kEnter);
  EXPECT_EQ(RunUntilIdle(), 3);

  sandbox.WriteFile("VAULTIX.CFG", "C:\\TAP~C7B6\r\n");
  std::filesystem::create_directories(sandbox.Host("Tape software A/DATA"));
  EXPECT_EQ(RunUntilIdle(), -1);
  EXPECT_EQ(machine::dos::HostCurrentDirectory().value, sandbox.Host("Tape software B").string());
}

TEST_F(StartupTest, EmptyFirstLineStaysInTheStartDirectory) {
  sandbox.WriteFile("VAULTIX.CFG", "\r\n");
  EXPECT_EQ(RunUntilIdle(), -1);
  EXPECT_EQ(machine::dos::CurrentDirectory().value, "");
}

TEST_F(StartupTest, DriveLetterAloneChangesOnlyTheDrive) {
  sandbox.WriteFile("VAULTIX.CFG", "c:\r\n");
  std::filesystem::create_directories(sandbox.Host("SUB"));
  ASSERT_EQ(machine::dos::ChangeDirectory("SUB"), machine::dos::Error::None);
  EXPECT_EQ(RunUntilIdle(), -1);
  EXPECT_EQ(machine::dos::CurrentDrive(), 'C');
  EXPECT_EQ(machine::dos::CurrentDirectory().value, "SUB");
}

TEST_F(StartupTest, DrawsTheTitleBackdropAndTheMainMenu) {
  sandbox.WriteFile("VAULTIX.CFG", "\r\n");
  EXPECT_EQ(RunUntilIdle(), -1);
  EXPECT_NE(RowText(21).find("Quenmark"), std::string::npos);
  EXPECT_EQ(RowText(24).substr(1, 11), "Version 2.1");
  EXPECT_EQ(machine::headless::AttributeAt(2, 24), 0x31);
  EXPECT_EQ(machine::headless::AttributeAt(1, 1), 0x1F);  // the shaded backdrop
  EXPECT_EQ(machine::ReadCell(1, 1).character, 176);
  bool menu_shown = false;
  for (int row = 1; row <= 19; ++row) {
    menu_shown |= RowText(row).find("Log New Files") != std::string::npos;
  }
  EXPECT_TRUE(menu_shown);
}

TEST_F(StartupTest, MainMenuDefinitionFollowsTheDisplay) {
  sandbox.WriteFile("VAULTIX.CFG", "\r\n");
  RunUntilIdle();
  const platform::MenuDefinition& menu = shell::MainMenu();
  EXPECT_EQ(menu.texts[0], "Tape Cataloger");
  EXPECT_EQ(menu.texts[1], "    Main Menu    ");
  EXPECT_EQ(menu.texts[8], "   Exit");
  EXPECT_EQ(menu.item_count, 7);
  EXPECT_EQ(menu.top_row, 3);
  EXPECT_EQ(menu.frame_style, 5);
  EXPECT_EQ(menu.highlight_fg, 14);
  EXPECT_EQ(menu.highlight_bg, 4);
  EXPECT_EQ(menu.item_fg, 7);
  EXPECT_EQ(menu.menu_bg, 1);
  EXPECT_EQ(menu.frame_fg, 11);
}

TEST(StartupMonochrome, MainMenuTakesTheMonochromeColours) {
  test_support::DosSandbox mono_sandbox(7);
  mono_sandbox.WriteFile("VAULTIX.CFG", "\r\n");
  RunUntilIdle();
  const platform::MenuDefinition& menu = shell::MainMenu();
  EXPECT_EQ(menu.highlight_fg, 15);
  EXPECT_EQ(menu.highlight_bg, 0);
  EXPECT_EQ(menu.item_fg, 0);
  EXPECT_EQ(menu.menu_bg, 7);
  EXPECT_EQ(menu.frame_fg, 15);
}

TEST_F(StartupTest, CommandLineRunEndsAfterOneFailedPassWithoutTheMenu) {
  sandbox.WriteFile("VAULTIX.CFG", "\r\n");
  for (int i = 0; i < 4; ++i) QueueKey(machine::key::kEnter);  // for any error messages
  EXPECT_EQ(RunUntilIdle("C:\\ARCHIVE\\MYCATALOG.DTA"), 1);  // it logged nothing
  EXPECT_EQ(catalog::CurrentDataName, "DATA\\MYCATALO");
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(RowText(row), std::string(80, ' ')) << row;
    for (int column = 1; column <= 80; ++column) {
      ASSERT_EQ(machine::headless::AttributeAt(column, row), 0x0F) << column << "," << row;
    }
  }
  EXPECT_EQ(machine::GetCursorShape(), machine::CursorShape::kNormal);
}

TEST_F(StartupTest, EveryReturnToTheMainMenuHighlightsTheFirstItem) {
  sandbox.WriteFile("VAULTIX.CFG", "\r\n");
  QueueKeys({machine::key::kDown, machine::key::kDown});
  QueueText("6");  // the notice, then any key back to the menu
  QueueKey(machine::key::kEnter);
  EXPECT_EQ(RunUntilIdle(), -1);
  int first_row = 0, sixth_row = 0;
  for (int row = 1; row <= 19; ++row) {
    if (RowText(row).find("Log New Files") != std::string::npos) first_row = row;
    if (RowText(row).find("Import BBS List") != std::string::npos) sixth_row = row;
  }
  ASSERT_NE(first_row, 0);
  ASSERT_NE(sixth_row, 0);
  const int column = static_cast<int>(RowText(first_row).find("Log New Files")) + 1;
  EXPECT_EQ(machine::headless::AttributeAt(column, first_row), 0x4E);
  EXPECT_EQ(machine::headless::AttributeAt(column, sixth_row), 0x17);
}

TEST_F(StartupTest, ImportBbsListShowsTheNotImplementedNotice) {
  sandbox.WriteFile("VAULTIX.CFG", "\r\n");
  QueueText("6");
  EXPECT_EQ(RunUntilIdle(), -1);
  EXPECT_EQ(machine::headless::TextAt(26, 11, 28), "Command not implemented yet.");
  EXPECT_EQ(machine::ReadCell(16, 5).character, 0xC9);
  EXPECT_EQ(machine::headless::AttributeAt(16, 5), 0x4F);
}

}  // namespace
