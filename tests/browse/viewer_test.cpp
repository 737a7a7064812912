#include <gtest/gtest.h>

#include <vector>

#include "browse/line_index.h"
#include "browse/text_viewer.h"
#include "machine/console/headless.h"
#include "machine/console/video.h"
#include "machine/console/key_codes.h"
#include "tests/support/dos_sandbox.h"

namespace {

using machine::headless::QueueKey;
using machine::headless::QueueKeys;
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
      machine::dos::IgnoreError(file.ReadLine(line));
      EXPECT_EQ(line, "line " + std::to_string(k * index.step));
    }
    // The last line, which in the longest file lies 447 lines past its entry.
    if (c.lines > 0) {
      browse::SeekLine(file, index, c.lines - 1);
      std::string line;
      machine::dos::IgnoreError(file.ReadLine(line));
      EXPECT_EQ(line, "line " + std::to_string(c.lines - 1));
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
  const struct {
    const char* name;
    const char* message;
  } cases[] = {{"VAULTIX.TXT", "Error - VAULTIX.TXT not found!"},
               {"TAPESCH.TXT", "Error - TAPESCH.TXT not found!"}};
  for (const auto& c : cases) {
    test_support::DosSandbox sandbox;
    EXPECT_THROW(browse::ViewTextFile(c.name), machine::headless::KeysExhausted);
    EXPECT_EQ(TextAt(23, 24, static_cast<int>(std::string(c.message).size())), c.message);
    EXPECT_EQ(machine::headless::AttributeAt(23, 24), 0x4F);
    const std::string row24 = RowText(24);
    QueueKey(machine::key::kEnter);
    browse::ViewTextFile(c.name);
    EXPECT_EQ(machine::headless::PendingKeys(), 0u);
    EXPECT_EQ(RowText(24), row24);  // nothing else drawn
  }
}

struct PagingCase {
  int lines;
  std::vector<machine::KeyWord> keys;  // Esc follows
  int top;
};

TEST(ViewTextFile, TopsTheKeysGive) {
  using namespace machine::key;
  const machine::KeyWord letter = CharacterKey('a');
  const PagingCase cases[] = {
      {23, {kPageDown, kEnd, kPageUp, kHome}, 0},
      {24, {kPageDown}, 1},
      {24, {kPageDown, kPageDown}, 1},
      {24, {kPageDown, kPageUp}, 0},
      {100, {kPageDown}, 23},
      {100, {kPageDown, kPageDown, kPageDown}, 69},
      {100, {kPageDown, kPageDown, kPageDown, kPageDown}, 77},
      {100, {kPageDown, kPageDown, kPageDown, kPageDown, kPageDown}, 77},
      {100, {kEnd}, 77},
      {100, {kEnd, kHome}, 0},
      {100, {kEnd, kPageUp}, 54},
      {100, {kPageDown, letter, kEnter, kDown}, 23},
      {131009, {kEnd}, 130986},
      {131009, {kEnd, kPageUp, kPageUp}, 130940},
      {131009, {kPageDown, kPageDown, kHome, kPageDown}, 23},
  };
  test_support::DosSandbox sandbox;
  int written = -1;
  for (const PagingCase& c : cases) {
    if (c.lines != written) sandbox.WriteFile("LIST.TXT", NumberedLines(c.lines));
    written = c.lines;
    for (machine::KeyWord key : c.keys) QueueKey(key);
    QueueKey(kEscape);
    browse::ViewTextFile("LIST.TXT");
    EXPECT_EQ(machine::headless::PendingKeys(), 0u);
    EXPECT_EQ(TextAt(60, 25, 17), browse::PadTo("Line # " + std::to_string(c.top), ' ', 17)) << c.lines;
    for (int row : {1, 12, 23}) {
      EXPECT_EQ(RowText(row), Row("line " + std::to_string(c.top + row - 1))) << c.lines << " row " << row;
    }
  }
}

// Reads the host file operations of one run of the key loop over an open file.
uint32_t HostOperationsOfShowPages(const std::string& name, std::initializer_list<machine::KeyWord> keys) {
  machine::dos::TextFile file;
  EXPECT_EQ(file.OpenForReading(name), machine::dos::Error::None);
  browse::LineIndex index;
  browse::BuildLineIndex(file, index);
  for (machine::KeyWord key : keys) QueueKey(key);
  QueueKey(machine::key::kEscape);
  const uint32_t before = file.HostSeeks();
  browse::ShowPages(file, index);
  return file.HostSeeks() - before;
}

TEST(ShowPages, KeysThatChangeNothingDrawNothing) {
  // 23 lines of 300 characters: more than the read buffer, so drawing the page again
  // positions the file again.
  test_support::DosSandbox sandbox;
  std::string text;
  for (int i = 0; i < 23; ++i) text += std::to_string(i) + std::string(300, '.') + "\r\n";
  sandbox.WriteFile("WIDE.TXT", text);
  using namespace machine::key;
  const uint32_t first_page = HostOperationsOfShowPages("WIDE.TXT", {});
  EXPECT_EQ(HostOperationsOfShowPages("WIDE.TXT", {kPageDown, kEnd, kPageUp, kHome}), first_page);
  EXPECT_GT(HostOperationsOfShowPages("WIDE.TXT", {CharacterKey('a')}), first_page);
}

TEST(ShowPages, PagingInsideTheBufferedTextCostsNoHostOperation) {
  test_support::DosSandbox sandbox;
  sandbox.WriteFile("LIST.TXT", NumberedLines(100));  // under 1,000 bytes
  using namespace machine::key;
  const uint32_t first_page = HostOperationsOfShowPages("LIST.TXT", {});
  EXPECT_EQ(HostOperationsOfShowPages("LIST.TXT", {kPageDown, kPageDown, kEnd, kPageUp, kHome, kEnd}),
            first_page);
}

TEST(TextFileSeek, KeepsTheBufferWhenTheTargetLiesInIt) {
  test_support::DosSandbox sandbox;
  sandbox.WriteFile("LIST.TXT", NumberedLines(2000));  // about 20,000 bytes
  machine::dos::TextFile file;
  ASSERT_EQ(file.OpenForReading("LIST.TXT"), machine::dos::Error::None);
  std::string line;
  machine::dos::IgnoreError(file.ReadLine(line));
  const uint32_t after_first_read = file.HostSeeks();
  EXPECT_EQ(browse::TextFilePos(file), 8u);  // "line 0\r\n"
  const struct {
    uint32_t offset;
    const char* line;
    uint32_t host_operations;  // seeks and reads since the first read
  } steps[] = {
      {16, "line 2", 0}, {0, "line 0", 0}, {8 + 8 * 9, "line 10", 0},
      {19790, "line 1900", 2},  // outside: one seek, one read
      {19790 + 11, "line 1901", 2},
      {8, "line 1", 4},
  };
  for (const auto& s : steps) {
    browse::TextFileSeek(file, s.offset);
    EXPECT_EQ(browse::TextFilePos(file), s.offset);
    machine::dos::IgnoreError(file.ReadLine(line));
    EXPECT_EQ(line, s.line);
    EXPECT_EQ(file.HostSeeks() - after_first_read, s.host_operations) << s.offset;
  }
}

TEST(ViewTextFile, AnEmptyLineEndsTheList) {
  test_support::DosSandbox sandbox;
  std::string text = NumberedLines(10) + "\r\n" + NumberedLines(30);
  sandbox.WriteFile("GAP.TXT", text);
  machine::WriteCell(1, 11, {'#', 0x07});
  QueueKey(machine::key::kEnter);
  browse::ViewTextFile("GAP.TXT");
  EXPECT_EQ(machine::headless::PendingKeys(), 0u);
  EXPECT_EQ(RowText(10), Row("line 9"));
  EXPECT_EQ(machine::ReadCell(1, 11).character, '#');
}

TEST(ViewTextFile, TwentyThreeLinesNeverReachTheEnd) {
  test_support::DosSandbox sandbox;
  sandbox.WriteFile("LIST.TXT", NumberedLines(23));
  QueueKeys({machine::key::kPageDown, machine::key::kEnd});
  // Without Esc the viewer waits for another key: no "End of List".
  EXPECT_THROW(browse::ViewTextFile("LIST.TXT"), machine::headless::KeysExhausted);
  EXPECT_EQ(RowText(23), Row("line 22"));
  EXPECT_EQ(TextAt(1, 24, 4), "PgUp");
}

}  // namespace
