// A logging pass of the catalog program in a real terminal: a catalog named on the
// command line, a tape of two labelled volumes, the tape program run through the
// batch files, the listing converted and sorted, the work files removed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "tests/support/tmux_session.h"

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CatalogLoggingInTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    // An 8.3 name, so that its host path, typed or in VAULTIX.CFG, is a DOS path.
    std::string pattern = (fs::temp_directory_path() / "vlXXXXXX").string();
    directory_ = mkdtemp(pattern.data());
    fs::create_directories(directory_ / "cms" / "DATA");
    std::ofstream(directory_ / "VAULTIX.CFG", std::ios::binary) << (directory_ / "cms").string() << "\r\n";
    MakeVolume(1, "First volume", {{"CONFIG.SYS", 512}, {"AUTOEXEC.BAT", 100}});
    MakeVolume(2, "Second volume", {{"CONFIG.SYS", 600}, {"README.TXT", 1500}});
  }
  void TearDown() override { fs::remove_all(directory_); }

  void MakeVolume(int n, const std::string& title,
                  std::initializer_list<std::pair<std::string, std::size_t>> files) {
    const fs::path content = directory_ / ("content" + std::to_string(n));
    fs::create_directories(content);
    for (const auto& [name, size] : files) std::ofstream(content / name) << std::string(size, 'x');
    fs::create_directories(directory_ / "tape");
    const std::string command = "tar --create --sort=name --file=" +
                                test_support::ShellQuote((directory_ / "tape" / ("VOL" + std::to_string(n) + ".TAR")).string()) +
                                " --label=" + test_support::ShellQuote(title) + " --directory=" +
                                test_support::ShellQuote(content.string()) + " .";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }

  std::string Program() const { return std::string(VAULTIX_BUILD_DIR) + "/bin/vaultix"; }
  fs::path directory_;
};

std::string Record(const std::string& name, int32_t size, int16_t volume) {
  std::string bytes(52, '\0');
  bytes[0] = static_cast<char>(name.size());
  bytes.replace(1, name.size(), name);
  for (int i = 0; i < 4; ++i) bytes[13 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
  bytes[50] = static_cast<char>(volume);
  return bytes;
}

std::string Title(const std::string& title) {
  std::string bytes(81, '\0');
  bytes[0] = static_cast<char>(title.size());
  bytes.replace(1, title.size(), title);
  return bytes;
}

TEST_F(CatalogLoggingInTerminal, CommandLinePassLogsEveryVolumeSortedWithoutDuplicates) {
  test_support::TmuxSession session(
      directory_.string(), "TAPE=" + test_support::ShellQuote((directory_ / "tape").string()) +
                               " VAULTIX_SPEED=20 " + Program() + " CAT");
  ASSERT_TRUE(session.WaitFor("[exit 0]", 60000)) << session.Screen();

  const fs::path cms = directory_ / "cms";
  EXPECT_EQ(ReadBytes(cms / "DATA" / "CAT.IND"), Title("First volume") + Title("Second volume"));
  // CONFIG.SYS was logged twice, neither with a description: the one that sorts
  // second (the later, of volume 2) survives.
  EXPECT_EQ(ReadBytes(cms / "DATA" / "CAT.DTA"),
            Record("AUTOEXEC.BAT", 100, 0) + Record("CONFIG.SYS ", 600, 1) + Record("README.TXT ", 1500, 1));
  EXPECT_FALSE(fs::exists(cms / "TAPEDIR.TXT"));
  EXPECT_FALSE(fs::exists(cms / "TAPE1.BAT"));
  EXPECT_FALSE(fs::exists(cms / "TAPETMP.111"));
  ASSERT_TRUE(fs::exists(cms / "VAULTIX.111"));
  EXPECT_EQ(fs::file_size(cms / "VAULTIX.111"), 0u);
  EXPECT_EQ(ReadBytes(cms / "TAPETMP.BAT").substr(0, 11), "@ECHO OFF\r\n");
}

}  // namespace
