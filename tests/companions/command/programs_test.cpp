// External programs: where they are looked for, what they are given, what comes
// back, and batch files passing control to each other.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include "command_fixture.h"
#include "tests/support/tmux_session.h"  // ShellQuote

namespace command {
namespace {

class ProgramTest : public CommandFixture {};

std::vector<std::string> SplitWords(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

TEST_F(ProgramTest, ExtensionsAreTriedInDosOrder) {
  const struct {
    std::vector<std::string_view> present;
    std::string_view runs;
  } cases[] = {
      {{"X.COM", "X.EXE", "X.BAT"}, "X.COM"},
      {{"X.EXE", "X.BAT"}, "X.EXE"},
      {{"X.BAT"}, "X.BAT"},
  };
  for (const auto& c : cases) {
    TearDown();
    SetUp();
    for (const std::string_view name : c.present) {
      if (name.ends_with(".BAT")) {
        WriteFile(drive_c_ / name, "@ECHO X.BAT\r\n");
      } else {
        WriteProgram(drive_c_ / name, "printf '" + std::string(name) + "\\r\\n'");
      }
    }
    RunCommandTail(shell_, "/C x");
    EXPECT_EQ(Console(), std::string(c.runs) + "\r\n") << c.runs;
  }
}

TEST_F(ProgramTest, CurrentDirectoryFirstThenPath) {
  WriteProgram(drive_c_ / "BIN" / "TOOL.EXE", "echo from-path");
  WriteProgram(drive_c_ / "BIN" / "ONLY.COM", "echo only-on-path");
  WriteProgram(drive_c_ / "TOOL.EXE", "echo from-here");
  RunBatch("@ECHO OFF\r\nPATH C:\\BIN;C:\\NOWHERE\r\nTOOL\r\nonly\r\nCD BIN\r\nTOOL.EXE\r\n");
  EXPECT_EQ(Console(), "from-here\nonly-on-path\nfrom-path\n");
}

TEST_F(ProgramTest, ArgumentsDirectoryAndEnvironment) {
  fs::create_directories(drive_c_ / "SUB");
  WriteProgram(drive_c_ / "SHOW.EXE", R"sh(for a in "$@"; do printf '%s|' "$a"; done; printf '%s %s\n' "$(pwd)" "$GREETING")sh");
  RunBatch("@ECHO OFF\r\nSET GREETING=hello\r\nCD SUB\r\n..\\SHOW.EXE search \\*.* /p /v=3 /l=\"\"\r\n");
  EXPECT_EQ(Console(), "search|\\*.*|/p|/v=3|/l=|" + fs::canonical(drive_c_ / "SUB").string() + " hello\n");
}

TEST_F(ProgramTest, ExitCodeOfTheLastProgram) {
  WriteProgram(drive_c_ / "THREE.EXE", "exit 3");
  WriteProgram(drive_c_ / "ZERO.EXE", "exit 0");
  EXPECT_EQ(RunCommandTail(shell_, "/CTHREE.EXE"), 3);
  FreshShell();
  EXPECT_EQ(RunBatch("@ECHO OFF\r\nTHREE\r\nZERO\r\n"), 0);
  FreshShell();
  EXPECT_EQ(RunBatch("@ECHO OFF\r\nZERO\r\nTHREE\r\nECHO internal commands keep it\r\nNOSUCH\r\n"), 3);
}

TEST_F(ProgramTest, MissingProgramLeavesAnEmptyOutputFile) {
  RunBatch("@ECHO OFF\r\nNOSUCH.EXE search *.* /s >> OUT.111\r\nGONE > NEW.TXT\r\n");
  EXPECT_EQ(Console(), "Bad command or file name\r\nBad command or file name\r\n");
  EXPECT_EQ(ReadFile(drive_c_ / "OUT.111"), "");
  EXPECT_EQ(ReadFile(drive_c_ / "NEW.TXT"), "");
}

TEST_F(ProgramTest, ProgramThatCannotBeStartedIsABadCommand) {
  WriteFile(drive_c_ / "DOSONLY.EXE", "MZ\x90");
  RunCommandTail(shell_, "/C DOSONLY");
  EXPECT_EQ(Console(), "Bad command or file name\r\n");
}

TEST_F(ProgramTest, RedirectedInputAndOutput) {
  WriteProgram(drive_c_ / "CAT.COM", "cat");
  WriteFile(drive_c_ / "IN.TXT", "line one\r\nline two\r\n");
  RunBatch("@ECHO OFF\r\nCAT < IN.TXT > OUT.TXT\r\nCAT < IN.TXT >> OUT.TXT\r\nCAT < IN.TXT > NUL\r\n");
  EXPECT_EQ(ReadFile(drive_c_ / "OUT.TXT"), "line one\r\nline two\r\nline one\r\nline two\r\n");
  EXPECT_EQ(Console(), "");
}

TEST_F(ProgramTest, BatchPassesControlToAnotherBatch) {
  WriteFile(drive_c_ / "SECOND.BAT", "@ECHO OFF\r\nECHO second %1\r\n");
  RunBatch("@ECHO OFF\r\nECHO first\r\nSECOND arg\r\nECHO not reached\r\n");
  EXPECT_EQ(Console(), "first\r\nsecond arg\r\n");
}

TEST_F(ProgramTest, BatchThatDeletesItself) {
  WriteFile(drive_c_ / "TAPEDIR.TXT", "listing");
  WriteFile(drive_c_ / "TAPE1.BAT", "@Echo off\r\nDEL TAPEDIR.TXT\r\nDEL TAPE1.BAT\r\n");
  EXPECT_EQ(RunCommandTail(shell_, "/CTAPE1.BAT"), 0);
  EXPECT_EQ(Console(), "");
  EXPECT_EQ(DriveC(), (std::map<std::string, std::string>{}));
}

// The built program, as COMSPEC is started: argv split at blanks, "/C" with or
// without a blank after it, the exit code of the last program.
TEST_F(ProgramTest, TheBuiltInterpreter) {
  const std::string interpreter = std::string(VAULTIX_BUILD_DIR) + "/dos/COMMAND.COM";
  WriteProgram(drive_c_ / "FIVE.EXE", "exit 5");
  WriteFile(drive_c_ / "TAPE1.BAT", "@Echo Off\r\nprompt $e]0m\r\nECHO x > OUT.TXT\r\nFIVE\r\n");
  const struct {
    std::string arguments;
    int exit_code;
  } cases[] = {{"/CTAPE1.BAT", 5}, {"/c FIVE.EXE", 5}, {"/C ECHO y >> OUT.TXT", 0}, {"/C NOSUCH > Nul", 0}};
  for (const auto& c : cases) {
    using test_support::ShellQuote;
    std::string line = "cd " + ShellQuote(drive_c_.string()) + " && DOS_DRIVE_C=" + ShellQuote(drive_c_.string()) +
                       " " + ShellQuote(interpreter);
    for (const std::string& word : SplitWords(c.arguments)) line += " " + ShellQuote(word);
    line += " > " + ShellQuote((base_ / "out").string());
    const int status = std::system(line.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << c.arguments;
    EXPECT_EQ(WEXITSTATUS(status), c.exit_code) << c.arguments;
  }
  EXPECT_EQ(ReadFile(drive_c_ / "OUT.TXT"), "x \r\ny \r\n");
  EXPECT_EQ(ReadFile(base_ / "out"), "Bad command or file name\r\n");
}

TEST_F(ProgramTest, WithoutSlashCLinesAreReadUntilExit) {
  WriteFile(drive_a_ / "IN.TXT", "echo one\r\nMD SUB\nCD SUB\nexit\necho never\n");
  const auto input = machine::dos::Open("A:\\IN.TXT", machine::dos::OpenMode(machine::dos::kRead, machine::dos::kDenyNone));
  ASSERT_TRUE(input.ok());
  shell_.input = input.value;
  EXPECT_EQ(RunCommandTail(shell_, ""), 0);
  EXPECT_EQ(machine::dos::Close(input.value), machine::dos::Error::None);
  EXPECT_EQ(Console(), "\r\nC:\\>one\r\n\r\nC:\\>\r\nC:\\>\r\nC:\\SUB>\r\n");
}

}  // namespace
}  // namespace command
