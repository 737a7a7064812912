#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "machine/console/headless.h"
#include "machine/console/key_codes.h"
#include "machine/console/session.h"
#include "machine/dos/environment.h"
#include "machine/dos/files.h"
#include "platform/swap.h"
#include "tests/support/scratch_directory.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

const fs::path kCommandCom = fs::path(VAULTIX_BUILD_DIR) / "dos" / "COMMAND.COM";
const fs::path kTestChild =
    fs::path(VAULTIX_BUILD_DIR) / "tests" / "machine" / "process" / "process_test_child";

// A scratch directory as the DOS current directory, COMSPEC naming the built
// command interpreter (by the DOS paths of their host paths on the default drive
// setting).
class SwapRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kCommandCom)) << "build COMMAND.COM (target command_com) first";
    for (char drive = 'A'; drive <= 'Z'; ++drive) {
      unsetenv((std::string("DOS_DRIVE_") + drive).c_str());
    }
    machine::dos::ResetDrives();
    machine::StartHeadless();
    ASSERT_EQ(machine::dos::ChangeDirectory(machine::dos::DosPathOf(directory_.string()).value),
              machine::dos::Error::None);
    machine::dos::SetEnvironment("COMSPEC", machine::dos::DosPathOf(kCommandCom.string()).value);
  }
  void TearDown() override { machine::dos::IgnoreError(machine::dos::ChangeDirectory("/")); }

  void WriteFile(const std::string& name, const std::string& text) {
    std::ofstream(directory_ / name, std::ios::binary) << text;
  }
  std::string ReadFile(const std::string& name) {
    std::ifstream file(directory_ / name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }
  uint16_t Run(std::string_view command) {
    return SwapAndRun("temp3$$.$$$", 8, 35, 640, 1156, 1, 1, command);
  }

  // A valid DOS name: an alias would be renumbered as parallel tests add and
  // remove their own directories beside it.
  const test_support::ScratchDirectory scratch_;
  const fs::path directory_ = scratch_.path();
};

TEST_F(SwapRunTest, RunsABatchFileThroughComspec) {
  WriteFile("RUN.BAT", "@ECHO OFF\r\nECHO ran> OUT.TXT\r\nCOPY OUT.TXT COPY.TXT\r\n");
  EXPECT_EQ(Run("RUN.BAT"), 0);
  EXPECT_NE(SwapFinish(), 0);
  EXPECT_EQ(ReadFile("OUT.TXT"), "ran\r\n");
  EXPECT_EQ(ReadFile("COPY.TXT"), "ran\r\n");
  EXPECT_FALSE(fs::exists(directory_ / "temp3$$.$$$"));
  EXPECT_FALSE(fs::exists(directory_ / "TEMP3$$.$$$"));
}

TEST_F(SwapRunTest, TheHotKeyEndsTheChildAndSwapFinishSaysSo) {
  fs::copy_file(kTestChild, directory_ / "WAITER.EXE");
  machine::headless::QueueKey(machine::key::kAltH);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Run("WAITER.EXE wait"), 0);
  EXPECT_EQ(SwapFinish(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

  // The next ordinary run lets the caller go on again.
  WriteFile("RUN.BAT", "@ECHO OFF\r\n");
  EXPECT_EQ(Run("RUN.BAT"), 0);
  EXPECT_NE(SwapFinish(), 0);
}

TEST_F(SwapRunTest, CommandsOfUpTo124CharactersRun) {
  struct Case {
    size_t length;
    bool runs;
  };
  for (Case c : {Case{124, true}, Case{125, false}}) {
    fs::remove(directory_ / "OUT.TXT");
    std::string prefix = "ECHO ";
    std::string suffix = "> OUT.TXT";
    std::string command = prefix + std::string(c.length - prefix.size() - suffix.size(), 'x') + suffix;
    ASSERT_EQ(command.size(), c.length);
    uint16_t status = Run(command);
    EXPECT_EQ(status == 0, c.runs) << c.length;
    EXPECT_EQ(fs::exists(directory_ / "OUT.TXT"), c.runs) << c.length;
    EXPECT_NE(SwapFinish(), 0) << c.length;
  }
}

TEST_F(SwapRunTest, AComspecThatCannotStartRunsNothing) {
  WriteFile("RUN.BAT", "@ECHO OFF\r\nECHO ran> OUT.TXT\r\n");
  const std::string directory = machine::dos::DosPathOf(directory_.string()).value;
  for (std::string comspec : {std::string("C:\\NOSUCH\\COMMAND.COM"), directory}) {
    machine::dos::SetEnvironment("COMSPEC", comspec);
    EXPECT_NE(Run("RUN.BAT"), 0) << comspec;
    EXPECT_NE(SwapFinish(), 0) << comspec;
    EXPECT_FALSE(fs::exists(directory_ / "OUT.TXT")) << comspec;
  }
}

}  // namespace
}  // namespace platform
