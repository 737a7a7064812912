// The installed vaultix-install command, run from a scratch installation whose
// diskette holds a stand-in INSTALL.EXE that reports the drives it was given.
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <fcntl.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace install {
namespace {

namespace fs = std::filesystem;

// A status of -1 means there was no exit code: either the spawn failed, which leaves this default,
// or a signal ended the child.
struct CommandRun {
  int status = -1;
  std::string out;
  std::string err;
};

// A file that is missing or empty gives an empty string, since a stream insertion that copies
// nothing leaves the text empty.
std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class InstallCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // A blank in every path, as in a home directory of "my files".
    std::string pattern = (fs::temp_directory_path() / "vx command XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so it needs the string's own writable buffer;
    // afterwards pattern holds the real directory name.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // The tests compare paths as text, so symbolic links in the temporary directory's name are
    // resolved here, once, before any other path is built from it.
    scratch_ = fs::canonical(pattern);
    fs::create_directories(scratch_ / "prefix/bin");
    fs::copy_file(fs::path(VAULTIX_SOURCE_DIR) / "install/vaultix-install.sh", Command());
    fs::permissions(Command(), fs::perms::owner_all);
    fs::create_directories(scratch_ / "home");
  }

  void TearDown() override { fs::remove_all(scratch_); }

  fs::path Command() const { return scratch_ / "prefix/bin/vaultix-install"; }
  fs::path Home() const { return scratch_ / "home"; }

  // A diskette under prefix/DIRECTORY whose INSTALL.EXE prints the drives it sees.
  fs::path MakeDiskette(const char* directory) const {
    const fs::path diskette = scratch_ / "prefix" / directory;
    fs::create_directories(diskette);
    // The stream is a temporary that closes at the end of this statement, so the script is
    // completely written before a run can execute it.
    std::ofstream(diskette / "INSTALL.EXE")
        << "#!/bin/sh\necho \"A=$DOS_DRIVE_A\"\necho \"C=$DOS_DRIVE_C\"\n";
    fs::permissions(diskette / "INSTALL.EXE", fs::perms::owner_all);
    return diskette;
  }

  // Runs the command with only the given variables (and PATH) in its environment.
  CommandRun Start(std::vector<std::string> environment) const {
    // PATH goes in before the pointers are taken: a later insertion could move the strings and
    // leave envp dangling. The vector is taken by value because the pointers need writable strings
    // that live until the spawn.
    environment.emplace_back("PATH=/usr/bin:/bin");
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    const std::string program = Command().string();
    const std::string out = (scratch_ / "out").string();
    const std::string err = (scratch_ / "err").string();
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Output goes to files, not pipes, so the child cannot block on a full pipe while the parent
    // waits. A test may call Start several times on the same two files, and O_TRUNC drops what the
    // previous run wrote.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    CommandRun run;
    pid_t child = 0;
    // posix_spawn returns an error number rather than setting errno, so zero is the only success.
    if (posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data()) == 0) {
      int status = 0;
      waitpid(child, &status, 0);
      run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = Contents(out);
    run.err = Contents(err);
    return run;
  }

  fs::path scratch_;
};

TEST_F(InstallCommand, DriveCIsThePerUserDriveUnlessDosDriveCIsSet) {
  const fs::path diskette = MakeDiskette("lib/vaultix/diskette");
  const std::string home_drive = (Home() / ".local/share/vaultix/C").string();
  const std::string data_drive = (scratch_ / "data/vaultix/C").string();
  const std::string chosen = (scratch_ / "chosen").string();
  const struct {
    const char* name;
    std::vector<std::string> environment;
    std::string drive_c;
    bool announced;  // the command's first line names drive C:
  } cases[] = {
      {"HOME", {"HOME=" + Home().string()}, home_drive, true},
      {"empty DOS_DRIVE_C", {"HOME=" + Home().string(), "DOS_DRIVE_C="}, home_drive, true},
      {"XDG_DATA_HOME", {"HOME=" + Home().string(), "XDG_DATA_HOME=" + (scratch_ / "data").string()},
       data_drive, true},
      {"relative XDG_DATA_HOME", {"HOME=" + Home().string(), "XDG_DATA_HOME=data"}, home_drive, true},
      {"DOS_DRIVE_C", {"HOME=" + Home().string(), "DOS_DRIVE_C=" + chosen}, chosen, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both possible default drives are removed before each case; otherwise a directory left by an
    // earlier case would satisfy the is_directory check below.
    fs::remove_all(scratch_ / "data");
    fs::remove_all(Home() / ".local");
    const CommandRun run = Start(c.environment);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string reported = "A=" + diskette.string() + "\nC=" + c.drive_c + "\n";
    const std::string line =
        "vaultix-install: drive C: is " + c.drive_c + " (set DOS_DRIVE_C to choose another)\n";
    EXPECT_EQ(run.out, c.announced ? line + reported : reported);
    EXPECT_EQ(run.err, "");
    // The same flag serves twice: a default drive is announced and created, while one named by
    // DOS_DRIVE_C is passed on without either, so "chosen" must still not exist.
    EXPECT_EQ(fs::is_directory(c.drive_c), c.announced);
  }
}

TEST_F(InstallCommand, TheDisketteIsFoundInLibThenInShare) {
  const fs::path shared = MakeDiskette("share/vaultix/diskette");
  const std::vector<std::string> environment = {"HOME=" + Home().string()};
  EXPECT_NE(Start(environment).out.find("A=" + shared.string() + "\n"), std::string::npos);
  // The share diskette stays in place, so this second run shows that lib wins when both exist.
  const fs::path library = MakeDiskette("lib/vaultix/diskette");
  EXPECT_NE(Start(environment).out.find("A=" + library.string() + "\n"), std::string::npos);
}

TEST_F(InstallCommand, RefusesWhenTheDriveCannotBeMadeOrThereIsNoDiskette) {
  const struct {
    const char* name;
    bool diskette;
    std::vector<std::string> environment;
    const char* message;
  } cases[] = {
      {"no diskette", false, {"HOME=" + Home().string()}, "vaultix-install: no diskette at "},
      {"a file in the drive's way", true, {"HOME=" + Home().string()}, "vaultix-install: cannot make drive C: at "},
      {"no HOME", true, {}, "vaultix-install: HOME names no directory"},
  };
  // A plain file named .local makes it impossible to create .local/share/vaultix/C below it. It is
  // present in the first case too, where the missing diskette is still the expected complaint.
  std::ofstream(Home() / ".local") << "a file, not a directory";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A diskette made here stays for the following cases, so the case without one has to come
    // first in the table.
    if (c.diskette) MakeDiskette("lib/vaultix/diskette");
    const CommandRun run = Start(c.environment);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");  // the installer never started
  }
}

}  // namespace
}  // namespace install
