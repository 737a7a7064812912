// The captured program run: the output line rules, then real children.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "headless_screen.h"
#include "install/captured_run.h"
#include "install/screen.h"
#include "install/text.h"
#include "machine/dos/files.h"
#include "temp_drive.h"

namespace install {
namespace {

using install::testing::TempDrive;
using CaptureTest = install::testing::HeadlessScreen;

TEST_F(CaptureTest, OutputLineRules) {
  const struct {
    const char* name;
    std::string output;
    std::string line;  // columns 2 to 80 of row 12 afterwards
  } cases[] = {
      {"one line", "Inflating A.TXT", "Inflating A.TXT"},
      {"second line replaces the first", "Extracting LONGER.TXT\r\nDone\r\n", "Done"},
      {"carriage return alone", "abcdef\rXY", "XY"},
      {"control characters are not shown", "a\x07\x08\tb\n", "ab"},
      {"line feeds do not move", "top\nnext", "topnext"},
      {"ends with a line end", "last\r\n", "last"},
  };
  for (const auto& c : cases) {
    ClearScreen(0x13);
    WriteAt(std::string(79, '#'), 0x13, 2, 12);
    SetTextColour(0x30);
    CaptureLine line{2, 12, 0};
    ShowCapturedOutput(line, c.output);
    EXPECT_EQ(Text(2, 12, 79), PadRight(c.line, 79)) << c.name;
    EXPECT_EQ(Colour(2, 12), 0x30) << c.name;
    EXPECT_EQ(Text(1, 12, 1), " ") << c.name;  // left of the origin untouched
  }
}

TEST_F(CaptureTest, PastColumn80TheLastColumnFlickers) {
  ClearScreen(0x13);
  CaptureLine line{2, 12, 0};
  ShowCapturedOutput(line, std::string(79, 'x'));
  EXPECT_EQ(Text(80, 12, 1), "x");
  ShowCapturedOutput(line, "y");  // column 81: odd
  EXPECT_EQ(Text(80, 12, 1), "o");
  ShowCapturedOutput(line, "y");  // column 82: even
  EXPECT_EQ(Text(80, 12, 1), "O");
  EXPECT_EQ(Text(79, 12, 1), "x");
  ShowCapturedOutput(line, "\r\nnew");
  EXPECT_EQ(Text(2, 12, 79), PadRight("new", 79));
}

class ChildTest : public CaptureTest {
 protected:
  void SetUp() override {
    CaptureTest::SetUp();
    drive_ = std::make_unique<TempDrive>('C');
    ClearScreen(0x13);
    SetTextColour(0x13);
  }
  void TearDown() override {
    drive_.reset();
    CaptureTest::TearDown();
  }
  // A shell script made executable under a DOS name in the drive's root.
  void Script(const std::string& name, const std::string& body) {
    drive_->MakeFile(name, "#!/bin/sh\n" + body + "\n");
    chmod(drive_->Host(name).c_str(), 0755);
  }
  std::unique_ptr<TempDrive> drive_;
};

TEST_F(ChildTest, ProgressLinesLeaveTheLastOneOnAFailure) {
  Script("PROGRESS.EXE", "printf 'Extracting FIRST.TXT\\n'; printf 'Extracting SECOND.TXT\\n'; exit 3");
  EXPECT_EQ(RunCaptured(2, 12, "C:\\PROGRESS.EXE"), 3);
  EXPECT_EQ(Text(2, 12, 79), PadRight("Extracting SECOND.TXT", 79));
}

TEST_F(ChildTest, SuccessClearsTheLine) {
  Script("PROGRESS.EXE", "printf 'Extracting FIRST.TXT\\n'; printf 'Extracting SECOND.TXT\\n'");
  WriteAt("before", 0x13, 1, 12);
  EXPECT_EQ(RunCaptured(2, 12, "C:\\PROGRESS.EXE"), 0);
  EXPECT_EQ(Text(1, 12, 80), "b" + std::string(79, ' '));
}

TEST_F(ChildTest, NinetyCharactersWithoutALineEnd) {
  Script("LONG.EXE", "i=1; while [ $i -le 90 ]; do printf '%s' $((i % 10)); i=$((i + 1)); done; exit 1");
  EXPECT_EQ(RunCaptured(2, 12, "C:\\LONG.EXE"), 1);
  std::string first;
  for (int i = 1; i <= 78; ++i) first += static_cast<char>('0' + i % 10);
  EXPECT_EQ(Text(2, 12, 78), first);
  EXPECT_EQ(Text(80, 12, 1), "o");  // the 90th character would be column 91
}

// Each read gets "Y" once: a line reader as a line, a key reader in raw mode alone,
// so nothing is left over for its next question. The exit code counts the answers
// that were not "Y".
TEST_F(ChildTest, EachQuestionIsAnsweredOnceWithY) {
  const struct {
    std::string name;
    std::string read;
  } cases[] = {
      {"LINES.EXE", "read answer"},
      {"KEYS.EXE", "stty -icanon min 1; answer=$(dd bs=1 count=1 2>/dev/null)"},
  };
  for (const auto& c : cases) {
    Script(c.name, "wrong=0; for n in 1 2 3; do printf 'Overwrite FILE.%s (y/n)? ' $n; " + c.read +
                       "; [ \"$answer\" = Y ] || wrong=$((wrong + 1)); done; exit $wrong");
    EXPECT_EQ(RunCaptured(2, 12, "C:\\" + c.name), 0) << c.name;
  }
}

TEST_F(ChildTest, AProgramThatDoesNotStartLeavesTheLine) {
  WriteAt("kept", 0x13, 2, 12);
  EXPECT_EQ(RunCaptured(2, 12, "C:\\MISSING.EXE"), 2);
  EXPECT_EQ(Text(2, 12, 4), "kept");
}

std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The archive asks before replacing each file that is there already.
TEST_F(ChildTest, ASelfExtractingArchiveOverwritesWithTheAnsweredQuestions) {
  drive_->MakeFile("BUILD/DATA.TXT", "new contents\n");
  drive_->MakeFile("BUILD/MORE.TXT", "more new contents\n");
  drive_->MakeFile("BUILD/FRESH.TXT", "fresh\n");
  const std::string build = drive_->Host("BUILD").string();
  const std::string command = "cd '" + build + "' && zip -q x.zip DATA.TXT MORE.TXT FRESH.TXT" +
                              " && cat /usr/bin/unzipsfx x.zip > X.EXE && zip -q -A X.EXE && chmod 755 X.EXE";
  ASSERT_EQ(std::system(command.c_str()), 0);
  drive_->MakeFile("TARGET/DATA.TXT", "old contents\n");
  drive_->MakeFile("TARGET/MORE.TXT", "more old contents\n");
  std::filesystem::copy_file(drive_->Host("BUILD/X.EXE"), drive_->Host("TARGET/X.EXE"));
  std::filesystem::permissions(drive_->Host("TARGET/X.EXE"), std::filesystem::perms::owner_all);
  ASSERT_EQ(machine::dos::ChangeDirectory("C:\\TARGET"), machine::dos::Error::None);
  EXPECT_EQ(RunCaptured(2, 12, "C:\\TARGET\\X.EXE"), 0);
  EXPECT_EQ(Slurp(drive_->Host("TARGET/DATA.TXT")), "new contents\n");
  EXPECT_EQ(Slurp(drive_->Host("TARGET/MORE.TXT")), "more new contents\n");
  EXPECT_EQ(Slurp(drive_->Host("TARGET/FRESH.TXT")), "fresh\n");
  EXPECT_EQ(Text(2, 12, 79), std::string(79, ' '));
}

}  // namespace
}  // namespace install
