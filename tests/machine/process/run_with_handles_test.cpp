// Child programs on DOS handles, as a command interpreter starts them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "child_fixture.h"
#include "machine/dos/files.h"
#include "machine/process/child.h"

namespace machine {
namespace {

namespace fs = std::filesystem;

class RunWithHandlesTest : public ChildTest {
 protected:
  void SetUp() override {
    ChildTest::SetUp();
    previous_directory_ = fs::current_path();
    // A valid DOS name: an alias would be renumbered as parallel tests add and
    // remove their own directories beside it.
    std::string pattern = "/tmp/vwXXXXXX";
    directory_ = mkdtemp(pattern.data());
  }
  void TearDown() override {
    fs::current_path(previous_directory_);
    dos::ResetDrives();
    fs::remove_all(directory_);
  }

  std::string Dos(const std::string& name) const { return dos::DosPathOf((directory_ / name).string()).value; }
  std::string Contents(const std::string& name) const {
    std::ifstream in(directory_ / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path previous_directory_;
  fs::path directory_;
};

TEST_F(RunWithHandlesTest, TheChildReadsAndWritesTheHandlesGiven) {
  std::ofstream(directory_ / "IN.TXT") << "typed ahead\n";
  const auto input = dos::Open(Dos("IN.TXT"), dos::OpenMode(dos::kRead, dos::kDenyNone));
  const auto output = dos::Create(Dos("OUT.TXT"));
  ASSERT_TRUE(input.ok() && output.ok());
  const ChildOutcome ran = RunWithStandardHandles(dos::DosPathOf("/bin/cat").value, {}, input.value, output.value);
  EXPECT_EQ(ran.start_error, dos::Error::None);
  EXPECT_EQ(ran.exit_code, 0);
  EXPECT_EQ(dos::Close(input.value), dos::Error::None);
  EXPECT_EQ(dos::Close(output.value), dos::Error::None);
  EXPECT_EQ(Contents("OUT.TXT"), "typed ahead\n");
}

TEST_F(RunWithHandlesTest, ExitCodesAndStartFailuresComeBack) {
  const auto null = dos::Open("NUL", dos::OpenMode(dos::kReadWrite, dos::kDenyNone));
  ASSERT_TRUE(null.ok());
  EXPECT_EQ(RunWithStandardHandles(DosTestChild(), {"exit", "7"}, null.value, null.value).exit_code, 7);
  EXPECT_NE(RunWithStandardHandles(Dos("MISSING.EXE"), {}, null.value, null.value).start_error, dos::Error::None);
  EXPECT_EQ(RunWithStandardHandles(DosTestChild(), {"exit", "0"}, null.value, 99).start_error,
            dos::Error::InvalidHandle);
  EXPECT_EQ(dos::Close(null.value), dos::Error::None);
}

// The child starts in the current DOS directory with the child environment.
TEST_F(RunWithHandlesTest, TheChildStartsInTheCurrentDosDirectory) {
  ASSERT_EQ(dos::ChangeDirectory(Dos("")), dos::Error::None);
  const auto output = dos::Create(Dos("WHERE.TXT"));
  ASSERT_TRUE(output.ok());
  EXPECT_EQ(RunWithStandardHandles(DosTestChild(), {"where"}, 0, output.value).exit_code, 0);
  EXPECT_EQ(dos::Close(output.value), dos::Error::None);
  EXPECT_NE(Contents("WHERE.TXT").find("cwd=" + fs::canonical(directory_).string() + "\n"), std::string::npos)
      << Contents("WHERE.TXT");
  EXPECT_NE(Contents("WHERE.TXT").find("COMSPEC="), std::string::npos);
}

}  // namespace
}  // namespace machine
