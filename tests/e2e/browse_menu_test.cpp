// Browsing a catalog in a real terminal: a tape of two labelled volumes logged into a
// new catalog through the menu, then List Files paged through, and the search by
// description and by name with the remembered choice, back to the main menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/e2e/catalog_tape_fixture.h"

namespace e2e {
namespace {

const std::string kBar = "\xE2\x95\x91";  // the double vertical line as the terminal shows it

std::string RowOf(const std::string& screen, int row) {
  std::istringstream lines(screen);
  std::string line;
  for (int k = 1; k <= row && std::getline(lines, line); ++k) {
  }
  return line;
}

// One scenario in stages, each a method that leaves the program at its main menu.
class BrowseInTerminal : public CatalogTerminalTest {
 protected:
  void SetUp() override {
    CatalogTerminalTest::SetUp();
    std::vector<std::pair<std::string, std::size_t>> first = {{"CONFIG.SYS", 512}, {"README.TXT", 1500}};
    for (int k = 1; k <= 30; ++k) {
      char name[16];
      std::snprintf(name, sizeof name, "FILE%02d.DAT", k);
      first.emplace_back(name, static_cast<std::size_t>(k));
    }
    MakeVolume(1, "Monday full backup of drive C", first);
    MakeVolume(2, "Tuesday", {{"NOTES.TXT", 5}, {"REPORT.DOC", 1234}});
  }

  // The main menu alone: neither the browse menu nor the viewer drawn over it.
  bool WaitForMainMenuAlone(int timeout_ms = 60000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (std::chrono::steady_clock::now() < deadline) {
      const std::string screen = session_->Screen();
      if (screen.find("1    Log New Files") != std::string::npos && screen.find("7    Exit") != std::string::npos &&
          screen.find("Browse Menu") == std::string::npos && screen.find("Glimmet") == std::string::npos) {
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  // The catalog's record of the file gets the description, through the record encoder.
  void Describe(const std::string& stored_name, const std::string& description) {
    const fs::path path = cms_ / "DATA" / "NEWCAT.DTA";
    std::string bytes;
    for (Entry entry : DataRecords(path)) {
      if (entry.name == stored_name) entry.description = description;
      bytes += EncodeRecord(entry);
    }
    std::ofstream(path, std::ios::binary) << bytes;
  }

  // Logs the tape into a new catalog; "Yes" is left as the remembered choice.
  void LogTheTape() {
    ASSERT_TRUE(WaitForMainMenuAlone(10000)) << session_->Screen();
    session_->Type("1");
    ASSERT_TRUE(session_->WaitFor("Directory: DATA\\*.DTA")) << session_->Screen();
    session_->Type("NEWCAT");
    session_->SendKeys("Enter");
    ASSERT_TRUE(session_->WaitFor("Log new files? ")) << session_->Screen();
    session_->SendKeys("Down");
    session_->SendKeys("Enter");
    // The pass is under way once the tape program's listing is there.
    for (int wait = 0; wait < 1200 && !fs::exists(cms_ / "VAULTIX.111"); ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(WaitForMainMenuAlone()) << session_->Screen();
    ASSERT_EQ(fs::file_size(cms_ / "DATA" / "NEWCAT.DTA"), 34u * 52u);
  }

  // List Files: 34 lines, paged, and the listing file they come from.
  void ListFilesPaged() {
    session_->Type("4");
    ASSERT_TRUE(session_->WaitFor("Browse Menu")) << session_->Screen();
    EXPECT_NE(session_->Screen().find("6    Main Menu"), std::string::npos) << session_->Screen();
    session_->Type("1");
    ASSERT_TRUE(session_->WaitFor("Glimmet")) << session_->Screen();
    std::string screen = session_->Screen();
    EXPECT_EQ(RowOf(screen, 1).substr(0, 12 + 3 + 9 + 3), "CONFIG.SYS  " + kBar + "512      " + kBar) << screen;
    EXPECT_NE(RowOf(screen, 1).find(kBar + "Monday full backup of d"), std::string::npos) << screen;
    EXPECT_EQ(RowOf(screen, 1).find("Monday full backup of dr"), std::string::npos) << screen;
    EXPECT_EQ(RowOf(screen, 24).substr(0, 26), "PgUp/PgDn/Home/End/TAB/ESC");
    EXPECT_NE(RowOf(screen, 25).find("Line # 0"), std::string::npos) << screen;
    session_->SendKeys("PageDown");
    ASSERT_TRUE(session_->WaitFor("Line # 11")) << session_->Screen();  // the last page: 34 - 23
    EXPECT_EQ(RowOf(session_->Screen(), 1).substr(0, 10), "FILE11.DAT");
    session_->SendKeys("Home");
    ASSERT_TRUE(session_->WaitFor("Line # 0")) << session_->Screen();
    session_->SendKeys("End");
    ASSERT_TRUE(session_->WaitFor("Line # 11")) << session_->Screen();
    screen = session_->Screen();
    EXPECT_EQ(RowOf(screen, 23).substr(0, 12), "REPORT.DOC  ") << screen;
    EXPECT_NE(RowOf(screen, 23).find("Quarterly figures"), std::string::npos) << screen;
    EXPECT_NE(RowOf(screen, 23).find(kBar + "Tuesday"), std::string::npos) << screen;
    session_->SendKeys("Escape");
    ASSERT_TRUE(WaitForMainMenuAlone(10000)) << session_->Screen();
    const std::string listing = ReadBytes(cms_ / "VAULTIX.TXT");
    EXPECT_EQ(listing.substr(0, 12 + 1 + 9 + 1 + 32 + 1 + 23 + 2),
              "CONFIG.SYS  \xBA" "512      \xBA" + std::string(32, ' ') + "\xBA" "Monday full backup of d\r\n");
    EXPECT_EQ(std::count(listing.begin(), listing.end(), '\n'), 34);
  }

  // Search: the choice left by "Log new files? " starts on Description; that answer
  // makes "Do another search? " start on Yes.
  void SearchByDescription() {
    session_->Type("4");
    ASSERT_TRUE(session_->WaitFor("Browse Menu")) << session_->Screen();
    session_->Type("3");
    ASSERT_TRUE(session_->WaitFor("Search by: ")) << session_->Screen();
    session_->SendKeys("Enter");
    ASSERT_TRUE(session_->WaitFor("Enter string to find: ")) << session_->Screen();
    session_->Type("quarterly");
    session_->SendKeys("Enter");
    ASSERT_TRUE(session_->WaitFor("End of List")) << session_->Screen();
    EXPECT_EQ(RowOf(session_->Screen(), 1).substr(0, 12), "REPORT.DOC  ");
    EXPECT_EQ(ReadBytes(cms_ / "TAPESCH.TXT"), "REPORT.DOC  \xBA" "1234   \xBA" "Quarterly figures" +
                                                   std::string(15, ' ') + "\xBA" "Tuesday\r\n");
    session_->SendKeys("Enter");
    ASSERT_TRUE(session_->WaitFor("Do another search? ")) << session_->Screen();
    session_->SendKeys("Enter");
    ASSERT_TRUE(session_->WaitFor("Search by: ")) << session_->Screen();
  }

  // From "Search by: ": by name; Filename as the answer makes "Do another search? "
  // start on No, back to the main menu.
  void SearchByNameThenStop() {
    session_->SendKeys("Up");
    session_->SendKeys("Enter");
    ASSERT_TRUE(session_->WaitFor("Enter filename to find (NO Wildcards): ")) << session_->Screen();
    session_->Type("file0");
    session_->SendKeys("Enter");
    ASSERT_TRUE(session_->WaitFor("End of List")) << session_->Screen();
    const std::string screen = session_->Screen();
    EXPECT_EQ(RowOf(screen, 1).substr(0, 12), "FILE01.DAT  ") << screen;
    EXPECT_EQ(RowOf(screen, 9).substr(0, 12), "FILE09.DAT  ") << screen;
    const std::string found = ReadBytes(cms_ / "TAPESCH.TXT");
    EXPECT_EQ(std::count(found.begin(), found.end(), '\n'), 9);
    EXPECT_EQ(found.substr(0, 12 + 1 + 7 + 1 + 32 + 1 + 29 + 2),
              "FILE01.DAT  \xBA" "1      \xBA" + std::string(32, ' ') + "\xBA" "Monday full backup of drive C\r\n");
    session_->SendKeys("Enter");
    ASSERT_TRUE(session_->WaitFor("Do another search? ")) << session_->Screen();
    session_->SendKeys("Enter");
    ASSERT_TRUE(WaitForMainMenuAlone(10000)) << session_->Screen();
  }

  // Exit removes the listing and the search result.
  void ExitCleansUp() {
    session_->Type("7");
    ASSERT_TRUE(session_->WaitFor("[exit 0]", 20000)) << session_->Screen();
    EXPECT_FALSE(fs::exists(cms_ / "VAULTIX.TXT"));
    EXPECT_FALSE(fs::exists(cms_ / "TAPESCH.TXT"));
  }
};

TEST_F(BrowseInTerminal, LogThenListPageAndSearch) {
  Start("", 20);
  ASSERT_NO_FATAL_FAILURE(LogTheTape());
  Describe("REPORT.DOC ", "Quarterly figures");
  ASSERT_NO_FATAL_FAILURE(ListFilesPaged());
  ASSERT_NO_FATAL_FAILURE(SearchByDescription());
  ASSERT_NO_FATAL_FAILURE(SearchByNameThenStop());
  ExitCleansUp();
}

}  // namespace
}  // namespace e2e
