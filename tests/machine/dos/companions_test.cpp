#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "machine/dos/companions.h"
#include "machine/dos/companions_directory.h"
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
  EXPECT_EQ(detail::CompanionsDirectory(), expected);
}

class CompanionsDirectoryTest : public testing::TempDriveTest {
 protected:
  // Runs the probe in a copy of this program at program_path (made unless it is
  // there already), expecting companions.
  static int RunProbe(const fs::path& program_path, const fs::path& companions) {
    fs::create_directories(program_path.parent_path());
    if (!fs::exists(program_path)) fs::copy_file("/proc/self/exe", program_path);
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

  // A copy of this program with directory written into its companions record, as
  // the install writes it. The empty record is looked for whole, so that the
  // marker's text elsewhere in this test program is not taken for it.
  static void CopyWithInstalledDirectory(const fs::path& program_path, const std::string& directory) {
    std::ifstream in("/proc/self/exe", std::ios::binary);
    std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string empty = std::string(kInstalledCompanionsMarker) + std::string(2 + kInstalledCompanionsRoom, '\0');
    const std::size_t at = image.find(empty);
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(image.find(empty, at + 1), std::string::npos) << "two empty records";
    const InstalledCompanionsRecord record = *EncodeInstalledCompanions(directory);
    image.replace(at, record.size(), std::string(record.begin(), record.end()));
    fs::create_directories(program_path.parent_path());
    std::ofstream(program_path, std::ios::binary) << image;
    fs::permissions(program_path, fs::perms::owner_all);
  }
};

TEST_F(CompanionsDirectoryTest, AreLookedForRelativeToTheRunningProgram) {
  struct Case {
    const char* program;
    std::vector<const char*> holding;  // directories with a COMMAND.COM
    const char* companions;            // the one expected
  };
  const Case cases[] = {
      {"prefix/bin/program", {"prefix/lib/vaultix/dos"}, "prefix/lib/vaultix/dos"},
      {"prefix/share/vaultix/diskette/program", {"prefix/lib/vaultix/dos"}, "prefix/lib/vaultix/dos"},
      {"build/bin/program", {"build/dos"}, "build/dos"},
      {"flat/program", {"flat/dos"}, "flat/dos"},
      {"together/program", {"together"}, "together"},
      {"both/bin/program", {"both/bin", "both/lib/vaultix/dos"}, "both/bin"},
      {"mixed/bin/program", {"mixed/dos", "mixed/lib/vaultix/dos"}, "mixed/lib/vaultix/dos"},
  };
  for (const Case& c : cases) {
    for (const char* directory : c.holding) MakeInterpreter(root_ / directory);
    EXPECT_EQ(RunProbe(root_ / c.program, root_ / c.companions), 0) << c.program;
  }
}

// A copy that the installer put in a user's directory has nothing of its own
// installation around it; a DOS directory beside that one must not be taken.
TEST_F(CompanionsDirectoryTest, ACopyFarFromItsInstallationUsesTheDirectoryWrittenIntoIt) {
  MakeInterpreter(root_ / "usr/lib/vaultix/dos");
  MakeInterpreter(root_ / "disk/dos");
  const fs::path copy = root_ / "disk/tape/VAULTIX.EXE";
  CopyWithInstalledDirectory(copy, (root_ / "usr/lib/vaultix/dos").string());
  if (HasFatalFailure()) return;
  EXPECT_EQ(RunProbe(copy, root_ / "usr/lib/vaultix/dos"), 0);
}

TEST_F(CompanionsDirectoryTest, FallBackToTheBuildTree) {
  EXPECT_EQ(RunProbe(root_ / "lonely/bin/program",
                     fs::weakly_canonical(VAULTIX_BUILD_DIR "/dos")),
            0);
}

}  // namespace
}  // namespace machine::dos
