// The internal commands and redirections, each run from a batch file on a fresh
// drive C:; the console and every file of the drive afterwards are compared, so a
// command that touches anything it was not told to shows up.
#include <gtest/gtest.h>

#include "command_fixture.h"
#include "machine/dos/environment.h"

namespace command {
namespace {

using Files = std::map<std::string, std::string>;

struct CommandCase {
  std::string_view title;
  Files before;      // "SUB/" makes a directory
  std::string lines;  // after "@ECHO OFF"
  std::string console;
  Files after;
};

const std::string kOneCopied = "        1 file(s) copied\r\n";
const std::string kNoneCopied = "        0 file(s) copied\r\n";

const CommandCase kCases[] = {
    {"echo into a file", {}, "ECHO hello>F.TXT", "", {{"F.TXT", "hello\r\n"}}},
    {"echo keeps the blank before the redirection", {}, "ECHO hello > F.TXT", "", {{"F.TXT", "hello \r\n"}}},
    {"append writes over a final Ctrl-Z", {{"F.TXT", "one\r\n\x1a"}}, "ECHO two>>F.TXT", "",
     {{"F.TXT", "one\r\ntwo\r\n"}}},
    {"append creates a missing file", {}, "ECHO two>>F.TXT", "", {{"F.TXT", "two\r\n"}}},
    {"echo states and empty line", {}, "ECHO.\r\nECHO\r\nECHO ON\r\n@ECHO\r\n@ECHO OFF\r\nEcho Off",
     "\r\nECHO is off\r\nECHO is on\r\n", {}},
    {"type to console and into a file", {{"A.TXT", "text\r\n\x1ajunk"}}, "TYPE A.TXT\r\nTYPE A.TXT > B.TXT",
     "text\r\n", {{"A.TXT", "text\r\n\x1ajunk"}, {"B.TXT", "text\r\n"}}},
    {"type errors", {{"SUB/", ""}}, "TYPE NONE.TXT\r\nTYPE\r\nTYPE SUB",
     "File not found\r\nRequired parameter missing\r\nAccess denied\r\n", {{"SUB", "<DIR>"}}},
    {"del with a wildcard", {{"A.TMP", "a"}, {"B.TMP", "b"}, {"C.TXT", "c"}}, "del *.tmp", "", {{"C.TXT", "c"}}},
    {"del of a pattern matching nothing", {{"C.TXT", "c"}}, "DEL *.TMP\r\nERASE X.Y\r\nDEL\r\nDEL NODIR\\X.Y",
     "File not found\r\nFile not found\r\nRequired parameter missing\r\nPath not found\r\n", {{"C.TXT", "c"}}},
    {"del message into the null device", {}, "Del NONE.TXT > Nul\r\nDEL NONE.TXT > c:\\nul.txt", "", {}},
    {"ren one file", {{"A.TXT", "a"}}, "REN A.TXT B.TXT", "", {{"B.TXT", "a"}}},
    {"rename with wildcards", {{"A.TXT", "a"}, {"B.TXT", "b"}, {"C.DOC", "c"}}, "RENAME *.TXT *.BAK", "",
     {{"A.BAK", "a"}, {"B.BAK", "b"}, {"C.DOC", "c"}}},
    {"ren errors", {{"A.TXT", "a"}, {"B.TXT", "b"}}, "REN A.TXT B.TXT\r\nREN NONE.TXT X.TXT\r\nREN A.TXT\r\nREN A.TXT C:\\C.TXT",
     "Duplicate file name or file not found\r\nDuplicate file name or file not found\r\nRequired parameter missing\r\n"
     "Invalid parameter\r\n",
     {{"A.TXT", "a"}, {"B.TXT", "b"}}},
    {"copy one file byte for byte", {{"A.TXT", "x\x1ay"}}, "COPY A.TXT B.TXT", kOneCopied,
     {{"A.TXT", "x\x1ay"}, {"B.TXT", "x\x1ay"}}},
    {"copy onto itself", {{"A.TXT", "a"}}, "COPY A.TXT .\r\ncopy a.txt C:\\A.TXT",
     "File cannot be copied onto itself\r\n" + kNoneCopied + "File cannot be copied onto itself\r\n" + kNoneCopied,
     {{"A.TXT", "a"}}},
    // Drive B: holds drive C:'s directory as C: the same file under two drives.
    {"copy onto itself through another drive", {{"A.TXT", "a"}}, "COPY C:\\A.TXT B:\\C\\A.TXT",
     "File cannot be copied onto itself\r\n" + kNoneCopied, {{"A.TXT", "a"}}},
    {"copy a wildcard set into a directory", {{"A.TXT", "a"}, {"B.TXT", "b"}, {"C.DOC", "c"}, {"SUB/", ""}},
     "COPY *.TXT SUB", "A.TXT\r\nB.TXT\r\n        2 file(s) copied\r\n",
     {{"A.TXT", "a"}, {"B.TXT", "b"}, {"C.DOC", "c"}, {"SUB", "<DIR>"}, {"SUB/A.TXT", "a"}, {"SUB/B.TXT", "b"}}},
    {"copy to a wildcard name", {{"A.TXT", "a"}}, "COPY A.TXT *.BAK", kOneCopied, {{"A.TXT", "a"}, {"A.BAK", "a"}}},
    {"concatenation in text mode", {{"A.TXT", "a\r\n\x1ajunk"}, {"B.TXT", "b\r\n"}}, "COPY A.TXT+B.TXT C.TXT",
     "A.TXT\r\nB.TXT\r\n" + kOneCopied, {{"A.TXT", "a\r\n\x1ajunk"}, {"B.TXT", "b\r\n"}, {"C.TXT", "a\r\nb\r\n\x1a"}}},
    {"concatenation onto the first source, which may not exist yet", {{"T.111", "v1\r\n"}},
     "COPY TAPEDIR.TXT+T.111 TAPEDIR.TXT > NUL\r\nCOPY TAPEDIR.TXT + T.111 TAPEDIR.TXT > NUL", "",
     {{"T.111", "v1\r\n"}, {"TAPEDIR.TXT", "v1\r\nv1\r\n\x1a"}}},
    {"copy errors", {{"A.TXT", "a"}, {"SUB/", ""}},
     "COPY NONE.TXT X.TXT\r\nCOPY\r\nCOPY A.TXT NODIR\\X.TXT\r\nCOPY A.TXT BAD[.TXT",
     "File not found\r\n" + kNoneCopied + "Required parameter missing\r\nPath not found\r\n" + kNoneCopied +
         "File creation error\r\n" + kNoneCopied,
     {{"A.TXT", "a"}, {"SUB", "<DIR>"}}},
    {"concatenation appends onto the first source and cuts its old tail",
     {{"A.TXT", "a\r\n\x1aold tail, longer than what is added"}, {"B.TXT", "b\r\n"}}, "COPY A.TXT+B.TXT A.TXT",
     "A.TXT\r\nB.TXT\r\n" + kOneCopied, {{"A.TXT", "a\r\nb\r\n\x1a"}, {"B.TXT", "b\r\n"}}},
    {"binary concatenation appends onto the first source", {{"A.BIN", "a\x1az"}, {"B.BIN", "b\x1a"}},
     "COPY /B A.BIN+B.BIN A.BIN", "A.BIN\r\nB.BIN\r\n" + kOneCopied, {{"A.BIN", "a\x1azb\x1a"}, {"B.BIN", "b\x1a"}}},
    {"destination met again as a later source", {{"A.TXT", "a"}, {"B.TXT", "b"}}, "COPY A.TXT+B.TXT B.TXT",
     "A.TXT\r\nContent of destination lost before copy\r\n" + kOneCopied, {{"A.TXT", "a"}, {"B.TXT", "a\x1a"}}},
    // Each word after the one path is refused before anything is touched: a path
    // with a blank is two words, as DOS has no way to write one.
    {"del takes one path",
     {{"bk/KEEP.TXT", "k"}, {"sp", "s"}, {"bk ace/CMS/DATA/X.TXT", "x"}, {"ace/CMS/DATA/Y.TXT", "y"}, {"Y.ANS", "y\r\n"}},
     "DEL C:\\bk ace\\CMS\\DATA\\*.TXT < Y.ANS\r\nDEL sp bk < Y.ANS\r\nERASE sp,bk < Y.ANS\r\n"
     "DEL \"C:\\bk ace\\CMS\\DATA\\X.TXT\"",
     "Too many parameters\r\nToo many parameters\r\nToo many parameters\r\nToo many parameters\r\n",
     {{"bk", "<DIR>"}, {"bk/KEEP.TXT", "k"}, {"sp", "s"}, {"bk ace", "<DIR>"}, {"bk ace/CMS", "<DIR>"},
      {"bk ace/CMS/DATA", "<DIR>"}, {"bk ace/CMS/DATA/X.TXT", "x"}, {"ace", "<DIR>"}, {"ace/CMS", "<DIR>"},
      {"ace/CMS/DATA", "<DIR>"}, {"ace/CMS/DATA/Y.TXT", "y"}, {"Y.ANS", "y\r\n"}}},
    {"one-path commands refuse more words", {{"A.TXT", "a"}, {"B.TXT", "b"}, {"SUB/", ""}},
     "TYPE A.TXT B.TXT\r\nMD NEW OTHER\r\nRD SUB OTHER\r\nREN A.TXT C.TXT D.TXT\r\nCD SUB OTHER\r\n"
     "COPY A.TXT B.TXT SUB",
     "Too many parameters\r\nToo many parameters\r\nToo many parameters\r\nToo many parameters\r\n"
     "Too many parameters\r\nToo many parameters\r\n",
     {{"A.TXT", "a"}, {"B.TXT", "b"}, {"SUB", "<DIR>"}}},
    {"switches a command does not take", {{"A.TXT", "a"}},
     "DEL A.TXT /X\r\nTYPE /q A.TXT\r\nMD /S NEW\r\nRD /S A.TXT\r\nREN A.TXT B.TXT /V\r\nCOPY A.TXT /Z\r\nDEL /\x1b",
     "Invalid switch - /X\r\nInvalid switch - /Q\r\nInvalid switch - /S\r\nInvalid switch - /S\r\n"
     "Invalid switch - /V\r\nInvalid switch - /Z\r\nInvalid switch - /?\r\n",
     {{"A.TXT", "a"}}},
    {"del /p asks for each file", {{"A.TMP", "a"}, {"B.TMP", "b"}, {"ANS.TXT", "y\r\nn\r\n"}}, "DEL *.TMP /P < ANS.TXT",
     "A.TMP,    Delete (Y/N)?\r\nB.TMP,    Delete (Y/N)?\r\n", {{"B.TMP", "b"}, {"ANS.TXT", "y\r\nn\r\n"}}},
    {"echoed text never carries control codes", {}, "ECHO \x1b]0;PWNED\x07 done", "?]0;PWNED? done\r\n", {}},
    {"directories", {}, "MD SUB\r\nCD SUB\r\nCD\r\nECHO x>F.TXT\r\nCD ..\r\ncd\r\nMKDIR OTHER\r\nRMDIR OTHER\r\nCD\\SUB\r\nCD",
     "C:\\SUB\r\nC:\\\r\nC:\\SUB\r\n", {{"SUB", "<DIR>"}, {"SUB/F.TXT", "x\r\n"}}},
    {"directory and drive errors", {{"SUB/F.TXT", "f"}},
     "CD NOSUCH\r\nCD Q:\\\r\nQ:\r\nRD SUB\r\nRD NOSUCH\r\nMD\r\nMD SUB",
     "Invalid directory\r\nInvalid drive specification\r\nInvalid drive specification\r\n"
     "Invalid path, not directory,\r\nor directory not empty\r\nInvalid path, not directory,\r\nor directory not empty\r\n"
     "Required parameter missing\r\nUnable to create directory\r\n",
     {{"SUB", "<DIR>"}, {"SUB/F.TXT", "f"}}},
    {"drive change", {}, "A:\r\nCD\r\nc:\r\nCD", "A:\\\r\nC:\\\r\n", {}},
    {"set, expand and remove a variable", {}, "SET Name=value\r\nECHO [%NAME%]\r\nSET NAME=\r\nECHO [%name%]\r\nSET BROKEN",
     "[value]\r\n[]\r\nSyntax error\r\n", {}},
    {"bad input is reported and the batch goes on", {},
     "NOSUCH\r\nECHO \"open\r\nDIR | MORE\r\nECHO x >\r\nFOO.TXT\r\nECHO after", 
     "Bad command or file name\r\nSyntax error\r\nSyntax error\r\nSyntax error\r\nBad command or file name\r\nafter\r\n", {}},
    {"redirection to names DOS refuses", {{"SUB/", ""}},
     "ECHO x > SUB\r\nECHO x > BAD*NAME\r\nECHO x > NODIR\\F.TXT\r\nECHO x > Q:\\F.TXT\r\nTYPE < NONE.TXT",
     "File creation error\r\nFile creation error\r\nFile creation error\r\nInvalid drive specification\r\n"
     "File not found\r\n",
     {{"SUB", "<DIR>"}}},
    {"a line longer than 255 characters is cut", {}, "ECHO " + std::string(300, 'A') + "\r\nECHO next",
     std::string(250, 'A') + "\r\nnext\r\n", {}},
    {"cls clears the terminal", {}, "CLS", "\x1b[2J\x1b[H", {}},
    {"rem and labels do nothing", {}, "REM > X.TXT\r\n:LABEL > Y.TXT\r\nrem", "", {}},
    {"a long name is created cut to 8.3", {}, "ECHO x>LONGFILENAME.TEXT", "", {{"LONGFILE.TEX", "x\r\n"}}},
};

class InternalCommandTest : public CommandFixture {};

TEST_F(InternalCommandTest, TableOfCases) {
  for (const CommandCase& c : kCases) {
    SCOPED_TRACE(c.title);
    TearDown();
    SetUp();
    for (const auto& [name, content] : c.before) {
      if (name.ends_with('/')) {
        fs::create_directories(drive_c_ / name);
      } else {
        WriteFile(drive_c_ / name, content);
      }
    }
    RunBatch("@ECHO OFF\r\n" + c.lines + "\r\n");
    EXPECT_EQ(Console(), c.console);
    EXPECT_EQ(DriveC(), c.after);
  }
}

TEST_F(InternalCommandTest, RedirectionToReadOnlyFileIsAccessDenied) {
  WriteFile(drive_c_ / "RO.TXT", "r");
  fs::permissions(drive_c_ / "RO.TXT", fs::perms::owner_read);
  if (::access((drive_c_ / "RO.TXT").c_str(), W_OK) == 0) GTEST_SKIP() << "running with rights that ignore modes";
  RunBatch("@ECHO OFF\r\nECHO x > RO.TXT\r\nDEL RO.TXT\r\n");
  EXPECT_EQ(Console(), "Access denied\r\nAccess denied\r\n");
  EXPECT_EQ(ReadFile(drive_c_ / "RO.TXT"), "r");
}

TEST_F(InternalCommandTest, EchoOnShowsThePromptAndTheLine) {
  RunBatch("ECHO hi\r\nPROMPT $e]0m$G\r\nECHO there\r\n@ECHO OFF\r\nECHO quiet\r\n");
  EXPECT_EQ(Console(),
            "\r\nC:\\>ECHO hi\r\nhi\r\n"
            "\r\nC:\\>PROMPT $e]0m$G\r\n"
            "\r\n]0m>ECHO there\r\nthere\r\n"
            "quiet\r\n");
  machine::dos::SetEnvironment("PROMPT", "");
}

TEST_F(InternalCommandTest, BatchParametersAndVariables) {
  RunBatch("@ECHO OFF\r\nECHO %0 [%1] [%2] [%3] 100%%\r\n", " one,two");
  EXPECT_EQ(Console(), "T.BAT [one] [two] [] 100%\r\n");
}

TEST_F(InternalCommandTest, DeleteAllAsksFirst) {
  WriteFile(drive_c_ / "A.TXT", "a");
  WriteFile(drive_a_ / "NO", "n\r\n");
  WriteFile(drive_a_ / "YES", "y\r\n");
  RunBatch("@ECHO OFF\r\nDEL *.* < A:\\NO\r\n");
  EXPECT_EQ(Console(), "All files in directory will be deleted!\r\nAre you sure (Y/N)?\r\n");
  EXPECT_TRUE(fs::exists(drive_c_ / "A.TXT"));
  RunBatch("@ECHO OFF\r\nDEL . < a:\\yes\r\n");
  EXPECT_FALSE(fs::exists(drive_c_ / "A.TXT"));
}

// The command lines the installer hands to the interpreter.
TEST_F(InternalCommandTest, InstallerCommandLines) {
  WriteFile(drive_a_ / "PROGRAM.EXE", "program");
  WriteFile(drive_a_ / "PART2", "part");
  EXPECT_EQ(RunCommandTail(shell_, "/C copy A:\\PROGRAM.EXE > Nul"), 0);
  EXPECT_EQ(RunCommandTail(shell_, "/C copy A:\\PART2 . > Nul"), 0);
  EXPECT_EQ(RunCommandTail(shell_, "/C copy A:\\MISSING > Nul"), 0);
  EXPECT_EQ(DriveC(), (Files{{"PROGRAM.EXE", "program"}, {"PART2", "part"}}));
  EXPECT_EQ(RunCommandTail(shell_, "/C Del PROGRAM.EXE > Nul"), 0);
  EXPECT_EQ(RunCommandTail(shell_, "/c Del PROGRAM.EXE > Nul"), 0);
  EXPECT_EQ(DriveC(), (Files{{"PART2", "part"}}));
  EXPECT_EQ(Console(), "");
}

}  // namespace
}  // namespace command
