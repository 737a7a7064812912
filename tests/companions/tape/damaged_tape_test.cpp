// TAPE.EXE on tapes that are not all sound, made here with GNU tar: files beside the
// volumes that are no archive, volumes cut short, hard links, streams of several
// archives and streams that never end. Every good volume is listed, and a note line
// says what was skipped, damaged or stopped.
#include <fnmatch.h>
#include <gtest/gtest.h>

#include <chrono>

#include "tests/companions/tape/program_run.h"

namespace {

namespace fs = std::filesystem;
using companions_test::ProgramRun;
using companions_test::Quoted;
using companions_test::RunProgram;
using companions_test::TempDirectory;
using companions_test::WriteFile;

const std::string kTapeProgram = VAULTIX_BUILD_DIR "/dos/TAPE.EXE";
const std::string kA = "A.TXT                    7  07-04-23   3:07p";
const std::string kBig = "BIG.BIN            200,000  07-04-23   3:07p";
const std::string kC = "C.TXT                    3  07-04-23   3:07p";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

// Each line matches its pattern ("*" for the library's own wording of a damage).
testing::AssertionResult LinesMatch(const std::vector<std::string>& lines, const std::vector<std::string>& patterns) {
  bool same = lines.size() == patterns.size();
  for (std::size_t i = 0; same && i < lines.size(); ++i) same = fnmatch(patterns[i].c_str(), lines[i].c_str(), 0) == 0;
  if (same) return testing::AssertionSuccess();
  std::string shown;
  for (const std::string& line : lines) shown += "\n  " + line;
  return testing::AssertionFailure() << "the lines are:" << shown;
}

class DamagedTape : public ::testing::Test {
 protected:
  void SetUp() override {
    Shell("mkdir -p src && printf 'seven..' > src/A.TXT && head -c 200000 /dev/urandom > src/BIG.BIN && "
          "printf abc > src/C.TXT && ln src/A.TXT src/LINK.TXT && TZ=UTC touch -d '2023-07-04 15:07' src/*");
    Shell("tar -cf one.tar -V First -C src A.TXT && tar -cf two.tar -C src C.TXT && gzip -k two.tar");
    Shell("tar -cf big.tar -V Big -C src A.TXT BIG.BIN C.TXT");
  }

  fs::path Root() const { return temp_.path(); }

  void Shell(const std::string& command) {
    ASSERT_EQ(std::system(("cd " + Quoted(Root().string()) + " && " + command).c_str()), 0) << command;
  }

  // prefix: shell text before the program, such as the TAPE setting.
  ProgramRun Search(const std::string& prefix, const std::vector<std::string>& args) {
    return RunProgram(Root(), "TZ=UTC " + prefix + " timeout 60", kTapeProgram, args);
  }

  TempDirectory temp_;
};

// A directory tape: the files are made by shell commands in the tape's directory.
TEST_F(DamagedTape, EveryArchiveOfADirectoryIsAVolumeAndNotesSayWhatWasNot) {
  struct Case {
    std::string what;
    std::string files;  // shell commands run in the tape's directory
    std::vector<std::string> all;  // search *.* /s
    std::string second;  // the title line of /v=2, or empty for none
  };
  const std::vector<Case> cases = {
      {"a stray text file", "cp ../one.tar 1.tar && echo 'Monday, volumes 1-2' > README.TXT && cp ../two.tar 2.tar",
       {"Volume title: First", kA, "Volume title: 2.tar", kC,
        "note: README.TXT skipped: not an archive (Unrecognized archive format)"},
       "Volume title: 2.tar"},
      {"a garbage file", "head -c 5000 /dev/urandom > 0.bin && cp ../one.tar 1.tar",
       {"note: 0.bin skipped: not an archive (*)", "Volume title: First", kA}, ""},
      {"a tar cut in the middle of a member", "head -c 30000 ../big.tar > 1.tar && cp ../two.tar 2.tar",
       {"Volume title: Big", kA, kBig, "note: volume 1 (Big, 1.tar) damaged: *; listed up to the damage",
        "Volume title: 2.tar", kC},
       "Volume title: 2.tar"},
      {"a tar.gz cut short", "gzip -c ../big.tar | head -c 100000 > 1.tar.gz && cp ../one.tar 2.tar",
       {"Volume title: Big", kA, kBig, "note: volume 1 (Big, 1.tar.gz) damaged: *; listed up to the damage",
        "Volume title: First", kA},
       "Volume title: First"},
      {"hard links", "tar -cf 1.tar -C ../src A.TXT LINK.TXT",
       {"Volume title: 1.tar", kA, "LINK.TXT                 7  07-04-23   3:07p"}, ""},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const std::string tape = "tape" + std::to_string(i);
    Shell("mkdir " + tape + " && cd " + tape + " && " + c.files);
    const auto all = Search("TAPE=" + tape, {"search", "*.*", "/s"});
    EXPECT_EQ(all.exit_code, 0) << c.what << ": " << all.err;
    EXPECT_TRUE(LinesMatch(Lines(all.out), c.all)) << c.what;
    const auto second = Search("TAPE=" + tape, {"search", "\\*.*", "/v=2"});
    EXPECT_EQ(second.exit_code, c.second.empty() ? 1 : 0) << c.what;
    const auto lines = Lines(second.out);
    EXPECT_EQ(lines.empty() ? "" : lines.front(),
              c.second.empty() ? "note: no volume 2: the tape holds 1 volume" : c.second)
        << c.what;
  }
}

// A compressed volume cut short lists its files up to the cut as tar does, also
// when what it holds decompresses to less than the 64 KB the decompression hands
// on at a time.
TEST_F(DamagedTape, ACutCompressedVolumeIsListedUpToTheCutAsTarListsIt) {
  Shell("mkdir -p many && for i in $(seq 100 399); do head -c 2000 /dev/urandom > many/F$i.DAT; done && "
        "TZ=UTC touch -d '2023-07-04 15:07' many/* && tar -czf whole.tgz -C many . && "
        "tar -czf few.tgz -C many F100.DAT F101.DAT F102.DAT F103.DAT F104.DAT F105.DAT");
  const struct {
    std::string what;
    std::string archive;
    std::string bytes;  // shell arithmetic on the size
  } cases[] = {
      {"half of 300 files", "whole.tgz", "$(stat -c %s whole.tgz) / 2"},
      {"six files cut in the fifth", "few.tgz", "$(stat -c %s few.tgz) * 3 / 4"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> all = Lines(Search("TAPE=" + c.archive, {"search", "*.*"}).out);
    Shell("head -c $(( " + c.bytes + " )) " + c.archive + " > cut.tgz && (tar -tzf cut.tgz 2>/dev/null || true) | "
          "grep -c DAT > by-tar || true");
    const int by_tar = std::stoi(companions_test::FileText(Root() / "by-tar"));
    ASSERT_GT(by_tar, 0) << c.what;
    const auto cut = Search("TAPE=cut.tgz", {"search", "*.*"});
    ASSERT_EQ(cut.exit_code, 0) << c.what << ": " << cut.err;
    std::vector<std::string> lines = Lines(cut.out);
    ASSERT_GE(lines.size(), 2u) << c.what;
    EXPECT_TRUE(LinesMatch({lines.back()}, {"note: volume 1 (*) damaged: *; listed up to the damage"})) << c.what;
    lines.pop_back();
    EXPECT_EQ(static_cast<int>(lines.size()) - 1, by_tar) << c.what;
    ASSERT_LT(lines.size(), all.size()) << c.what;
    EXPECT_TRUE(std::equal(lines.begin() + 1, lines.end(), all.begin() + 1)) << c.what;
  }
}

// Shell text that writes what the commands give into the fifo "drive" in the
// background, under a timeout so that the writer never outlives the test.
std::string IntoTheDrive(const std::string& commands) {
  return "timeout 30 sh -c " + Quoted("(" + commands + ") > drive 2>/dev/null") + " & ";
}

// VAULTIX_SPEED=30 makes the 30 seconds a stream may stay silent one.
TEST_F(DamagedTape, EachArchiveOfAStreamIsAVolumeAndAStalledStreamIsStopped) {
  Shell("mkfifo drive && mkfifo silent && head -c 3000 /dev/urandom > garbage");
  struct Case {
    std::string what;
    std::string prefix;
    int exit_code;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"a plain and a compressed archive", IntoTheDrive("cat one.tar two.tar.gz") + "TAPE=drive", 0,
       {"Volume title: First", kA, "Volume title: Volume 2", kC}},
      {"three plain archives", IntoTheDrive("cat two.tar one.tar two.tar") + "TAPE=drive", 0,
       {"Volume title: Volume 1", kC, "Volume title: First", kA, "Volume title: Volume 3", kC}},
      {"an archive and then garbage", IntoTheDrive("cat one.tar garbage") + "TAPE=drive", 0,
       {"Volume title: First", kA,
        "note: the tape drive goes on after volume 1 with data that is no archive (*): the rest was skipped"}},
      {"an archive and then silence", IntoTheDrive("cat one.tar; sleep 5") + "VAULTIX_SPEED=30 TAPE=drive", 0,
       {"Volume title: First", kA, "note: the tape drive sent nothing for 1 second: reading stopped"}},
      {"a fifo nobody writes", "VAULTIX_SPEED=30 TAPE=silent", 1,
       {"note: the tape silent sent nothing for 1 second: reading stopped", "note: the tape silent holds no volumes"}},
      {"an archive and then zeros without end", IntoTheDrive("cat one.tar /dev/zero") + "TAPE=drive", 0,
       {"Volume title: First", kA, "note: the tape drive goes on with zeros past 64 MB: the rest was not read"}},
  };
  for (const Case& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    const auto run = Search(c.prefix, {"search", "*.*", "/s"});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << c.what;
    EXPECT_EQ(run.exit_code, c.exit_code) << c.what << ": " << run.err;
    EXPECT_TRUE(LinesMatch(Lines(run.out), c.lines)) << c.what;
  }
}

}  // namespace
