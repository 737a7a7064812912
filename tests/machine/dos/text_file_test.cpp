#include "machine/dos/text_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "temp_drive.h"

namespace machine::dos {
namespace {

using Lines = std::vector<std::string>;

class TextFiles : public testing::TempDriveTest {
 protected:
  std::vector<std::string> ReadLines(std::string_view contents, std::size_t max_length = 255) {
    MakeFile("IN.TXT", contents);
    TextFile file;
    EXPECT_EQ(file.OpenForReading("IN.TXT"), Error::None);
    std::vector<std::string> lines;
    std::string line;
    while (!file.Eof()) {
      EXPECT_EQ(file.ReadLine(line, max_length), Error::None);
      lines.push_back(line);
    }
    return lines;
  }
};

TEST_F(TextFiles, ReadsLinesEndedByCrLfLfOrCr) {
  const std::pair<const char*, Lines> cases[] = {
      {"one\r\ntwo\nthree\rfour", {"one", "two", "three", "four"}},
      {"one\r\n", {"one"}},
      {"\r\n\r\n", {"", ""}},
      {"a\n\rb", {"a", "", "b"}},
      {"", {}},
      {"text\x1A" "after", {"text"}},  // Ctrl-Z ends a text file
  };
  for (const auto& [contents, expected] : cases) EXPECT_EQ(ReadLines(contents), expected) << contents;
}

TEST_F(TextFiles, ReadLineTakesAtMostTheMaximumAndSkipsTheRest) {
  EXPECT_EQ(ReadLines("abcdefgh\r\nxy\r\n", 3), (Lines{"abc", "xy"}));
  std::string long_line(5000, 'x');
  Lines lines = ReadLines(long_line + "\r\nnext\r\n");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(255, 'x'));
  EXPECT_EQ(lines[1], "next");
}

TEST_F(TextFiles, ACrLfSplitAcrossTheBufferEndsOneLine) {
  std::string first(4095, 'a');
  EXPECT_EQ(ReadLines(first + "\r\nb", 5000), (Lines{first, "b"}));
}

TEST_F(TextFiles, WritesCrLfLinesAndFlushesOnClose) {
  {
    TextFile file;
    ASSERT_EQ(file.Create("out.txt"), Error::None);
    EXPECT_EQ(file.WriteLine("first"), Error::None);
    EXPECT_EQ(file.Write("sec"), Error::None);
    EXPECT_EQ(file.WriteLine("ond"), Error::None);
    EXPECT_EQ(file.Write("no end"), Error::None);
  }  // closed by its destructor
  EXPECT_EQ(HostContents("OUT.TXT"), "first\r\nsecond\r\nno end");
  TextFile file;
  ASSERT_EQ(file.OpenForAppending("OUT.TXT"), Error::None);
  EXPECT_EQ(file.WriteLine("!"), Error::None);
  EXPECT_EQ(file.Close(), Error::None);
  EXPECT_EQ(HostContents("OUT.TXT"), "first\r\nsecond\r\nno end!\r\n");
}

TEST_F(TextFiles, LargeOutputArrivesWhole) {
  std::string expected;
  {
    TextFile file;
    ASSERT_EQ(file.Create("BIG.TXT"), Error::None);
    for (int i = 0; i < 2000; ++i) {
      std::string line = "line " + std::to_string(i);
      ASSERT_EQ(file.WriteLine(line), Error::None);
      expected += line + "\r\n";
    }
  }
  EXPECT_EQ(HostContents("BIG.TXT"), expected);
}

TEST_F(TextFiles, DirectionIsChecked) {
  MakeFile("IN.TXT", "x\r\n");
  TextFile writer;
  ASSERT_EQ(writer.Create("W.TXT"), Error::None);
  std::string line;
  EXPECT_EQ(writer.ReadLine(line), Error::FileNotOpenForInput);
  EXPECT_EQ(writer.Position().error, Error::FileNotOpenForInput);
  EXPECT_EQ(writer.SeekTo(0), Error::FileNotOpenForInput);
  TextFile reader;
  ASSERT_EQ(reader.OpenForReading("IN.TXT"), Error::None);
  EXPECT_EQ(reader.WriteLine("y"), Error::FileNotOpenForOutput);
  TextFile closed;
  EXPECT_EQ(closed.ReadLine(line), Error::FileNotOpen);
  EXPECT_EQ(closed.Position().error, Error::FileNotOpenForInput);
  EXPECT_EQ(closed.SeekTo(0), Error::FileNotOpenForInput);
  EXPECT_EQ(TextFile().OpenForReading("MISSING.TXT"), Error::FileNotFound);
}

TEST_F(TextFiles, PositionCountsOnlyWhatWasTaken) {
  MakeFile("IN.TXT", "alpha\r\nbeta\nGAMMA\r\n");
  TextFile file;
  ASSERT_EQ(file.OpenForReading("IN.TXT"), Error::None);
  std::string line;
  EXPECT_EQ(file.Position().value, 0u);
  IgnoreError(file.ReadLine(line));
  EXPECT_EQ(file.Position().value, 7u);
  IgnoreError(file.ReadLine(line));
  EXPECT_EQ(file.Position().value, 12u);
  IgnoreError(file.SkipLine());
  EXPECT_EQ(file.Position().value, 19u);
  EXPECT_TRUE(file.Eof());
}

// The viewer counts a short list's lines, then goes back to its first line.
TEST_F(TextFiles, ReadingToTheEndKeepsTheLastBytesForASeekBack) {
  MakeFile("SHORT.TXT", "one\r\ntwo\r\n");
  TextFile file;
  ASSERT_EQ(file.OpenForReading("SHORT.TXT"), Error::None);
  std::string line;
  while (!file.Eof()) IgnoreError(file.ReadLine(line));
  EXPECT_TRUE(file.Eof());
  const uint32_t host_calls = file.HostSeeks();
  ASSERT_EQ(file.SeekTo(0), Error::None);
  IgnoreError(file.ReadLine(line));
  EXPECT_EQ(line, "one");
  EXPECT_EQ(file.HostSeeks(), host_calls);
  IgnoreError(file.ReadLine(line));
  EXPECT_EQ(line, "two");
  EXPECT_TRUE(file.Eof());
  EXPECT_EQ(file.Position().value, 10u);
}

// A file that grows after its end was read shows the new lines.
TEST_F(TextFiles, ALineAddedAfterTheEndWasReadIsSeen) {
  MakeFile("GROW.TXT", "one\r\n");
  TextFile file;
  ASSERT_EQ(file.OpenForReading("GROW.TXT"), Error::None);
  std::string line;
  IgnoreError(file.ReadLine(line));
  EXPECT_TRUE(file.Eof());
  MakeFile("GROW.TXT", "one\r\ntwo\r\n");
  EXPECT_FALSE(file.Eof());
  IgnoreError(file.ReadLine(line));
  EXPECT_EQ(line, "two");
}

TEST_F(TextFiles, SeekToInsideTheBufferKeepsIt) {
  std::string contents;
  for (int i = 0; i < 1000; ++i) contents += "line " + std::to_string(i) + "\r\n";
  MakeFile("IN.TXT", contents);
  TextFile file;
  ASSERT_EQ(file.OpenForReading("IN.TXT"), Error::None);
  std::string line;
  IgnoreError(file.ReadLine(line));
  IgnoreError(file.ReadLine(line));
  uint32_t second_line_end = file.Position().value;
  IgnoreError(file.ReadLine(line));
  uint32_t host_calls = file.HostSeeks();

  ASSERT_EQ(file.SeekTo(0), Error::None);
  IgnoreError(file.ReadLine(line));
  EXPECT_EQ(line, "line 0");
  ASSERT_EQ(file.SeekTo(second_line_end), Error::None);
  IgnoreError(file.ReadLine(line));
  EXPECT_EQ(line, "line 2");
  EXPECT_EQ(file.HostSeeks(), host_calls);  // served from the buffer

  uint32_t far_line = static_cast<uint32_t>(contents.find("line 900"));
  ASSERT_EQ(file.SeekTo(far_line), Error::None);
  IgnoreError(file.ReadLine(line));
  EXPECT_EQ(line, "line 900");
  EXPECT_GT(file.HostSeeks(), host_calls);
  EXPECT_EQ(file.Position().value, far_line + 10);
  ASSERT_EQ(file.SeekTo(far_line + 2), Error::None);  // back inside the new buffer
  EXPECT_EQ(file.Position().value, far_line + 2);
  IgnoreError(file.ReadLine(line));
  EXPECT_EQ(line, "ne 900");
}

TEST_F(TextFiles, MovingHandsOverTheOpenFile) {
  MakeFile("IN.TXT", "one\r\ntwo\r\n");
  TextFile first;
  ASSERT_EQ(first.OpenForReading("IN.TXT"), Error::None);
  std::string line;
  IgnoreError(first.ReadLine(line));
  TextFile second = std::move(first);
  EXPECT_FALSE(first.IsOpen());
  IgnoreError(second.ReadLine(line));
  EXPECT_EQ(line, "two");
}

}  // namespace
}  // namespace machine::dos
