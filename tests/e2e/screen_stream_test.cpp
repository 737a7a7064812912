// What the terminal receives while children run: a whole installation from the
// product's diskette, a whole logging pass of a small tape, and a logging pass whose
// tape program fails, each enter the alternate screen once at the start and leave it
// once at the end, never in between.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/build_tree.h"
#include "tests/support/installation_walk.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using test_support::ShellQuote;
using test_support::TmuxSession;

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

size_t Count(const std::string& bytes, const std::string& sequence) {
  size_t count = 0;
  for (size_t at = bytes.find(sequence); at != std::string::npos; at = bytes.find(sequence, at + 1)) ++count;
  return count;
}

// Every way a terminal is told to enter or leave its alternate screen.
const std::vector<std::string> kEnter = {"\x1B[?1049h", "\x1B[?1047h", "\x1B[?47h"};
const std::vector<std::string> kLeave = {"\x1B[?1049l", "\x1B[?1047l", "\x1B[?47l"};

void ExpectOneEnterAndOneLeave(const std::string& bytes) {
  size_t enters = 0, leaves = 0;
  for (const std::string& s : kEnter) enters += Count(bytes, s);
  for (const std::string& s : kLeave) leaves += Count(bytes, s);
  EXPECT_EQ(enters, 1u);
  EXPECT_EQ(leaves, 1u);
  EXPECT_LT(bytes.find("\x1B[?1049h"), bytes.find("\x1B[?1049l"));
}

// The command run under script(1), which records every byte the terminal gets.
std::string Recorded(const fs::path& record, const std::string& command) {
  return "script -q -e -f -c " + ShellQuote(command) + " " + ShellQuote(record.string());
}

std::string CatalogProgram() { return ShellQuote((test_support::BuildTree() / "bin" / "vaultix").string()); }

TEST(ScreenStream, AWholeInstallationNeverLeavesTheProgramsScreen) {
  const fs::path diskette = test_support::BuildTree() / "diskette";
  ASSERT_TRUE(fs::exists(diskette / "INSTALL.EXE"));
  test_support::ScratchDirectory disk_c;
  const fs::path record = disk_c.path() / "typescript";
  {
    TmuxSession session(diskette.string(),
                        Recorded(record, "env DOS_DRIVE_A=" + ShellQuote(diskette.string()) +
                                             " DOS_DRIVE_C=" + ShellQuote(disk_c.path().string()) +
                                             " TERM=xterm-256color ./INSTALL.EXE"));
    ASSERT_TRUE(session.WaitFor("IMPORTANT !!")) << session.Screen();
    session.SendKeys("Enter");
    ASSERT_TRUE(session.WaitFor("Change To Application Directory?", 20000)) << session.Screen();
    ASSERT_TRUE(test_support::FinishInstallation(session));
  }
  ASSERT_TRUE(fs::exists(disk_c.path() / "TAPE" / "VAULTIX.EXE"));  // the copies ran
  ExpectOneEnterAndOneLeave(Contents(record));
}

// Every batch of the pass runs: the tape program's searches, the listing's copies and
// removals, and the clean-up at the end.
TEST(ScreenStream, AWholeLoggingPassStaysOnTheProgramsScreen) {
  test_support::ScratchDirectory directory;
  const fs::path cms = directory.path() / "cms";
  fs::create_directories(cms / "DATA");
  std::ofstream(directory.path() / "VAULTIX.CFG", std::ios::binary) << cms.string() << "\r\n";
  const fs::path content = directory.path() / "content";
  fs::create_directories(content);
  std::ofstream(content / "CONFIG.SYS") << std::string(512, 'x');
  std::ofstream(content / "README.TXT") << std::string(1500, 'x');
  fs::create_directories(directory.path() / "tape");
  const std::string tar = "tar --create --sort=name --label='First volume' --file=" +
                          ShellQuote((directory.path() / "tape" / "VOL1.TAR").string()) + " --directory=" +
                          ShellQuote(content.string()) + " .";
  ASSERT_EQ(std::system(tar.c_str()), 0);
  const fs::path record = directory.path() / "typescript";
  {
    TmuxSession session(directory.path().string(),
                        Recorded(record, "env TAPE=" + ShellQuote((directory.path() / "tape").string()) +
                                             " VAULTIX_SPEED=0 TERM=xterm-256color " +
                                             CatalogProgram() + " CAT"));
    ASSERT_TRUE(session.WaitFor("[exit 0]", 30000)) << session.Screen();
  }
  // The pass logged the volume's two files.
  ASSERT_TRUE(fs::exists(cms / "DATA" / "CAT.DTA"));
  EXPECT_EQ(fs::file_size(cms / "DATA" / "CAT.DTA"), 2 * 52u);
  ExpectOneEnterAndOneLeave(Contents(record));
}

TEST(ScreenStream, ALoggingPassWithAWrongTapeStaysOnTheProgramsScreen) {
  test_support::ScratchDirectory directory;
  fs::create_directories(directory.path() / "cms" / "DATA");
  std::ofstream(directory.path() / "VAULTIX.CFG", std::ios::binary)
      << (directory.path() / "cms").string() << "\r\n";
  const fs::path record = directory.path() / "typescript";
  {
    TmuxSession session(directory.path().string(),
                        Recorded(record, "env TAPE=" + ShellQuote((directory.path() / "no tape").string()) +
                                             " VAULTIX_SPEED=0 TERM=xterm-256color " +
                                             CatalogProgram() + " NEW"));
    // The tape program's message was cleared by its batch, on the PC screen; its note
    // names the tape in the catalog program's box.
    ASSERT_TRUE(session.WaitFor("Error - Nothing logged: no volume of the tape could be read")) << session.Screen();
    EXPECT_EQ(session.Screen().find("TAPE:"), std::string::npos) << session.Screen();
    EXPECT_NE(session.Screen().find("no tape at " + (directory.path() / "no tape").string()), std::string::npos)
        << session.Screen();
    session.SendKeys("Enter");
    ASSERT_TRUE(session.WaitFor("[exit 1]")) << session.Screen();
  }
  ExpectOneEnterAndOneLeave(Contents(record));
}

}  // namespace
