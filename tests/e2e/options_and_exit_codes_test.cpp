// The programs' command lines and exit codes as a caller sees them: the options of
// both programs answered on the standard streams, without a terminal and without
// touching a file; then, in a real terminal, the exit code of each way a logging
// pass and an installation end.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/build_tree.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using test_support::ShellQuote;
using test_support::TmuxSession;

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string, so here a
// missing file and an empty one look alike.
std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The status stays -1 when the program could not be started or did not end by exiting. No exit
// code is negative, so such a run cannot match an expected status.
struct Answer {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs program with the arguments in directory, standard input from /dev/null and
// the two outputs into files, with only PATH and HOME set.
Answer RunProgram(const fs::path& program, const std::vector<std::string>& arguments, const fs::path& directory,
           const fs::path& home) {
  // All the words are in place before any pointer to them is taken, because growing the vector
  // afterwards could move the strings and leave argv pointing at freed memory.
  std::vector<std::string> words = {program.string()};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  // Both argv and envp must end with a null pointer, which is how the new process finds their
  // ends.
  argv.push_back(nullptr);
  std::string path_setting = "PATH=/usr/bin:/bin";
  std::string home_setting = "HOME=" + home.string();
  char* envp[] = {path_setting.data(), home_setting.data(), nullptr};
  // The two output files go beside the working directory and not into it, so that the caller can
  // still require that directory to be empty after the run.
  const fs::path out = directory / ".." / "out";
  const fs::path err = directory / ".." / "err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child carries these actions out in the order they are added, before the program is loaded.
  // The change of directory comes last, so the output paths are resolved from the caller's
  // directory, while a relative program path would be looked up from the new one.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // Every run writes to the same two files. O_TRUNC drops the text of the run before, which a
  // shorter answer would otherwise leave standing at the end.
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  Answer answer;
  pid_t child = 0;
  if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp) == 0) {
    int status = 0;
    waitpid(child, &status, 0);
    // An exit with code 2 gives 2, while a child killed by a signal has no exit code and gives -1.
    answer.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  // The files are read only after waitpid, when the child has ended and its output is complete.
  answer.out = Contents(out);
  answer.err = Contents(err);
  return answer;
}

// The values are used as indexes into the programs array of the test below, so the two orders must
// change together.
enum class Program { kCatalog, kInstaller, kInstallCommand };

// The two texts are fragments to be found somewhere in the output, not the whole of it; only the
// empty text is compared exactly.
struct OptionCase {
  Program program;
  std::vector<std::string> arguments;
  int status;
  const char* out;  // on standard output, "" for nothing at all
  const char* err;  // on standard error, "" for nothing at all
};

// The line end is part of the match: were the version 1.2, an answer of 1.23 would not pass. Both
// strings live as long as the program, so the cases may keep pointers into them.
const std::string kCatalogVersion = "vaultix " VAULTIX_VERSION "\n";
const std::string kInstallerVersion = "vaultix-install " VAULTIX_VERSION "\n";

TEST(ProgramOptions, AreAnsweredOnTheStandardStreamsAndTouchNothing) {
  // Options must be spelled exactly: another letter case or a shortened word ends with status 2,
  // and the message goes to standard error with nothing on standard output. The argument " -h" is
  // expected to be reported as '-h', without its leading blank.
  const OptionCase cases[] = {
      {Program::kCatalog, {"--help"}, 0, "Usage: vaultix [NAME]\n", ""},
      {Program::kCatalog, {"-h"}, 0, "  TAPE ", ""},
      {Program::kCatalog, {"NAME", "--help"}, 0, "Usage: vaultix [NAME]\n", ""},
      {Program::kCatalog, {"--version"}, 0, kCatalogVersion.c_str(), ""},
      {Program::kCatalog, {"--HELP"}, 2, "", "vaultix: unknown option '--HELP'\nUsage: vaultix [NAME]\n"},
      {Program::kCatalog, {"-H"}, 2, "", "unknown option '-H'"},
      {Program::kCatalog, {"--versio"}, 2, "", "unknown option '--versio'"},
      {Program::kCatalog, {"NAME", "-x"}, 2, "", "unknown option '-x'"},
      {Program::kCatalog, {" -h"}, 2, "", "unknown option '-h'"},
      {Program::kInstaller, {"--help"}, 0, "Usage: vaultix-install [--help | --version]\n", ""},
      {Program::kInstaller, {"-h"}, 0, "  DOS_DRIVE_C ", ""},
      {Program::kInstaller, {"--version"}, 0, kInstallerVersion.c_str(), ""},
      {Program::kInstaller, {"--verbose"}, 2, "", "vaultix-install: unknown option '--verbose'\nUsage:"},
      {Program::kInstaller, {"C:\\TAPE"}, 2, "", "unexpected argument 'C:\\TAPE'"},
      {Program::kInstallCommand, {"--help"}, 0, "Usage: vaultix-install [--help | --version]\n", ""},
      {Program::kInstallCommand, {"--version"}, 0, kInstallerVersion.c_str(), ""},
      {Program::kInstallCommand, {"-x"}, 2, "", "unknown option '-x'"},
  };
  // The installed command beside its diskette, as an installation lays them out.
  test_support::ScratchDirectory scratch;
  const fs::path prefix = scratch.path() / "prefix";
  fs::create_directories(prefix / "bin");
  fs::create_directories(prefix / "lib" / "vaultix");
  fs::copy_file(fs::path(VAULTIX_SOURCE_DIR) / "install" / "vaultix-install.sh", prefix / "bin" / "vaultix-install");
  // The copy has to be executable, since it is started directly and not handed to a shell as an
  // argument.
  fs::permissions(prefix / "bin" / "vaultix-install", fs::perms::owner_all);
  fs::create_directory_symlink(test_support::BuildTree() / "diskette", prefix / "lib" / "vaultix" / "diskette");
  // Same order as the values of Program: kCatalog is 0, kInstaller 1 and kInstallCommand 2.
  const fs::path programs[] = {test_support::BuildTree() / "bin" / "vaultix",
                               test_support::BuildTree() / "diskette" / "INSTALL.EXE",
                               prefix / "bin" / "vaultix-install"};
  // These two directories start empty and are shared by all the cases. A file left by one case
  // therefore fails that case and the ones after it.
  const fs::path work = scratch.path() / "work";
  const fs::path home = scratch.path() / "home";
  fs::create_directories(work);
  fs::create_directories(home);
  for (const OptionCase& c : cases) {
    const Answer answer = RunProgram(programs[static_cast<int>(c.program)], c.arguments, work, home);
    // Takes the first argument for the trace, so each case needs at least one.
    SCOPED_TRACE(programs[static_cast<int>(c.program)].filename().string() + " " + c.arguments.front());
    EXPECT_EQ(answer.status, c.status);
    // The empty text needs its own comparison: find("") succeeds on any output, so it would never
    // notice an unwanted line.
    if (*c.out == '\0') EXPECT_EQ(answer.out, "");
    else EXPECT_NE(answer.out.find(c.out), std::string::npos) << answer.out;
    if (*c.err == '\0') EXPECT_EQ(answer.err, "");
    else EXPECT_NE(answer.err.find(c.err), std::string::npos) << answer.err;
    // No VAULTIX.CFG, no DATA, no per-user drive C:.
    EXPECT_TRUE(fs::is_empty(work));
    EXPECT_TRUE(fs::is_empty(home));
  }
}

// A directory tape of one labelled tar volume holding the given files.
void MakeTape(const fs::path& directory, const std::vector<std::string>& names) {
  // The files lie in a directory of their own, apart from the one that receives the archive, so
  // tar does not meet its own output while reading. Sorting by name keeps the order of the members
  // the same on every file system.
  const fs::path content = directory / "content";
  fs::create_directories(content);
  fs::create_directories(directory / "tape");
  for (const std::string& name : names) std::ofstream(content / name) << "some bytes";
  const std::string tar = "tar --create --sort=name --label=Volume --file=" +
                          ShellQuote((directory / "tape" / "VOL1.TAR").string()) +
                          " --directory=" + ShellQuote(content.string()) + " .";
  ASSERT_EQ(std::system(tar.c_str()), 0);
}

struct PassCase {
  const char* what;
  std::vector<std::string> files;  // on the tape; none: no tape at all
  const char* message;              // waited for and answered with Enter; "" for none
  int status;
};

TEST(ExitCodes, ALoggingPassExitsOneWhenItLoggedNothing) {
  const PassCase cases[] = {
      {"files logged", {"README.TXT", "CONFIG.SYS"}, "", 0},
      {"no tape", {}, "Error - Nothing logged: no volume of the tape could be read", 1},
      {"only names without an extension", {"MAKEFILE", "README"}, "", 1},
  };
  // Each case gets a new directory, so no catalog from an earlier pass can influence the exit
  // code.
  for (const PassCase& c : cases) {
    SCOPED_TRACE(c.what);
    test_support::ScratchDirectory directory;
    fs::create_directories(directory.path() / "cms" / "DATA");
    std::ofstream(directory.path() / "VAULTIX.CFG", std::ios::binary) << (directory.path() / "cms").string() << "\r\n";
    // Without files the tape directory is not created either, and TAPE then names a path that does
    // not exist.
    if (!c.files.empty()) MakeTape(directory.path(), c.files);
    const std::string program = ShellQuote((test_support::BuildTree() / "bin" / "vaultix").string());
    TmuxSession session(directory.path().string(), "env TAPE=" + ShellQuote((directory.path() / "tape").string()) +
                                                        " VAULTIX_SPEED=0 TERM=xterm-256color " + program + " CAT");
    // An empty message means that the pass must reach its end without a key; the MAKEFILE case
    // thus exits 1 without this test answering anything.
    if (*c.message != '\0') {
      ASSERT_TRUE(session.WaitFor(c.message, 30000)) << session.Screen();
      session.SendKeys("Enter");
    }
    // The exit code is read from the screen as text: status 1 is waited for as "[exit 1]".
    ASSERT_TRUE(session.WaitFor("[exit " + std::to_string(c.status) + "]", 30000)) << session.Screen();
  }
}

// A text waited for (or, gone, waited for to leave the screen), then keys sent.
struct Step {
  const char* text;
  const char* keys;
  bool gone = false;
};

struct InstallCase {
  const char* what;
  // Gets the still empty directory that serves as drive C:, and runs before the installer starts.
  std::function<void(const fs::path& disk_c)> prepare;
  std::vector<Step> steps;
  int status;
};

// Looks up to 400 times with a pause of 50 ms, so it gives up after 20 seconds plus the time the
// screen captures take.
bool WaitUntilGone(TmuxSession& session, const std::string& text) {
  for (int i = 0; i < 400; ++i) {
    if (session.Screen().find(text) == std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

TEST(ExitCodes, TheInstallerExitsZeroOnlyWhenEveryFileWasInstalled) {
  // In the second case the prepared directory also makes TAPE exist beforehand, so the installer
  // asks whether to continue where the first case is asked about changing directory.
  const InstallCase cases[] = {
      {"installed",
       [](const fs::path&) {},
       {{"IMPORTANT !!", "Enter"},
        {"Change To Application Directory?", "Enter"},
        {"Installation Complete - Press any key to continue", "Enter"}},
       0},
      {"a file that cannot be copied",
       // A directory where USERDOC.TXT is to go: no copy can replace it.
       [](const fs::path& disk_c) { fs::create_directories(disk_c / "TAPE" / "USERDOC.TXT"); },
       {{"IMPORTANT !!", "Enter"},
        {"Directory of this name already exists. Continue?", "Enter"},
        {"Error - Cannot copy USERDOC.TXT", "Enter"},
        // The failed list waits for one more key.
        {"Error - Cannot copy USERDOC.TXT", "Enter", true}},
       1},
      {"aborted by the operator",
       [](const fs::path&) {},
       {{"IMPORTANT !!", "Escape"}, {"Installation Aborted by Operator - Press any Key", "Enter"}},
       2},
  };
  const fs::path diskette = test_support::BuildTree() / "diskette";
  for (const InstallCase& c : cases) {
    SCOPED_TRACE(c.what);
    test_support::ScratchDirectory disk_c;
    c.prepare(disk_c.path());
    TmuxSession session(diskette.string(), "env DOS_DRIVE_A=" + ShellQuote(diskette.string()) + " DOS_DRIVE_C=" +
                                               ShellQuote(disk_c.path().string()) +
                                               " VAULTIX_SPEED=0 TERM=xterm-256color ./INSTALL.EXE");
    for (const Step& step : c.steps) {
      // A key is sent only once its prompt is seen to appear or to go. In the copy error case the
      // first Enter answers the message, and the next one must wait until that message has left
      // the screen, or it could be taken as a second answer to it.
      ASSERT_TRUE(step.gone ? WaitUntilGone(session, step.text) : session.WaitFor(step.text, 20000))
          << step.text << "\n" << session.Screen();
      session.SendKeys(step.keys);
    }
    ASSERT_TRUE(session.WaitFor("[exit " + std::to_string(c.status) + "]", 20000)) << session.Screen();
  }
}

}  // namespace
