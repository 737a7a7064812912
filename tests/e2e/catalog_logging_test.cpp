// A logging pass of the catalog program in a real terminal: a catalog named on the
// command line, a tape of two labelled volumes, the tape program run through the
// batch files, the listing converted and sorted, the work files removed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/mount.h>
#include <utility>
#include <vector>

#include "tests/support/build_tree.h"
#include "tests/support/scratch_directory.h"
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
    fs::create_directories(directory_ / "cms" / "DATA");
    std::ofstream(directory_ / "VAULTIX.CFG", std::ios::binary) << (directory_ / "cms").string() << "\r\n";
    MakeVolume(1, "First volume", {{"CONFIG.SYS", 512}, {"AUTOEXEC.BAT", 100}});
    MakeVolume(2, "Second volume", {{"CONFIG.SYS", 600}, {"README.TXT", 1500}});
  }

  void MakeVolume(int n, const std::string& title,
                  const std::vector<std::pair<std::string, std::size_t>>& files,
                  const std::string& tape = "tape") {
    const fs::path content = directory_ / (tape + "content" + std::to_string(n));
    fs::create_directories(content);
    for (const auto& [name, size] : files) std::ofstream(content / name) << std::string(size, 'x');
    fs::create_directories(directory_ / tape);
    const std::string command = "tar --create --sort=name --file=" +
                                test_support::ShellQuote((directory_ / tape / ("VOL" + std::to_string(n) + ".TAR")).string()) +
                                " --label=" + test_support::ShellQuote(title) + " --directory=" +
                                test_support::ShellQuote(content.string()) + " .";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }

  std::string Program() const {
    return test_support::ShellQuote((test_support::BuildTree() / "bin" / "vaultix").string());
  }
  std::string TapeSetting() const {
    return "TAPE=" + test_support::ShellQuote((directory_ / "tape").string()) + " VAULTIX_SPEED=20 ";
  }
  // An 8.3 name, so that its host path, typed or in VAULTIX.CFG, is a DOS path.
  const test_support::ScratchDirectory scratch_;
  const fs::path directory_ = scratch_.path();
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

// The catalog of one pass over the two volumes, and no work file of the pass left.
void ExpectOneCleanPass(const fs::path& cms) {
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

TEST_F(CatalogLoggingInTerminal, CommandLinePassLogsEveryVolumeSortedWithoutDuplicates) {
  test_support::TmuxSession session(directory_.string(), TapeSetting() + Program() + " CAT");
  ASSERT_TRUE(session.WaitFor("[exit 0]", 60000)) << session.Screen();
  ExpectOneCleanPass(directory_ / "cms");
}

// A pass killed after the tape was read leaves the listing of its tape in TAPEDIR.TXT
// and, killed between the two searches, the whole-tape search in TAPETMP.111. Made
// here by the tape program itself from another tape, as the batch files make them.
TEST_F(CatalogLoggingInTerminal, WorkFilesOfAKilledPassNeverReachTheNextCatalog) {
  MakeVolume(1, "Old tape", {{"OLD.TXT", 3}, {"CONFIG.SYS", 9}}, "oldtape");
  const fs::path cms = directory_ / "cms";
  const std::string tape_program = "cd " + test_support::ShellQuote(cms.string()) + " && TAPE=" +
                                   test_support::ShellQuote((directory_ / "oldtape").string()) + " " +
                                   test_support::ShellQuote((test_support::BuildTree() / "dos" / "TAPE.EXE").string()) +
                                   " search ";
  struct Case {
    bool listing;        // TAPEDIR.TXT left
    bool search_output;  // TAPETMP.111 left
  };
  for (const Case c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
    fs::remove_all(cms / "DATA");
    fs::create_directories(cms / "DATA");
    if (c.listing) {
      ASSERT_EQ(std::system((tape_program + "'\\*.*' /p /v=1 '/l=\"\"' > TAPEDIR.TXT").c_str()), 0);
      ASSERT_NE(ReadBytes(cms / "TAPEDIR.TXT").find("OLD.TXT"), std::string::npos);
    }
    if (c.search_output) {
      ASSERT_EQ(std::system((tape_program + "'*.*' /s /p >> TAPETMP.111").c_str()), 0);
      ASSERT_NE(ReadBytes(cms / "TAPETMP.111").find("Volume title: Old tape"), std::string::npos);
    }
    test_support::TmuxSession session(directory_.string(), TapeSetting() + Program() + " CAT");
    ASSERT_TRUE(session.WaitFor("[exit 0]", 60000)) << session.Screen();
    SCOPED_TRACE(std::string("left: ") + (c.listing ? "TAPEDIR.TXT " : "") + (c.search_output ? "TAPETMP.111" : ""));
    ExpectOneCleanPass(cms);
  }
}

// A catalog the user may not open (mode 000, the program run as an ordinary user):
// the message comes before the tape is read, the catalog stays as it was.
TEST_F(CatalogLoggingInTerminal, ACatalogThatCannotBeOpenedIsReportedBeforeTheTapeIsRead) {
  if (std::system("command -v setpriv > /dev/null") != 0) GTEST_SKIP() << "setpriv is needed to run as nobody";
  const fs::path cms = directory_ / "cms";
  const std::string catalog = Record("KEEP.TXT ", 1, 0);
  std::ofstream(cms / "DATA" / "CAT.DTA", std::ios::binary) << catalog;
  std::ofstream(cms / "DATA" / "CAT.IND", std::ios::binary) << Title("Kept");
  fs::permissions(directory_, fs::perms::all);
  fs::permissions(cms, fs::perms::all);
  fs::permissions(cms / "DATA", fs::perms::all);
  fs::permissions(cms / "DATA" / "CAT.DTA", fs::perms::none);
  const std::string as_nobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  const std::string readable = as_nobody + "test -r " + test_support::ShellQuote((cms / "DATA" / "CAT.DTA").string());
  if (std::system(readable.c_str()) == 0 || std::system((as_nobody + "true").c_str()) != 0) {
    GTEST_SKIP() << "cannot run as a user that mode 000 keeps out";
  }
  test_support::TmuxSession session(directory_.string(), TapeSetting() + as_nobody + Program() + " CAT");
  ASSERT_TRUE(session.WaitFor("Error - Can't open DATA\\CAT.DTA!", 20000)) << session.Screen();
  session.SendKeys("Enter");
  ASSERT_TRUE(session.WaitFor("[exit 1]", 20000)) << session.Screen();
  EXPECT_EQ(session.Screen().find("Runtime error"), std::string::npos) << session.Screen();
  EXPECT_FALSE(fs::exists(cms / "TAPETMP.BAT")) << "the tape was not read";
  EXPECT_FALSE(fs::exists(cms / "TAPEDIR.TXT"));
  fs::permissions(cms / "DATA" / "CAT.DTA", fs::perms::owner_read);
  EXPECT_EQ(ReadBytes(cms / "DATA" / "CAT.DTA"), catalog);
}

// The disk fills while the listing is written: the CMS directory is a small tmpfs
// that holds the whole-tape search (about 34 KB), its members (TAPEDIR.MEM) and a
// catalog of one record, but not TAPEDIR.TXT growing by the second volume's listing
// beside it (96 KB), or not even the whole-tape search (48 KB), which the disk cut
// short. Either way the user reads that the disk is full, not that the tape is
// damaged, and the catalog stays as it was.
TEST_F(CatalogLoggingInTerminal, AListingCutShortByAFullDiskIsReportedAndNotLogged) {
  const auto files = [](int count) {
    std::vector<std::pair<std::string, std::size_t>> names;
    for (int k = 0; k < count; ++k) names.emplace_back("F" + std::to_string(1000 + k) + ".TXT", 1);
    return names;
  };
  fs::remove_all(directory_ / "tape");
  MakeVolume(1, "Small", files(40));
  MakeVolume(2, "Large", files(700));
  const std::string catalog = Record("OLD.TXT ", 3, 0);
  const std::string titles = Title("Old tape");
  const fs::path cms = directory_ / "cms";
  for (const char* size : {"size=96k", "size=48k"}) {
    SCOPED_TRACE(size);
    fs::remove_all(cms);
    fs::create_directories(cms);
    if (mount("tmpfs", cms.c_str(), "tmpfs", 0, size) != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
    struct Unmount {  // also when an assertion ends the test early
      const fs::path& at;
      ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
    } unmount{cms};
    fs::create_directories(cms / "DATA");
    std::ofstream(cms / "DATA" / "CAT.DTA", std::ios::binary) << catalog;
    std::ofstream(cms / "DATA" / "CAT.IND", std::ios::binary) << titles;
    {
      test_support::TmuxSession session(directory_.string(), TapeSetting() + Program() + " CAT");
      ASSERT_TRUE(session.WaitFor("Error - Not enough disk space for the tape's listing!", 60000)) << session.Screen();
      EXPECT_EQ(session.Screen().find("damaged"), std::string::npos) << session.Screen();
      session.SendKeys("Enter");
      ASSERT_TRUE(session.WaitFor("[exit 1]", 20000)) << session.Screen();
    }
    EXPECT_EQ(ReadBytes(cms / "DATA" / "CAT.DTA"), catalog);
    EXPECT_EQ(ReadBytes(cms / "DATA" / "CAT.IND"), titles);
    EXPECT_FALSE(fs::exists(cms / "TAPEDIR.TXT"));
    EXPECT_FALSE(fs::exists(cms / "TAPETMP.111"));
  }
}

// Sparse members of 3 GB and 5 GB, a small file between them in the tape's order:
// each big one is logged with the largest size a record holds.
TEST_F(CatalogLoggingInTerminal, FilesOf2GBAndMoreAreLoggedWithTheLargestSize) {
  const fs::path content = directory_ / "bigcontent";
  fs::create_directories(content);
  fs::resize_file((std::ofstream(content / "HUGE3G.DAT"), content / "HUGE3G.DAT"), 3ull << 30);
  fs::resize_file((std::ofstream(content / "HUGE5G.DAT"), content / "HUGE5G.DAT"), 5ull << 30);
  std::ofstream(content / "SMALL.TXT") << "x";
  fs::remove_all(directory_ / "tape");
  fs::create_directories(directory_ / "tape");
  const std::string command = "tar --create --sparse --file=" +
                              test_support::ShellQuote((directory_ / "tape" / "VOL1.TAR").string()) +
                              " --label=Big --directory=" + test_support::ShellQuote(content.string()) +
                              " HUGE5G.DAT SMALL.TXT HUGE3G.DAT";
  ASSERT_EQ(std::system(command.c_str()), 0);
  test_support::TmuxSession session(directory_.string(), TapeSetting() + Program() + " BIG");
  ASSERT_TRUE(session.WaitFor("[exit 0]", 60000)) << session.Screen();
  EXPECT_EQ(ReadBytes(directory_ / "cms" / "DATA" / "BIG.DTA"),
            Record("HUGE3G.DAT ", 2147483647, 0) + Record("HUGE5G.DAT ", 2147483647, 0) +
                Record("SMALL.TXT ", 1, 0));
}

}  // namespace
