// The product's diskette fits a 1.44 MB diskette, and its installer refuses a
// target drive with less room than the files it copies (a small tmpfs as C:).
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/e2e/catalog_tape_fixture.h"
#include "tests/support/build_tree.h"
#include "tests/support/sanitized.h"
#include "tests/support/tmux_session.h"

namespace e2e {
namespace {

using test_support::ShellQuote;

const fs::path kDiskette = test_support::BuildTree() / "diskette";

TEST(Diskette, FitsA144MegabyteDiskette) {
  if (test_support::kSanitized) GTEST_SKIP() << "sanitized programs are several times bigger";
  std::uintmax_t total = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(kDiskette)) total += entry.file_size();
  EXPECT_GT(total, 0u);
  EXPECT_LE(total, 1474560u);
}

// RequiredSpace as stored in the diskette installer's block (leading spaces kept).
std::string StoredRequiredSpace() {
  const std::string image = ReadBytes(kDiskette / "INSTALL.EXE");
  const std::size_t block = image.find(std::string("\x08") + "INSTBOS1");
  if (block == std::string::npos) return "";
  return image.substr(block + 4891, static_cast<uint8_t>(image[block + 4890]));
}

class SmallDrive : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vaultix-small-XXXXXX").string();
    directory_ = mkdtemp(pattern.data());
    if (mount("tmpfs", directory_.c_str(), "tmpfs", 0, "size=200k") != 0)
      GTEST_SKIP() << "mounting a small tmpfs needs root";
    mounted_ = true;
  }
  void TearDown() override {
    if (mounted_) umount(directory_.c_str());
    fs::remove_all(directory_);
  }

  fs::path directory_;
  bool mounted_ = false;
};

TEST_F(SmallDrive, TheInstallerRefusesItBeforeCopyingAnything) {
  const std::string required = StoredRequiredSpace();
  ASSERT_EQ(required.size(), 8u) << required;
  ASSERT_GT(std::stoll(required), 200 * 1024) << "the product fits the small drive; the test shows nothing";
  test_support::TmuxSession session(
      kDiskette.string(), "env DOS_DRIVE_A=" + ShellQuote(kDiskette.string()) + " DOS_DRIVE_C=" +
                              ShellQuote(directory_.string()) + " VAULTIX_SPEED=0 TERM=xterm-256color ./INSTALL.EXE");
  ASSERT_TRUE(session.WaitFor("IMPORTANT !!")) << session.Screen();
  session.SendKeys("Enter");
  ASSERT_TRUE(session.WaitFor("Needs " + required + " bytes - only  204800 available")) << session.Screen();
  session.SendKeys("Enter");
  ASSERT_TRUE(session.WaitFor("[exit 1]")) << session.Screen();
  EXPECT_FALSE(fs::exists(directory_ / "TAPE" / "VAULTIX.EXE"));
}

}  // namespace
}  // namespace e2e
