// Log New Files and Sort Directory through the main menu in a real terminal: a new
// catalog typed in the picker, the logging confirmed, the tape read through the
// batch files, and the catalog read back field by field; then the demo of ./run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/catalog_tape_fixture.h"

namespace e2e {
namespace {

using CatalogMenuInTerminal = CatalogTerminalTest;

TEST_F(CatalogMenuInTerminal, LogNewFilesThenSortDirectory) {
  MakeVolume(1, "Title 1", {{"CONFIG.SYS", 512}, {"AUTOEXEC.BAT", 100}, {"DOS/COMMAND.COM", 47845},
                            {"lower.txt", 13}, {"readme", 4}});
  MakeVolume(2, "Title 2", {{"CONFIG.SYS", 600}, {"WORK/REPORT.DOC", 1234567}, {"Long file name.text", 77}});
  MakeVolume(3, "Title 3", {{"AUTOEXEC.BAT", 200}, {"NOTES.TXT", 5}, {"EMPTY/", 0}});
  test_support::TmuxSession& session = Start();

  ASSERT_TRUE(WaitForMainMenu(10000)) << session.Screen();
  session.Type("1");
  ASSERT_TRUE(session.WaitFor("Directory: DATA\\*.DTA")) << session.Screen();
  EXPECT_EQ(ColumnOf(3, "Choose tape data file or type in new name"), 20);
  session.Type("NEWCAT");
  session.SendKeys("Enter");
  ASSERT_TRUE(session.WaitFor("Log new files? ")) << session.Screen();
  EXPECT_EQ(ColumnOf(10, "Log new files? No "), 19);
  EXPECT_EQ(ColumnOf(11, "Yes"), 34);
  session.SendKeys("Down");
  session.SendKeys("Enter");
  ASSERT_TRUE(WaitForMainMenu()) << session.Screen();

  EXPECT_EQ(Titles(cms_ / "DATA" / "NEWCAT.IND"),
            (std::vector<std::string>{"Title 1", "Title 2", "Title 3"}));
  // Of a name logged twice without a description, the record logged last (the later
  // volume's) stays; the directories and the names without a dot are not files.
  const std::vector<Entry> logged = {
      {"AUTOEXEC.BAT", 200, "", 2},      {"COMMAND.COM ", 47845, "", 0}, {"CONFIG.SYS ", 600, "", 1},
      {"LON~CD27.TEX", 77, "", 1},       {"LOWER.TXT ", 13, "", 0},      {"NOTES.TXT ", 5, "", 2},
      {"REPORT.DOC ", 1234567, "", 1},
  };
  EXPECT_EQ(DataRecords(cms_ / "DATA" / "NEWCAT.DTA"), logged);
  for (const char* gone : {"TAPEDIR.TXT", "TAPE1.BAT", "TAPETMP.111", "DATA/NEWCAT.$$$"}) {
    EXPECT_FALSE(fs::exists(cms_ / gone)) << gone;
  }
  ASSERT_TRUE(fs::exists(cms_ / "VAULTIX.111"));
  EXPECT_EQ(fs::file_size(cms_ / "VAULTIX.111"), 0u);

  // Records appended behind the sorted ones: a removal mark, a name that sorts
  // first, and a described copy of a name, which wins over the plain one.
  fs::remove(cms_ / "VAULTIX.111");
  {
    std::ofstream data(cms_ / "DATA" / "NEWCAT.DTA", std::ios::binary | std::ios::app);
    data << EncodeRecord({"DELETEDFILE", 1, "DELETE", 0}) << EncodeRecord({"AAA.TXT ", 3, "", 0})
         << EncodeRecord({"NOTES.TXT ", 9, "kept", 2});
  }
  session.Type("2");
  ASSERT_TRUE(WaitForMainMenu()) << session.Screen();
  for (int tries = 0; tries < 100 && !fs::exists(cms_ / "VAULTIX.111"); ++tries) usleep(50000);
  std::vector<Entry> sorted = logged;
  sorted.insert(sorted.begin(), Entry{"AAA.TXT ", 3, "", 0});
  sorted[6] = {"NOTES.TXT ", 9, "kept", 2};
  EXPECT_EQ(DataRecords(cms_ / "DATA" / "NEWCAT.DTA"), sorted);
  ASSERT_TRUE(fs::exists(cms_ / "VAULTIX.111"));
  EXPECT_EQ(fs::file_size(cms_ / "VAULTIX.111"), 0u);

  session.Type("7");
  ASSERT_TRUE(session.WaitFor("[exit 0]", 20000)) << session.Screen();
}

TEST_F(CatalogMenuInTerminal, LoggingAgainIntoTheSameCatalogAddsOnlyNewTitles) {
  MakeVolume(1, "Title 1", {{"A.TXT", 1}});
  MakeVolume(2, "Title 2", {{"B.TXT", 2}});
  test_support::TmuxSession& session = Start();
  LogIntoNewCatalog("TWICE");
  // The second pass starts on "Yes", the answer given last time.
  ASSERT_TRUE(WaitForMainMenu(10000)) << session.Screen();
  session.Type("1");
  ASSERT_TRUE(session.WaitFor("TWICE.DTA")) << session.Screen();
  session.SendKeys("Enter");
  ASSERT_TRUE(session.WaitFor("Log new files? ")) << session.Screen();
  session.SendKeys("Enter");
  ASSERT_TRUE(WaitForMainMenu()) << session.Screen();
  EXPECT_EQ(Titles(cms_ / "DATA" / "TWICE.IND"), (std::vector<std::string>{"Title 1", "Title 2"}));
  EXPECT_EQ(DataRecords(cms_ / "DATA" / "TWICE.DTA"),
            (std::vector<Entry>{{"A.TXT ", 1, "", 0}, {"B.TXT ", 2, "", 1}}));
  session.Type("7");
  ASSERT_TRUE(session.WaitFor("[exit 0]", 20000)) << session.Screen();
}

// Esc in the catalog picker of any command goes back to the main menu without a
// message; the next command asks again.
TEST_F(CatalogMenuInTerminal, EscInTheCatalogPickerReturnsToTheMenu) {
  struct Case {
    const char* command;           // keys from the main menu to the picker
    int pickers;                   // Esc given to each
    const char* after = nullptr;   // a key for the command's own question afterwards
  };
  const Case cases[] = {
      {"2", 1},          // Sort Directory
      {"3", 2},          // Add Descriptions asks once more
      {"41", 1},         // List Files
      {"42", 1},         // Write to Text File
      {"43\r", 1, "\r"}, // Search for a File by name, then "Do another search? No"
      {"44", 1},         // Output to Printer
      {"45", 1},         // Create DBF file
  };
  test_support::TmuxSession& session = Start();
  for (const Case& c : cases) {
    ASSERT_TRUE(WaitForMainMenu(10000)) << session.Screen();
    for (const char* key = c.command; *key != '\0'; ++key) {
      if (*key == '\r') {
        session.SendKeys("Enter");
      } else {
        session.Type(std::string(1, *key));
      }
      usleep(100000);
    }
    for (int i = 0; i < c.pickers; ++i) {
      ASSERT_TRUE(session.WaitFor("Directory: DATA\\*.DTA")) << c.command << "\n" << session.Screen();
      session.SendKeys("Escape");
      usleep(300000);
    }
    if (c.after != nullptr) {
      ASSERT_TRUE(session.WaitFor("Do another search? ")) << session.Screen();
      session.SendKeys("Enter");
    }
    ASSERT_TRUE(WaitForMainMenu()) << c.command << "\n" << session.Screen();
    EXPECT_EQ(session.Screen().find("Error"), std::string::npos) << c.command << "\n" << session.Screen();
  }
  for (const char* made : {"DATA/.DTA", "DATA/.IND", "VAULTIX.TXT", "TAPECAT.TXT", ".TXT"}) {
    EXPECT_FALSE(fs::exists(cms_ / made)) << made;
  }
  session.Type("7");
  ASSERT_TRUE(session.WaitFor("[exit 0]", 20000)) << session.Screen();
}

// The demo tape of ./run, copied so that the build tree stays as built, with a CMS
// directory as the build makes it: catalogs made with ./run stay out of the test.
TEST_F(CatalogMenuInTerminal, TheDemoTapeLogsIntoANewCatalog) {
  const fs::path demo = test_support::BuildTree() / "demo";
  ASSERT_TRUE(fs::exists(demo / "TAPE" / "VOLUME3.TAR")) << "the demo tape is built with the program";
  fs::remove_all(directory_ / "tape");
  fs::copy(demo / "TAPE", directory_ / "TAPE", fs::copy_options::recursive);
  fs::create_directories(directory_ / "CMS" / "DATA");
  tape_ = directory_ / "TAPE";
  UseCmsDirectory(directory_ / "CMS");
  test_support::TmuxSession& session = Start();

  LogIntoNewCatalog("DEMO");
  EXPECT_EQ(Titles(cms_ / "DATA" / "DEMO.IND"),
            (std::vector<std::string>{"Monday full backup", "Accounts and projects", "Friday incremental"}));
  EXPECT_EQ(DataRecords(cms_ / "DATA" / "DEMO.DTA"),
            (std::vector<Entry>{
                {"1993.WK1 ", 12345, "", 1},  {"1994.WK1 ", 23456, "", 1},   {"AUNT.DOC ", 44, "", 0},
                {"AUTOEXEC.BAT", 45, "", 0},  {"BANK.DOC ", 54, "", 0},      {"CONFIG.SYS ", 22, "", 2},
                {"MAIN.C ", 30, "", 2},       {"NOTES.TXT ", 21, "", 1},     {"PLAN.TXT ", 27, "", 1},
                {"README.TXT ", 39, "", 2},   {"SHO~0859.TXT", 46, "", 1},
            }));
  session.Type("7");
  ASSERT_TRUE(session.WaitFor("[exit 0]", 20000)) << session.Screen();
}

}  // namespace
}  // namespace e2e
