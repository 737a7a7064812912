/*
 * Checks the text console: a window, a colour and a cursor that the calls share, so that each
 * write depends on what earlier calls left behind. Output tests write and then read cells back
 * from video memory; ReadLine tests queue their keys first and check both the returned string and
 * its echo. Coordinates count from 1, column before row.
 */
#include <string>

#include "machine/console/key_codes.h"
#include "platform/console.h"
#include "screen_fixture.h"

namespace platform {
namespace {

namespace key = machine::key;
using testing::AttrAt;
using testing::CharAt;
using testing::Text;

class Console : public testing::ColourScreen {};

TEST_F(Console, ClearScreenBlanksOnlyTheWindowInTheTextColour) {
  testing::FillPattern();
  SetTextWindow(11, 5, 70, 22);
  SetTextColour(0x1E);
  ClearScreen();
  EXPECT_EQ(CursorColumn(), 11);
  EXPECT_EQ(CursorRow(), 5);
  for (auto [x, y] : {std::pair{11, 5}, {70, 22}, {40, 12}}) {
    EXPECT_EQ(CharAt(x, y), ' ');
    EXPECT_EQ(AttrAt(x, y), 0x1E);
  }
  // One cell just beyond each side of the window. The pattern gives columns 10, 71 and 40 the
  // foregrounds 10, 7 and 8, so none of these cells can hold 0x1E by chance.
  for (auto [x, y] : {std::pair{10, 5}, {71, 22}, {40, 4}, {40, 23}}) EXPECT_NE(AttrAt(x, y), 0x1E);
}

TEST_F(Console, StartsWithColourSevenOnTheWholeScreen) {
  SetTextColour(0x4E);
  SetTextWindow(5, 5, 10, 10);
  // Has to undo the narrow window and the colour set just above.
  StartScreenServices();
  EXPECT_EQ(TextColour(), 0x07);
  MoveCursor(80, 25);
  WriteText("x");  // the last cell of the screen: the whole screen scrolls
  EXPECT_EQ(CharAt(80, 24), 'x');
}

TEST_F(Console, WritingWrapsAtTheWindowEdgeAndScrollsAtItsBottom) {
  SetTextWindow(1, 1, 10, 3);
  SetTextColour(0x0E);
  // 25 characters in a window 10 wide fill two rows and leave five on the third, with the cursor
  // in column 6.
  WriteText("0123456789abcdefghijKLMNO");
  EXPECT_EQ(Text(1, 1, 10), "0123456789");
  EXPECT_EQ(Text(1, 2, 10), "abcdefghij");
  EXPECT_EQ(Text(1, 3, 5), "KLMNO");
  EXPECT_EQ(AttrAt(1, 3), 0x0E);
  EXPECT_EQ(CursorColumn(), 6);
  EXPECT_EQ(CursorRow(), 3);
  // P still lands on row 3; the line end then scrolls the window up by one and blanks the new
  // bottom row in the current text colour.
  WriteLine("P");
  EXPECT_EQ(Text(1, 1, 10), "abcdefghij");
  EXPECT_EQ(Text(1, 2, 6), "KLMNOP");
  EXPECT_EQ(Text(1, 3, 10), std::string(10, ' '));
  EXPECT_EQ(AttrAt(1, 3), 0x0E);
  EXPECT_EQ(CharAt(11, 1), ' ');  // nothing outside the window moved
  EXPECT_EQ(CursorColumn(), 1);
  EXPECT_EQ(CursorRow(), 3);
}

TEST_F(Console, ControlCharactersActAsOnTheConsole) {
  WriteText("abc\rX");
  EXPECT_EQ(Text(1, 1, 3), "Xbc");
  WriteText("\nY");
  EXPECT_EQ(CharAt(2, 2), 'Y');  // line feed keeps the column
  // Y left the cursor in column 3. Two backspaces move it to column 1 without erasing, so Z lands
  // in front of Y.
  WriteText("\b\bZ");
  EXPECT_EQ(Text(1, 2, 2), "ZY");
  WriteText("\a");
  EXPECT_EQ(machine::headless::BellCount(), 1);
  EXPECT_EQ(Text(1, 2, 3), "ZY ");
  WriteLine();
  WriteLine("Vaultix v2.1");
  EXPECT_EQ(Text(1, 3, 12), "Vaultix v2.1");
  EXPECT_EQ(CursorColumn(), 1);
  EXPECT_EQ(CursorRow(), 4);
}

TEST_F(Console, ReadLineEchoesDeletesAndEndsAtEnter) {
  MoveCursor(13, 17);
  SetTextColour(0x1E);
  WriteText("New Description: ");
  machine::headless::QueueText("hello");
  // Backspace turns "hello" into "hell"; Left neither moves nor deletes, so the p is appended.
  machine::headless::QueueKeys({key::kBackspace, key::kLeft, key::CharacterKey('p'), key::kEnter});
  EXPECT_EQ(ReadLine(32), "hellp");
  EXPECT_EQ(Text(30, 17, 6), "hellp ");
  EXPECT_EQ(AttrAt(30, 17), 0x1E);
  EXPECT_EQ(CursorColumn(), 1);
  EXPECT_EQ(CursorRow(), 18);
}

TEST_F(Console, ReadLineKeepsAtMostTheLengthAsked) {
  machine::headless::QueueText("ABCDEFGHIJKLMNOP");
  // Of the 16 letters the first 12 are kept, A to L. Since the rest were dropped, one backspace
  // removes the L and makes room for the z.
  machine::headless::QueueKeys({key::kBackspace, key::CharacterKey('z'), key::kEnter});
  EXPECT_EQ(ReadLine(12), "ABCDEFGHIJKz");
  EXPECT_EQ(Text(1, 1, 13), "ABCDEFGHIJKz ");
}

TEST_F(Console, BackspaceOnAnEmptyLineDoesNothing) {
  MoveCursor(5, 3);
  machine::headless::QueueKeys({key::kBackspace, key::kEnter});
  EXPECT_EQ(ReadLine(), "");
  EXPECT_EQ(CharAt(4, 3), ' ');
  EXPECT_EQ(CursorRow(), 4);
}

}  // namespace
}  // namespace platform
