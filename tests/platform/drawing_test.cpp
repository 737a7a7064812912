/*
 * Exercises the drawing calls by comparing cells, or whole copies of video memory, before and
 * after. Most calls take column and row from 1, then foreground and background, which combine into
 * one attribute byte as foreground + 16 * background. Tests about what a call leaves alone fill
 * the screen with a pattern first, so that an unwanted change differs from a blank screen.
 * Captures and pop-ups are judged by whether the earlier picture returns exactly.
 */
#include <string>

#include "machine/console/key_codes.h"
#include "screen_fixture.h"

namespace platform {
namespace {

using testing::AttrAt;
using testing::CharAt;
using testing::Text;

class Drawing : public testing::ColourScreen {};

TEST_F(Drawing, PutTextWritesColoursAndLeavesTheCursor) {
  MoveCursor(5, 6);
  // Foreground 14 on background 4 gives 14 + 16 * 4 = 0x4E.
  PutText(3, 2, 14, 4, "Hello");
  EXPECT_EQ(Text(3, 2, 5), "Hello");
  EXPECT_EQ(AttrAt(3, 2), 0x4E);
  EXPECT_EQ(AttrAt(7, 2), 0x4E);
  EXPECT_EQ(CharAt(8, 2), ' ');
  EXPECT_EQ(AttrAt(8, 2), 0x07);
  EXPECT_EQ(CursorColumn(), 5);
  EXPECT_EQ(CursorRow(), 6);
}

TEST_F(Drawing, PutTextStopsAtTheRightEdgeAndAtEightyCharacters) {
  // Columns 76 to 80 have room for five characters, so FGH is dropped.
  PutText(76, 3, 15, 0, "ABCDEFGH");
  EXPECT_EQ(Text(76, 3, 5), "ABCDE");
  EXPECT_EQ(CharAt(1, 4), ' ');  // nothing runs on into the next row
  PutText(1, 5, 15, 0, std::string(80, 'x') + "overflow");
  EXPECT_EQ(Text(1, 5, 80), std::string(80, 'x'));
  EXPECT_EQ(CharAt(1, 6), ' ');
}

TEST_F(Drawing, PutTextCentredStartsAtFortyLessHalfTheLength) {
  // The half is rounded down: 16 characters start at 40 - 8 = 32, 3 characters at 40 - 1 = 39, and
  // an empty text counts as starting at 40.
  struct Case {
    std::string text;
    int first_column;
  } cases[] = {{"Creating List...", 32}, {"Command not implemented yet.", 26}, {"Odd", 39}, {"", 40}};
  for (const auto& c : cases) {
    testing::StartScreen();
    PutTextCentred(11, 15, 4, c.text);
    EXPECT_EQ(Text(c.first_column, 11, static_cast<int>(c.text.size())), c.text) << c.text;
    EXPECT_EQ(CharAt(c.first_column - 1, 11), ' ') << c.text;
  }
}

TEST_F(Drawing, PanelFramesOfEveryStyle) {
  // Top and bottom share one horizontal character, left and right one vertical. Style 0 still
  // draws a border, made of blanks in the panel's colours.
  struct Case {
    int style;
    uint8_t top_left, horizontal, top_right, vertical, bottom_left, bottom_right;
  } cases[] = {
      {0, ' ', ' ', ' ', ' ', ' ', ' '},
      {1, 0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9},
      {2, 0xC9, 0xCD, 0xBB, 0xBA, 0xC8, 0xBC},
      {3, 0xD6, 0xC4, 0xB7, 0xBA, 0xD3, 0xBD},
      {4, 0xD5, 0xCD, 0xB8, 0xB3, 0xD4, 0xBE},
  };
  for (const auto& c : cases) {
    testing::StartScreen();
    testing::FillPattern();
    // A copy taken after the pattern and before the panel, to compare the surrounding cells with.
    const machine::VideoMemory before = machine::Video();
    DrawPanel(16, 5, 62, 20, 15, 4, c.style);
    SCOPED_TRACE(c.style);
    EXPECT_EQ(CharAt(16, 5), c.top_left);
    EXPECT_EQ(CharAt(40, 5), c.horizontal);
    EXPECT_EQ(CharAt(40, 20), c.horizontal);
    EXPECT_EQ(CharAt(62, 5), c.top_right);
    EXPECT_EQ(CharAt(16, 12), c.vertical);
    EXPECT_EQ(CharAt(62, 12), c.vertical);
    EXPECT_EQ(CharAt(16, 20), c.bottom_left);
    EXPECT_EQ(CharAt(62, 20), c.bottom_right);
    // Between the side columns 16 and 62 lie 45 cells, from column 17. Rows 6 and 19 are the first
    // and last rows inside the frame.
    EXPECT_EQ(Text(17, 6, 45), std::string(45, ' '));
    EXPECT_EQ(Text(17, 19, 45), std::string(45, ' '));
    for (auto [x, y] : {std::pair{16, 5}, {62, 20}, {30, 12}}) EXPECT_EQ(AttrAt(x, y), 0x4F);
    // Cells around the panel are untouched.
    for (auto [x, y] : {std::pair{15, 12}, {63, 12}, {40, 4}, {40, 21}})
      EXPECT_EQ(machine::ReadCell(x, y), before.cells[static_cast<std::size_t>((y - 1) * 80 + x - 1)]);
  }
}

TEST_F(Drawing, BackgroundsAboveSevenGiveTheWholeAttributeByte) {
  // 10 + 16 * 12 = 202 = 0xCA: the background's high bit goes into bit 7 of the attribute and is
  // not masked off.
  PutText(1, 1, 10, 12, "x");
  EXPECT_EQ(AttrAt(1, 1), 0xCA);
}

TEST_F(Drawing, PaintRegionKeepsTextAndShadeRegionFills) {
  testing::FillPattern();
  const std::string before = Text(3, 4, 6);
  // Both corners are included, so columns 3 to 8 of rows 4 to 6 change colour. The neighbours
  // checked below keep their pattern attributes, 0x69 at (9, 6) and 0x73 at (3, 7).
  PaintRegion(3, 4, 8, 6, 15, 0);
  EXPECT_EQ(Text(3, 4, 6), before);
  EXPECT_EQ(AttrAt(3, 4), 0x0F);
  EXPECT_EQ(AttrAt(8, 6), 0x0F);
  EXPECT_NE(AttrAt(9, 6), 0x0F);
  EXPECT_NE(AttrAt(3, 7), 0x0F);

  // The last argument is the fill character. Rows 2 to 24 are covered, which leaves rows 1 and 25
  // to show that the fill stops there.
  ShadeRegion(1, 2, 80, 24, 9, 0, 219);
  for (auto [x, y] : {std::pair{1, 2}, {80, 24}, {40, 12}}) {
    EXPECT_EQ(CharAt(x, y), 219);
    EXPECT_EQ(AttrAt(x, y), 0x09);
  }
  EXPECT_NE(CharAt(1, 1), 219);
  EXPECT_NE(CharAt(80, 25), 219);
}

TEST_F(Drawing, PopMessageWaitsForOneKeyThenRestoresTheCells) {
  testing::FillPattern();
  const machine::VideoMemory before = machine::Video();
  // The second key is there to be left over, so that a call taking too many would show in the
  // pending count.
  machine::headless::QueueKeys({machine::key::kEnter, machine::key::kEscape});
  PopMessage(20, 24, 15, 4, "Error - Can't locate VAULTIX database!");
  EXPECT_EQ(machine::Video(), before);
  EXPECT_EQ(machine::headless::PendingKeys(), 1u);  // exactly one key taken
}

TEST_F(Drawing, PopMessageShowsItsTextWhileWaiting) {
  // With no key to read, the wait ends the test script with the message still up.
  EXPECT_THROW(PopMessage(20, 24, 15, 4, "Error - X"), machine::headless::KeysExhausted);
  // The exception left PopMessage before it put the old cells back, so its text can still be read.
  EXPECT_EQ(Text(20, 24, 9), "Error - X");
  EXPECT_EQ(AttrAt(20, 24), 0x4F);
}

TEST_F(Drawing, CursorMovesShowsAndHides) {
  MoveCursor(22, 10);
  EXPECT_EQ(CursorColumn(), 22);
  EXPECT_EQ(CursorRow(), 10);
  HideCursor();
  EXPECT_EQ(machine::GetCursorShape(), machine::CursorShape::kHidden);
  ShowCursor();
  EXPECT_EQ(machine::GetCursorShape(), machine::CursorShape::kNormal);
}

TEST_F(Drawing, CapturesKeepScreenAndCursorPerSlot) {
  testing::FillPattern();
  MoveCursor(7, 8);
  HideCursor();
  const machine::VideoMemory first = machine::Video();
  // Slots 1 and 10 are the two ends of the valid range. The screen, cursor position and cursor
  // shape all change between the two captures, so a mixed-up slot shows.
  CaptureScreen(1);
  DrawPanel(1, 1, 80, 25, 15, 1, 2);
  MoveCursor(40, 20);
  ShowCursor();
  const machine::VideoMemory second = machine::Video();
  CaptureScreen(10);

  RestoreCapture(1);
  EXPECT_EQ(machine::Video(), first);
  EXPECT_EQ(CursorColumn(), 7);
  EXPECT_EQ(CursorRow(), 8);
  RestoreCapture(10);
  EXPECT_EQ(machine::Video(), second);
  RestoreCapture(1);  // restoring keeps the copy
  EXPECT_EQ(machine::Video(), first);
}

TEST_F(Drawing, SlotsOutsideOneToTenAndEmptySlotsChangeNothing) {
  testing::FillPattern();
  CaptureScreen(0);
  CaptureScreen(11);
  const machine::VideoMemory now = machine::Video();
  RestoreCapture(0);
  RestoreCapture(11);
  // Slot 7 is in range, but nothing was captured into it in this test.
  RestoreCapture(7);
  EXPECT_EQ(machine::Video(), now);
}

// Uses no fixture because it picks the video mode itself: 3 is colour text, 7 monochrome text.
TEST(ScreenSegment, FollowsTheVideoMode) {
  testing::StartScreen(3);
  EXPECT_EQ(ScreenSegment(), 0xB800);
  EXPECT_FALSE(IsMonochrome());
  testing::StartScreen(7);
  EXPECT_EQ(ScreenSegment(), 0xB000);
  EXPECT_TRUE(IsMonochrome());
}

}  // namespace
}  // namespace platform
