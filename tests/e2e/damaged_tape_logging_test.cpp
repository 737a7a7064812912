// Logging passes of the catalog program in tmux on tapes that are not all sound: a
// stray file and a cut volume beside a good one, a tape of no archive, and no tape
// at all. The user reads in a box what was skipped or damaged and why; every good
// volume is logged; "Tape Backup program not found!" never shows, as the program is
// there.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/catalog_tape_fixture.h"

namespace e2e {
namespace {

class DamagedTapeLogging : public CatalogTerminalTest {
 protected:
  // From the main menu: "1", a new catalog name, "Yes", and the box of notes up.
  void LogUntilTheNotes(const std::string& name, const std::string& heading) {
    StartLoggingIntoNewCatalog(name);
    ASSERT_TRUE(session_->WaitFor(heading, 30000)) << session_->Screen();
  }

  void StartWithoutTape() {
    session_ = std::make_unique<test_support::TmuxSession>(directory_.string(),
                                                           "env -u TAPE VAULTIX_SPEED=0 " + test_support::ShellQuote(ProgramPath().string()));
  }

  std::vector<std::string> LoggedNames(const std::string& catalog) {
    std::vector<std::string> names;
    for (const Entry& entry : DataRecords(cms_ / "DATA" / (catalog + ".DTA"))) names.push_back(entry.name);
    return names;
  }
};

TEST_F(DamagedTapeLogging, SkippedAndDamagedVolumesAreNamedAndTheRestIsLogged) {
  MakeVolume(1, "Good Monday", {{"CONFIG.SYS", 512}, {"AUTOEXEC.BAT", 100}});
  MakeVolume(2, "Cut Tuesday", {{"AAA.TXT", 10}, {"BIG.DAT", 100000}, {"ZZZ.TXT", 5}});
  fs::resize_file(tape_ / "vol2.tar", 20000);
  std::ofstream(tape_ / "README.TXT") << "Monday and Tuesday\n";
  Start();
  ASSERT_NO_FATAL_FAILURE(LogUntilTheNotes("WEEK", "Error - Part of the tape is skipped or damaged"));
  const std::string screen = session_->Screen();
  EXPECT_NE(screen.find("README.TXT skipped: not an archive"), std::string::npos) << screen;
  EXPECT_NE(screen.find("volume 2 (Cut Tuesday, vol2.tar) damaged:"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Press any key to log the rest"), std::string::npos) << screen;
  session_->SendKeys("Enter");
  ASSERT_TRUE(WaitForMainMenu()) << session_->Screen();
  EXPECT_EQ(session_->Screen().find("not found"), std::string::npos);
  // The cut volume's files up to the damage (BIG.DAT's header is whole, its data cut),
  // each name with the blank after it, as the conversion keeps a name shorter than 12.
  EXPECT_EQ(LoggedNames("WEEK"),
            (std::vector<std::string>{"AAA.TXT ", "AUTOEXEC.BAT", "BIG.DAT ", "CONFIG.SYS "}));
  EXPECT_EQ(Titles(cms_ / "DATA" / "WEEK.IND"), (std::vector<std::string>{"Good Monday", "Cut Tuesday"}));
}

// A fifo is read once, by the whole-tape search: each volume's search takes its
// volume from what that search kept, and the pass logs every volume at once.
TEST_F(DamagedTapeLogging, AFifoTapeIsLoggedWholeThoughItCanBeReadOnce) {
  MakeVolume(1, "Piped Monday", {{"CONFIG.SYS", 512}, {"AUTOEXEC.BAT", 100}});
  MakeVolume(2, "Piped Tuesday", {{"AAA.TXT", 10}});
  const fs::path volumes = tape_;
  tape_ = directory_ / "drive";
  ASSERT_EQ(mkfifo(tape_.c_str(), 0600), 0);
  using test_support::ShellQuote;
  const std::string writer = "timeout 60 sh -c " +
                             ShellQuote("cat " + ShellQuote((volumes / "vol1.tar").string()) + " " +
                                        ShellQuote((volumes / "vol2.tar").string()) + " > " +
                                        ShellQuote(tape_.string())) +
                             " 2>/dev/null &";
  ASSERT_EQ(std::system(writer.c_str()), 0);
  Start();
  const auto start = std::chrono::steady_clock::now();
  ASSERT_NO_FATAL_FAILURE(LogIntoNewCatalog("PIPED"));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  EXPECT_EQ(session_->Screen().find("Not every volume"), std::string::npos) << session_->Screen();
  EXPECT_EQ(LoggedNames("PIPED"), (std::vector<std::string>{"AAA.TXT ", "AUTOEXEC.BAT", "CONFIG.SYS "}));
  EXPECT_EQ(Titles(cms_ / "DATA" / "PIPED.IND"), (std::vector<std::string>{"Piped Monday", "Piped Tuesday"}));
}

TEST_F(DamagedTapeLogging, ATapeWithoutVolumesSaysWhyAndLogsNothing) {
  struct Case {
    std::string what;
    bool tape_set;
    std::string reason;  // on the screen
  };
  const std::vector<Case> cases = {
      {"no archive in the tape's directory", true, "junk.bin skipped: not an archive"},
      {"the TAPE variable not set", false, "no tape: the TAPE variable, which names it, is not set"},
  };
  std::ofstream(tape_ / "junk.bin") << std::string(3000, '\x7F');
  for (const Case& c : cases) {
    if (c.tape_set) {
      Start();
    } else {
      StartWithoutTape();
    }
    ASSERT_NO_FATAL_FAILURE(LogUntilTheNotes("NONE", "Error - Nothing logged: no volume of the tape could be read"));
    EXPECT_NE(session_->Screen().find(c.reason), std::string::npos) << c.what << "\n" << session_->Screen();
    session_->SendKeys("Enter");
    ASSERT_TRUE(WaitForMainMenu()) << c.what << "\n" << session_->Screen();
    EXPECT_EQ(session_->Screen().find("not found"), std::string::npos) << c.what;
    EXPECT_FALSE(fs::exists(cms_ / "DATA" / "NONE.DTA")) << c.what;
    EXPECT_FALSE(fs::exists(cms_ / "TAPETMP.111")) << c.what;
    session_.reset();
  }
}

}  // namespace
}  // namespace e2e
