#include <gtest/gtest.h>

#include "browse/line_index.h"
#include "browse/text_viewer.h"
#include "machine/console/headless.h"
#include "machine/console/video.h"
#include "machine/console/key_codes.h"
#include "tests/support/dos_sandbox.h"

namespace {

using machine::headless::QueueKey;
using machine::headless::RowText;
using machine::headless::TextAt;

std::string NumberedLines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

std::string Row(const std::string& text) { return browse::PadTo(text, ' ', 80); }

TEST(PadTo, FillsOrCuts) {
  EXPECT_EQ(browse::PadTo("abc", '.', 5), "abc..");
  EXPECT_EQ(browse::PadTo("abcdef", '.', 4), "abcd");
  EXPECT_EQ(browse::PadTo("", ' ', 0), "");
}

struct IndexCase {
  int lines;
  int step;
  int entries;
};

TEST(BuildLineIndex, CountsLinesAndCompactsWhenFull) {
  const IndexCase cases[] = {{0, 64, 0}, {5, 64, 1}, {64, 64, 1}, {65, 64, 2},
                             {131008, 64, 2047}, {131009, 128, 1024}, {600000, 512, 1172}};
  for (const IndexCase& c : cases) {
    test_support::DosSandbox sandbox;
    sandbox.WriteFile("LIST.TXT", NumberedLines(c.lines));
    machine::dos::TextFile file;
    ASSERT_EQ(file.OpenForReading("LIST.TXT"), machine::dos::Error::None);
    browse::LineIndex index;
    browse::BuildLineIndex(file, index);
    EXPECT_EQ(index.total, c.lines);
    EXPECT_EQ(index.step, c.step) << c.lines;
    EXPECT_EQ(index.entries, c.entries) << c.lines;
    // Every recorded position starts its line.
    for (int k = 0; k < index.entries; k += 97) {
      browse::SeekLine(file, index, k * index.step);
      std::string line;
      file.ReadLine(line);
      EXPECT_EQ(line, "line " + std::to_string(k * index.step));
    }
  }
}

TEST(ViewTextFile, ShortFileShowsItsLinesThenEndOfList) {
  test_support::DosSandbox sandbox;
  sandbox.WriteFile("LIST.TXT", NumberedLines(5));
  machine::WriteCell(1, 6, {'#', 0x07});
  QueueKey(machine::key::kEnter);  // acknowledges "End of List"
  browse::ViewTextFile("LIST.TXT");
  EXPECT_EQ(RowText(1), Row("line 0"));
  EXPECT_EQ(RowText(5), Row("line 4"));
  EXPECT_EQ(machine::ReadCell(1, 6).character, '#');  // rows below stay as they were
  EXPECT_EQ(machine::headless::AttributeAt(1, 1), 0x1F);
  EXPECT_EQ(RowText(24), Row("PgUp/PgDn/Home/End/TAB/ESC" + std::string(18, ' ') + "Glimmet"));
  EXPECT_EQ(TextAt(1, 25, 8), "ESC=Quit");
  EXPECT_EQ(TextAt(60, 25, 17), "Line # 0         ");
  EXPECT_EQ(machine::headless::AttributeAt(80, 25), 0x3F);
}

TEST(ViewTextFile, EmptyFileShowsEndOfListAtOnce) {
  test_support::DosSandbox sandbox;
  sandbox.WriteFile("EMPTY.TXT", "");
  QueueKey(machine::key::kEnter);
  browse::ViewTextFile("EMPTY.TXT");
  EXPECT_EQ(TextAt(60, 25, 8), "Line # 0");
  EXPECT_EQ(machine::headless::PendingKeys(), 0u);
}

TEST(ViewTextFile, EndReachesTheLastPageOfALongFile) {
  test_support::DosSandbox sandbox;
  sandbox.WriteFile("LIST.TXT", NumberedLines(131009));
  QueueKey(machine::key::kEnd);
  QueueKey(machine::key::kEscape);
  browse::ViewTextFile("LIST.TXT");
  EXPECT_EQ(RowText(1), Row("line 130986"));
  EXPECT_EQ(RowText(23), Row("line 131008"));
  EXPECT_EQ(TextAt(60, 25, 17), "Line # 130986    ");
}

TEST(ViewTextFile, LongLinesShowTheirFirst79Characters) {
  test_support::DosSandbox sandbox;
  sandbox.WriteFile("WIDE.TXT", std::string(100, 'w') + "\r\nnext\r\n");
  QueueKey(machine::key::kEnter);
  browse::ViewTextFile("WIDE.TXT");
  EXPECT_EQ(RowText(1), std::string(79, 'w') + " ");
  EXPECT_EQ(RowText(2), Row("next"));
}

TEST(ViewTextFile, MissingFileShowsAMessage) {
  test_support::DosSandbox sandbox;
  QueueKey(machine::key::kEnter);
  browse::ViewTextFile("VAULTIX.TXT");
  EXPECT_EQ(machine::headless::PendingKeys(), 0u);
}

}  // namespace
