// The catalog program in a real terminal, its CMS directory a long-named one given
// in VAULTIX.CFG by its alias: what appears beside it never turns the saved name
// into another directory, and a catalog given by its alias logs into its own two
// files only.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "tests/support/build_tree.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/tmux_session.h"

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Title(const std::string& title) {
  std::string bytes(81, '\0');
  bytes[0] = static_cast<char>(title.size());
  bytes.replace(1, title.size(), title);
  return bytes;
}

// Every file below a directory with its bytes.
std::map<std::string, std::string> Tree(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) files[fs::relative(entry.path(), root).string()] = ReadBytes(entry.path());
  }
  return files;
}

class SavedNamesInTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    // "Tape software B" is TAP~C7B6 on its own and beside any of the others.
    fs::create_directories(cms_ / "DATA");
    std::ofstream(directory_ / "VAULTIX.CFG", std::ios::binary) << DosPath(directory_) << "\\TAP~C7B6\r\n";
    const fs::path content = directory_ / "content";
    fs::create_directories(content);
    std::ofstream(content / "NOTES.TXT") << "notes";
    const std::string tar = "tar --create --file=" + test_support::ShellQuote((directory_ / "tape.tar").string()) +
                            " --label='New volume' --directory=" + test_support::ShellQuote(content.string()) + " .";
    ASSERT_EQ(std::system(tar.c_str()), 0);
  }

  static std::string DosPath(const fs::path& host) {
    std::string path = "C:";
    for (char c : host.string()) path += c == '/' ? '\\' : static_cast<char>(std::toupper(c));
    return path;
  }

  void RunProgram(const std::string& arguments) const {
    const std::string command = "TAPE=" + test_support::ShellQuote((directory_ / "tape.tar").string()) +
                                " VAULTIX_SPEED=0 " +
                                test_support::ShellQuote((test_support::BuildTree() / "bin" / "vaultix").string()) +
                                " " + arguments;
    test_support::TmuxSession session(directory_.string(), command);
    ASSERT_TRUE(session.WaitFor("[exit 0]", 60000)) << session.Screen();
  }

  const test_support::ScratchDirectory scratch_;
  const fs::path directory_ = scratch_.path();
  const fs::path cms_ = directory_ / "Tape software B";
};

// "Backup 2018.DTA" alone beside the pair of 2019: the pass into BAC~2AA6 (2018)
// makes 2018's index and leaves 2019's pair as it was; the siblings that appeared
// beside the CMS directory get nothing.
TEST_F(SavedNamesInTerminal, ALoneDataFileLogsIntoItsOwnPairInItsOwnDirectory) {
  WriteBytes(cms_ / "DATA" / "Backup 2019.DTA", std::string(52, '\0'));
  WriteBytes(cms_ / "DATA" / "Backup 2019.IND", Title("Old 2019 tape"));
  WriteBytes(cms_ / "DATA" / "Backup 2018.DTA", "");
  WriteBytes(directory_ / "Tape software A" / "DATA" / "KEEP.TXT", "keep");
  WriteBytes(directory_ / "TAPESO~1" / "DATA" / "KEEP.TXT", "keep");
  const auto siblings_before = Tree(directory_ / "Tape software A");
  const std::string y2019 = ReadBytes(cms_ / "DATA" / "Backup 2019.DTA") + ReadBytes(cms_ / "DATA" / "Backup 2019.IND");

  RunProgram("BAC~2AA6");
  EXPECT_EQ(ReadBytes(cms_ / "DATA" / "Backup 2018.IND"), Title("New volume"));
  EXPECT_EQ(ReadBytes(cms_ / "DATA" / "Backup 2018.DTA").size(), 52u);
  EXPECT_EQ(ReadBytes(cms_ / "DATA" / "Backup 2019.DTA") + ReadBytes(cms_ / "DATA" / "Backup 2019.IND"), y2019);
  EXPECT_EQ(Tree(directory_ / "Tape software A"), siblings_before);
  EXPECT_EQ(Tree(directory_ / "TAPESO~1"), (std::map<std::string, std::string>{{"DATA/KEEP.TXT", "keep"}}));
  EXPECT_FALSE(fs::exists(cms_ / "DATA" / "BAC~2AA6.IND"));
}

}  // namespace
