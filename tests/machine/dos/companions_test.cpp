#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "machine/dos/environment.h"
#include "temp_drive.h"

namespace machine::dos {
namespace {

namespace fs = std::filesystem;

constexpr const char* kExpectation = "VAULTIX_EXPECT_COMPANIONS";

// Run inside a copy of this test program: checks what the copy finds.
TEST(CompanionsProbe, MatchesExpectation) {
  const char* expected = std::getenv(kExpectation);
  if (expected == nullptr) GTEST_SKIP() << "only run by CompanionsDirectory tests";
  EXPECT_EQ(CompanionsDirectory(), expected);
}

class CompanionsDirectoryTest : public testing::TempDriveTest {
 protected:
  // Runs the probe in a copy of this program at program_path, expecting companions.
  static int RunProbe(const fs::path& program_path, const fs::path& companions) {
    fs::create_directories(program_path.parent_path());
    fs::copy_file("/proc/self/exe", program_path);
    std::string command = std::string(kExpectation) + "='" + companions.string() + "' '" +
                          program_path.string() +
                          "' --gtest_filter=CompanionsProbe.MatchesExpectation >/dev/null 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  static void MakeInterpreter(const fs::path& directory) {
    fs::create_directories(directory);
    std::ofstream(directory / "COMMAND.COM") << "#!/bin/sh\n";
  }
};

TEST_F(CompanionsDirectoryTest, AreLookedForBesideTheRunningProgram) {
  struct Case {
    const char* program;
    const char* companions;
  };
  const Case cases[] = {
      {"installed/bin/program", "installed/dos"},
      {"flat/program", "flat/dos"},
      {"together/program", "together"},
  };
  for (const Case& c : cases) {
    MakeInterpreter(root_ / c.companions);
    EXPECT_EQ(RunProbe(root_ / c.program, root_ / c.companions), 0) << c.program;
  }
}

TEST_F(CompanionsDirectoryTest, FallBackToTheBuildTree) {
  EXPECT_EQ(RunProbe(root_ / "lonely/bin/program",
                     fs::weakly_canonical(VAULTIX_BUILD_DIR "/dos")),
            0);
}

}  // namespace
}  // namespace machine::dos
