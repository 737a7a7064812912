// Add Descriptions through the main menu in a real terminal: the catalog loaded in
// the picker, a description typed for the first file, "X", then Exit with its
// clean-up batch.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/catalog_tape_fixture.h"

namespace e2e {
namespace {

class DescribeInTerminal : public CatalogTerminalTest {
 protected:
  void SetUp() override {
    CatalogTerminalTest::SetUp();
    std::ofstream(cms_ / "DATA" / "BACKUPS.DTA", std::ios::binary) << EncodeRecord(records_[0])
                                                                    << EncodeRecord(records_[1])
                                                                    << EncodeRecord(records_[2]);
    std::ofstream(cms_ / "DATA" / "BACKUPS.IND", std::ios::binary) << EncodeTitle("Title 1");
  }

  // "5" and the catalog picked, then "3" and picked again: the command asks itself.
  void OpenEditor() {
    ASSERT_TRUE(WaitForMainMenu(10000)) << session_->Screen();
    session_->Type("5");
    ASSERT_TRUE(session_->WaitFor("BACKUPS.DTA")) << session_->Screen();
    session_->SendKeys("Enter");
    ASSERT_TRUE(WaitForMainMenu()) << session_->Screen();
    session_->Type("3");
    ASSERT_TRUE(session_->WaitFor("BACKUPS.DTA")) << session_->Screen();
    session_->SendKeys("Enter");
    ASSERT_TRUE(session_->WaitFor("Add Descriptions")) << session_->Screen();
  }

  const std::vector<Entry> records_ = {
      {"AUTOEXEC.BAT", 100, "", 0}, {"CONFIG.SYS ", 512, "old text", 0}, {"README.TXT ", 1500, "", 0}};
};

TEST_F(DescribeInTerminal, ADescriptionTypedForTheFirstFileThenXThenExit) {
  std::ofstream(cms_ / "VAULTIX.111");
  std::ofstream(cms_ / "TAPESCH.TXT") << "search result";
  std::ofstream(cms_ / "DATA" / "EXPORT.TXT") << "export";
  std::ofstream(cms_ / "DATA" / "EXPORT.DBF") << "table";
  test_support::TmuxSession& session = Start();
  OpenEditor();
  ASSERT_TRUE(session.WaitFor("File #1")) << session.Screen();
  EXPECT_EQ(ColumnOf(11, "Filename:  AUTOEXEC.BAT"), 13);
  EXPECT_EQ(ColumnOf(12, "File Size: 100"), 13);
  EXPECT_EQ(ColumnOf(6, "File #1"), 59);
  EXPECT_EQ(ColumnOf(17, "New Description: "), 13);
  session.Type("Startup commands");
  session.SendKeys("Enter");
  ASSERT_TRUE(session.WaitFor("File #2")) << session.Screen();
  EXPECT_EQ(ColumnOf(15, "Current Description: old text"), 13);
  session.Type("X");
  session.SendKeys("Enter");
  ASSERT_TRUE(WaitForMainMenu()) << session.Screen();

  std::vector<Entry> described = records_;
  described[0].description = "Startup commands";
  EXPECT_EQ(DataRecords(cms_ / "DATA" / "BACKUPS.DTA"), described);

  session.Type("7");
  ASSERT_TRUE(session.WaitFor("[exit 0]", 20000)) << session.Screen();
  EXPECT_EQ(ReadBytes(cms_ / "TAPEIT.BAT"), "@ECHO OFF\r\nDEL VAULTIX.111\r\nDEL TAPESCH.TXT\r\n"
                                                 "DEL DATA\\*.TXT\r\n");
  for (const char* gone : {"VAULTIX.111", "TAPESCH.TXT", "DATA/EXPORT.TXT"}) {
    EXPECT_FALSE(fs::exists(cms_ / gone)) << gone;
  }
  EXPECT_TRUE(fs::exists(cms_ / "DATA" / "EXPORT.DBF"));
  EXPECT_EQ(DataRecords(cms_ / "DATA" / "BACKUPS.DTA"), described);
  std::string upper = cms_.string();
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_NE(session.Screen().find("You have a .DBF file(s) in " + upper + "\\DATA"), std::string::npos)
      << session.Screen();
}

// Enter alone keeps a record as it is; "DELETE" marks it, and the next sort drops it.
TEST_F(DescribeInTerminal, EnterKeepsDeleteMarksForTheNextSort) {
  test_support::TmuxSession& session = Start();
  OpenEditor();
  session.SendKeys("Enter");
  ASSERT_TRUE(session.WaitFor("File #2")) << session.Screen();
  session.Type("DELETE");
  session.SendKeys("Enter");
  ASSERT_TRUE(session.WaitFor("File #3")) << session.Screen();
  session.Type("f");
  session.SendKeys("Enter");
  ASSERT_TRUE(WaitForMainMenu()) << session.Screen();
  EXPECT_EQ(DataRecords(cms_ / "DATA" / "BACKUPS.DTA"),
            (std::vector<Entry>{
                records_[0], {"DELETEDFILE", 512, "DELETE", 0}, {"README.TXT ", 1500, "README.TXT ", 0}}));

  session.Type("2");
  for (int tries = 0; tries < 100 && !fs::exists(cms_ / "VAULTIX.111"); ++tries) usleep(50000);
  ASSERT_TRUE(WaitForMainMenu()) << session.Screen();
  EXPECT_EQ(DataRecords(cms_ / "DATA" / "BACKUPS.DTA"),
            (std::vector<Entry>{records_[0], {"README.TXT ", 1500, "README.TXT ", 0}}));
  session.Type("7");
  ASSERT_TRUE(session.WaitFor("[exit 0]", 20000)) << session.Screen();
  EXPECT_EQ(ReadBytes(cms_ / "TAPEIT.BAT"), "@ECHO OFF\r\nDEL VAULTIX.111\r\n");
}

}  // namespace
}  // namespace e2e
