// Browsing a catalog in a real terminal: a tape of two labelled volumes logged into a
// new catalog through the menu, then List Files paged through, and the search by
// description and by name with the remembered choice, back to the main menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

#include "tests/support/tmux_session.h"

namespace {

namespace fs = std::filesystem;

const std::string kBar = "\xE2\x95\x91";  // the double vertical line as the terminal shows it

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class BrowseInTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    // An 8.3 name, so that its host path, typed or in VAULTIX.CFG, is a DOS path.
    std::string pattern = (fs::temp_directory_path() / "vbXXXXXX").string();
    directory_ = mkdtemp(pattern.data());
    cms_ = directory_ / "cms";
    fs::create_directories(cms_ / "DATA");
    fs::create_directories(directory_ / "tape");
    std::ofstream(directory_ / "VAULTIX.CFG", std::ios::binary) << cms_.string() << "\r\n";
    const fs::path first = directory_ / "first";
    fs::create_directories(first);
    std::ofstream(first / "CONFIG.SYS") << std::string(512, 'c');
    std::ofstream(first / "README.TXT") << std::string(1500, 'r');
    for (int k = 1; k <= 30; ++k) {
      char name[16];
      std::snprintf(name, sizeof name, "FILE%02d.DAT", k);
      std::ofstream(first / name) << std::string(static_cast<std::size_t>(k), 'f');
    }
    const fs::path second = directory_ / "second";
    fs::create_directories(second);
    std::ofstream(second / "NOTES.TXT") << "notes";
    std::ofstream(second / "REPORT.DOC") << std::string(1234, 'd');
    MakeVolume("vol1.tar", "Monday full backup of drive C", first);
    MakeVolume("vol2.tar", "Tuesday", second);
  }
  void TearDown() override { fs::remove_all(directory_); }

  void MakeVolume(const std::string& file, const std::string& title, const fs::path& content) {
    const std::string command = "tar -cf " + test_support::ShellQuote((directory_ / "tape" / file).string()) +
                                " -V " + test_support::ShellQuote(title) + " -C " +
                                test_support::ShellQuote(content.string()) + " .";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }

  // The data file with a description written into one record's bytes.
  void Describe(const std::string& stored_name, const std::string& description) {
    const fs::path path = cms_ / "DATA" / "NEWCAT.DTA";
    std::string bytes = ReadBytes(path);
    for (std::size_t at = 0; at + 52 <= bytes.size(); at += 52) {
      if (bytes.compare(at + 1, stored_name.size(), stored_name) != 0) continue;
      bytes[at + 17] = static_cast<char>(description.size());
      bytes.replace(at + 18, description.size(), description);
    }
    std::ofstream(path, std::ios::binary) << bytes;
  }

  bool WaitForMainMenu(test_support::TmuxSession& session, int timeout_ms = 60000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (std::chrono::steady_clock::now() < deadline) {
      const std::string screen = session.Screen();
      if (screen.find("1    Log New Files") != std::string::npos && screen.find("7    Exit") != std::string::npos &&
          screen.find("Browse Menu") == std::string::npos && screen.find("Glimmet") == std::string::npos) {
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  std::string Program() const { return std::string(VAULTIX_BUILD_DIR) + "/bin/vaultix"; }

  fs::path directory_;
  fs::path cms_;
};

std::string Row(const std::string& screen, int row) {
  std::istringstream lines(screen);
  std::string line;
  for (int k = 1; k <= row && std::getline(lines, line); ++k) {
  }
  return line;
}

TEST_F(BrowseInTerminal, LogThenListPageAndSearch) {
  test_support::TmuxSession session(
      directory_.string(),
      "TAPE=" + test_support::ShellQuote((directory_ / "tape").string()) + " VAULTIX_SPEED=20 " + Program());
  ASSERT_TRUE(WaitForMainMenu(session, 10000)) << session.Screen();

  // Log the tape into a new catalog; "Yes" is left as the remembered choice.
  session.Type("1");
  ASSERT_TRUE(session.WaitFor("Directory: DATA\\*.DTA")) << session.Screen();
  session.Type("NEWCAT");
  session.SendKeys("Enter");
  ASSERT_TRUE(session.WaitFor("Log new files? ")) << session.Screen();
  session.SendKeys("Down");
  session.SendKeys("Enter");
  for (int wait = 0; wait < 1200 && !fs::exists(cms_ / "VAULTIX.111"); ++wait) usleep(50000);
  ASSERT_TRUE(WaitForMainMenu(session)) << session.Screen();
  ASSERT_EQ(fs::file_size(cms_ / "DATA" / "NEWCAT.DTA"), 34u * 52u);
  Describe("REPORT.DOC ", "Quarterly figures");

  // List Files: 34 lines, paged.
  session.Type("4");
  ASSERT_TRUE(session.WaitFor("Browse Menu")) << session.Screen();
  EXPECT_NE(session.Screen().find("6    Main Menu"), std::string::npos) << session.Screen();
  session.Type("1");
  ASSERT_TRUE(session.WaitFor("Glimmet")) << session.Screen();
  std::string screen = session.Screen();
  EXPECT_EQ(Row(screen, 1).substr(0, 12 + 3 + 9 + 3), "CONFIG.SYS  " + kBar + "512      " + kBar) << screen;
  EXPECT_NE(Row(screen, 1).find(kBar + "Monday full backup of d"), std::string::npos) << screen;
  EXPECT_EQ(Row(screen, 1).find("Monday full backup of dr"), std::string::npos) << screen;
  EXPECT_EQ(Row(screen, 24).substr(0, 26), "PgUp/PgDn/Home/End/TAB/ESC");
  EXPECT_NE(Row(screen, 25).find("Line # 0"), std::string::npos) << screen;
  session.SendKeys("PageDown");
  ASSERT_TRUE(session.WaitFor("Line # 11")) << session.Screen();  // the last page: 34 - 23
  EXPECT_EQ(Row(session.Screen(), 1).substr(0, 10), "FILE11.DAT");
  session.SendKeys("Home");
  ASSERT_TRUE(session.WaitFor("Line # 0")) << session.Screen();
  session.SendKeys("End");
  ASSERT_TRUE(session.WaitFor("Line # 11")) << session.Screen();
  screen = session.Screen();
  EXPECT_EQ(Row(screen, 23).substr(0, 12), "REPORT.DOC  ") << screen;
  EXPECT_NE(Row(screen, 23).find("Quarterly figures"), std::string::npos) << screen;
  EXPECT_NE(Row(screen, 23).find(kBar + "Tuesday"), std::string::npos) << screen;
  session.SendKeys("Escape");
  ASSERT_TRUE(WaitForMainMenu(session, 10000)) << session.Screen();
  const std::string listing = ReadBytes(cms_ / "VAULTIX.TXT");
  EXPECT_EQ(listing.substr(0, 12 + 1 + 9 + 1 + 32 + 1 + 23 + 2),
            "CONFIG.SYS  \xBA" "512      \xBA" + std::string(32, ' ') + "\xBA" "Monday full backup of d\r\n");
  EXPECT_EQ(std::count(listing.begin(), listing.end(), '\n'), 34);

  // Search: the choice left by "Log new files? " starts on Description.
  session.Type("4");
  ASSERT_TRUE(session.WaitFor("Browse Menu")) << session.Screen();
  session.Type("3");
  ASSERT_TRUE(session.WaitFor("Search by: ")) << session.Screen();
  session.SendKeys("Enter");
  ASSERT_TRUE(session.WaitFor("Enter string to find: ")) << session.Screen();
  session.Type("quarterly");
  session.SendKeys("Enter");
  ASSERT_TRUE(session.WaitFor("End of List")) << session.Screen();
  EXPECT_EQ(Row(session.Screen(), 1).substr(0, 12), "REPORT.DOC  ");
  EXPECT_EQ(ReadBytes(cms_ / "TAPESCH.TXT"), "REPORT.DOC  \xBA" "1234   \xBA" "Quarterly figures" +
                                                 std::string(15, ' ') + "\xBA" "Tuesday\r\n");
  session.SendKeys("Enter");
  // Description was the answer, so "Do another search? " starts on Yes.
  ASSERT_TRUE(session.WaitFor("Do another search? ")) << session.Screen();
  session.SendKeys("Enter");
  ASSERT_TRUE(session.WaitFor("Search by: ")) << session.Screen();
  session.SendKeys("Up");
  session.SendKeys("Enter");
  ASSERT_TRUE(session.WaitFor("Enter filename to find (NO Wildcards): ")) << session.Screen();
  session.Type("file0");
  session.SendKeys("Enter");
  ASSERT_TRUE(session.WaitFor("End of List")) << session.Screen();
  screen = session.Screen();
  EXPECT_EQ(Row(screen, 1).substr(0, 12), "FILE01.DAT  ") << screen;
  EXPECT_EQ(Row(screen, 9).substr(0, 12), "FILE09.DAT  ") << screen;
  const std::string found = ReadBytes(cms_ / "TAPESCH.TXT");
  EXPECT_EQ(std::count(found.begin(), found.end(), '\n'), 9);
  EXPECT_EQ(found.substr(0, 12 + 1 + 7 + 1 + 32 + 1 + 29 + 2),
            "FILE01.DAT  \xBA" "1      \xBA" + std::string(32, ' ') + "\xBA" "Monday full backup of drive C\r\n");
  session.SendKeys("Enter");
  // Filename was the answer: "Do another search? " starts on No.
  ASSERT_TRUE(session.WaitFor("Do another search? ")) << session.Screen();
  session.SendKeys("Enter");
  ASSERT_TRUE(WaitForMainMenu(session, 10000)) << session.Screen();

  session.Type("7");
  ASSERT_TRUE(session.WaitFor("[exit 0]", 20000)) << session.Screen();
  EXPECT_FALSE(fs::exists(cms_ / "VAULTIX.TXT"));
  EXPECT_FALSE(fs::exists(cms_ / "TAPESCH.TXT"));
}

}  // namespace
