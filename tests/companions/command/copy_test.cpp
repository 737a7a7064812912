// COPY on real files: the text rules block by block, a disk that fills up, and a
// file far larger than the copy's buffer.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "command_fixture.h"
#include "companions/command/copy_text.h"
#include "tests/support/sanitized.h"

namespace command {
namespace {

namespace dos = machine::dos;
using Files = std::map<std::string, std::string>;

class CopyTest : public CommandFixture {};

// Each source copied into one destination through a block of the given size, so
// that a Ctrl-Z falls inside a block, on its first byte and on its last.
std::string JoinThroughBlocks(const std::vector<std::string>& sources, bool text_mode, std::size_t block_size) {
  std::vector<uint8_t> block(block_size);
  const auto out = dos::Create("OUT");
  EXPECT_TRUE(out.ok());
  for (const std::string& source : sources) {
    const auto in = dos::Open(source, dos::OpenMode(dos::kRead, dos::kDenyNone));
    EXPECT_TRUE(in.ok());
    EXPECT_EQ(CopyBlocks(in.value, out.value, text_mode, block), CopyResult::kDone);
    dos::IgnoreError(dos::Close(in.value));
  }
  EXPECT_EQ(FinishDestination(out.value, text_mode), CopyResult::kDone);
  dos::IgnoreError(dos::Close(out.value));
  std::ifstream in("OUT", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(CopyTest, TextModeStopsAtTheFirstCtrlZWhereverItFallsInABlock) {
  WriteFile(drive_c_ / "FIRST", "first\r\n\x1aold tail\x1a");
  WriteFile(drive_c_ / "SECOND", "second\r\n");
  WriteFile(drive_c_ / "BINARY", std::string("a\x1a" "b"));
  for (const std::size_t block_size : {1UL, 3UL, 7UL, 8UL, kCopyBlockSize}) {
    SCOPED_TRACE(block_size);
    EXPECT_EQ(JoinThroughBlocks({"FIRST", "SECOND"}, true, block_size), "first\r\nsecond\r\n\x1a");
    EXPECT_EQ(JoinThroughBlocks({"BINARY", "SECOND"}, false, block_size), "a\x1a" "bsecond\r\n");
    std::vector<uint8_t> block(block_size);
    const auto first = dos::Open("FIRST", dos::OpenMode(dos::kRead, dos::kDenyNone));
    const auto second = dos::Open("SECOND", dos::OpenMode(dos::kRead, dos::kDenyNone));
    EXPECT_EQ(TextLength(first.value, block).value, 7u);
    EXPECT_EQ(TextLength(second.value, block).value, 8u);
    dos::IgnoreError(dos::Close(first.value));
    dos::IgnoreError(dos::Close(second.value));
  }
}

// Drive A: is a 1 MB file system: what does not fit is refused whole, and the files
// that fit before it are counted.
class FullDiskTest : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    if (::mount("tmpfs", drive_a_.c_str(), "tmpfs", 0, "size=1m") != 0) {
      GTEST_SKIP() << "cannot mount a 1 MB tmpfs on " << drive_a_ << " (needs root): " << std::strerror(errno);
    }
    mounted_ = true;
  }
  void TearDown() override {
    if (mounted_) ::umount2(drive_a_.c_str(), MNT_DETACH);
    mounted_ = false;
    CommandFixture::TearDown();
  }

  std::map<std::string, std::string> DriveA() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(drive_a_)) {
      files[entry.path().filename().string()] = ReadFile(entry.path());
    }
    return files;
  }

  bool mounted_ = false;
};

TEST_F(FullDiskTest, CopyThatDoesNotFitLeavesNothingCutOff) {
  const std::string small(100 * 1024, 's');
  const std::string big(2 * 1024 * 1024, 'b');
  const std::string log = "kept\r\n\x1a";
  const struct {
    std::string_view title;
    std::string line;
    std::string console;
    Files drive_a;
  } cases[] = {
      {"one file", "COPY C:\\B.DAT A:\\", "Insufficient disk space\r\n        0 file(s) copied\r\n", {}},
      {"a set stops at the file that does not fit", "COPY C:\\?.DAT A:\\",
       "C:\\A.DAT\r\nC:\\B.DAT\r\nInsufficient disk space\r\n        1 file(s) copied\r\n", {{"A.DAT", small}}},
      {"a concatenation into a new file", "COPY C:\\A.DAT+C:\\B.DAT A:\\JOINED.DAT",
       "C:\\A.DAT\r\nC:\\B.DAT\r\nInsufficient disk space\r\n        0 file(s) copied\r\n", {}},
      {"an append onto the first source keeps its own part",
       "COPY A:\\LOG.TXT+C:\\A.DAT A:\\LOG.TXT > NUL\r\nCOPY A:\\LOG.TXT+C:\\B.DAT A:\\LOG.TXT",
       "A:\\LOG.TXT\r\nC:\\B.DAT\r\nInsufficient disk space\r\n        0 file(s) copied\r\n",
       {{"LOG.TXT", "kept\r\n" + small + "\x1a"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    TearDown();
    SetUp();
    if (!mounted_) return;
    WriteFile(drive_c_ / "A.DAT", small);
    WriteFile(drive_c_ / "B.DAT", big);
    WriteFile(drive_c_ / "C.DAT", small);
    WriteFile(drive_a_ / "LOG.TXT", log);
    RunBatch("@ECHO OFF\r\n" + c.line + "\r\n");
    EXPECT_EQ(Console(), c.console);
    Files expected = c.drive_a;
    expected.emplace("LOG.TXT", log);
    EXPECT_EQ(DriveA(), expected);
  }
}

// The built interpreter copies a 20 MB file (a sparse one, with data at both ends)
// whole while its data memory is held to 8 MB, so no copy holds the whole file.
TEST_F(CopyTest, BigFileCopiesWholeInLittleMemory) {
  if (test_support::kSanitized) GTEST_SKIP() << "the sanitizer's shadow memory alone is beyond 8 MB";
  constexpr std::size_t kSize = 20 * 1024 * 1024;
  {
    std::ofstream out(drive_c_ / "BIG.DAT", std::ios::binary);
    out << "head";
    out.seekp(static_cast<std::streamoff>(kSize - 4));
    out << "tail";
  }
  WriteFile(drive_c_ / "END.TXT", "end\r\n");
  const std::string interpreter = std::string(VAULTIX_BUILD_DIR) + "/dos/COMMAND.COM";
  const struct {
    std::string command;
    std::string copy;
    std::size_t size;
    std::string tail;
  } cases[] = {
      {"COPY BIG.DAT COPY.DAT", "COPY.DAT", kSize, "tail"},
      {"COPY BIG.DAT+END.TXT JOINED.DAT", "JOINED.DAT", kSize + 6, "tailend\r\n\x1a"},
      {"COPY /B JOINED.DAT+END.TXT JOINED.DAT", "JOINED.DAT", kSize + 11, "tailend\r\n\x1a" "end\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 1);
      const struct rlimit limit = {8 << 20, 8 << 20};
      ::setrlimit(RLIMIT_DATA, &limit);
      ::execl(interpreter.c_str(), interpreter.c_str(), "/C", c.command.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string copy = ReadFile(drive_c_ / c.copy);
    ASSERT_EQ(copy.size(), c.size);
    EXPECT_EQ(copy.substr(0, 4), "head");
    EXPECT_EQ(copy.substr(kSize - 4, c.tail.size()), c.tail);
    EXPECT_EQ(copy.find_first_not_of('\0', 4), kSize - 4);
  }
}

}  // namespace
}  // namespace command
