// The catalog program in a real terminal: first start through the configuration
// dialog, the main menu, Esc, the notice of item 6, and Exit.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/build_tree.h"
#include "tests/support/tmux_session.h"

namespace {

class CatalogProgramInTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    // An 8.3 name, so that its host path, typed or in VAULTIX.CFG, is a DOS path.
    std::string pattern = (std::filesystem::temp_directory_path() / "vmXXXXXX").string();
    directory_ = mkdtemp(pattern.data());
    std::filesystem::create_directories(directory_ / "cms" / "DATA");
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  std::string Program() const {
    return test_support::ShellQuote((test_support::BuildTree() / "bin" / "vaultix").string());
  }
  std::filesystem::path directory_;
};

TEST_F(CatalogProgramInTerminal, FirstStartAsksForTheDirectoryThenShowsTheMenu) {
  test_support::TmuxSession session(directory_.string(), "VAULTIX_SPEED=20 " + Program());
  ASSERT_TRUE(session.WaitFor("Error - Can't locate VAULTIX.CFG!, Press ANY key"));
  session.SendKeys("Enter");
  ASSERT_TRUE(session.WaitFor("What directory is the CMS tape software located in ->"));
  session.Type(directory_.string() + "/cms");
  session.SendKeys("Enter");
  ASSERT_TRUE(session.WaitFor("Log New Files"));
  const std::string screen = session.Screen();
  EXPECT_NE(screen.find("Tape Cataloger"), std::string::npos);
  EXPECT_NE(screen.find("Quenmark"), std::string::npos);
  EXPECT_NE(screen.find("Version 2.1"), std::string::npos);

  std::ifstream config(directory_ / "VAULTIX.CFG", std::ios::binary);
  std::string line1, line2;
  std::getline(config, line1);
  std::getline(config, line2);
  EXPECT_EQ(line1, directory_.string() + "/cms\r");
  EXPECT_EQ(line2, line1);
}

TEST_F(CatalogProgramInTerminal, EscStaysInTheMenuSixShowsTheNoticeSevenExits) {
  std::ofstream(directory_ / "VAULTIX.CFG", std::ios::binary) << (directory_ / "cms").string()
                                                                << "\r\n";
  test_support::TmuxSession session(directory_.string(), "VAULTIX_SPEED=20 " + Program());
  ASSERT_TRUE(session.WaitFor("Log New Files"));
  session.SendKeys("Escape");
  usleep(300000);
  EXPECT_NE(session.Screen().find("Exit"), std::string::npos);
  session.Type("6");
  ASSERT_TRUE(session.WaitFor("Command not implemented yet."));
  session.SendKeys("Enter");
  ASSERT_TRUE(session.WaitFor("Log New Files"));
  session.Type("7");
  ASSERT_TRUE(session.WaitFor("[exit 0]", 20000)) << session.Screen();
}

}  // namespace
