// Boxes, shadows, windows and the message line, read back from the screen cells.
#include <gtest/gtest.h>

#include "headless_screen.h"
#include "install/screen.h"

namespace install {
namespace {

using ScreenTest = install::testing::HeadlessScreen;

TEST_F(ScreenTest, FramedBoxWithShadow) {
  ClearScreen(0x13);
  DrawBox(0x70, 10, 5, 6, 4, true, true);
  EXPECT_EQ(Text(10, 5, 6), "\xDA\xC4\xC4\xC4\xC4\xBF");
  EXPECT_EQ(Text(10, 6, 6), "\xB3    \xB3");
  EXPECT_EQ(Text(10, 7, 6), "\xB3    \xB3");
  EXPECT_EQ(Text(10, 8, 6), "\xC0\xC4\xC4\xC4\xC4\xD9");
  EXPECT_TRUE(AreaColoured(10, 5, 6, 4, 0x70));
  // Right shadow beside rows 6 to 8, bottom shadow from column 11 on row 9.
  EXPECT_EQ(Colour(16, 5), 0x13);
  EXPECT_TRUE(AreaColoured(16, 6, 1, 3, 0x08));
  EXPECT_EQ(Text(16, 6, 1), " ");
  EXPECT_EQ(Colour(10, 9), 0x13);
  EXPECT_TRUE(AreaColoured(11, 9, 6, 1, 0x01));
  EXPECT_EQ(Text(11, 9, 6), "      ");
  EXPECT_EQ(Colour(17, 9), 0x13);
}

TEST_F(ScreenTest, UnframedBoxWithoutShadow) {
  ClearScreen(0x13);
  DrawBox(0x30, 16, 6, 50, 3, false, false);
  EXPECT_EQ(Text(16, 6, 50), std::string(50, ' '));
  EXPECT_TRUE(AreaColoured(16, 6, 50, 3, 0x30));
  EXPECT_EQ(Colour(66, 7), 0x13);
  EXPECT_EQ(Colour(17, 9), 0x13);
}

TEST_F(ScreenTest, ClearBoxTakesTheShadowToo) {
  ClearScreen(0x13);
  DrawBox(0x70, 10, 5, 6, 4, true, true);
  ClearBox(0x13, 10, 5, 6, 4);
  EXPECT_TRUE(AreaColoured(10, 5, 7, 5, 0x13));
  EXPECT_EQ(Text(10, 5, 7), "       ");
}

TEST_F(ScreenTest, WindowsWriteAtTheirOffsets) {
  ClearScreen(0x13);
  const WindowRec window{0x30, 16, 6, 50, 3};
  OpenWindow(window, false, true);
  WriteInWindow(window, "done", 0, 2, 1);
  EXPECT_EQ(Text(18, 7, 4), "done");
  EXPECT_EQ(Colour(18, 7), 0x30);
  WriteInWindow(window, "x", 0x4F, 0, 0);
  EXPECT_EQ(Colour(16, 6), 0x4F);
  CloseWindow(window, 0x13);
  EXPECT_TRUE(AreaColoured(16, 6, 51, 4, 0x13));
}

TEST_F(ScreenTest, MessageLineIsTrimmedAndCentredIn78Columns) {
  ClearScreen(0x13);
  ShowMessage("   ABCDE  ", 0x4F);
  EXPECT_EQ(Text(2, 25, 78), std::string(36, ' ') + "ABCDE" + std::string(37, ' '));
  EXPECT_TRUE(AreaColoured(2, 25, 78, 1, 0x4F));
  EXPECT_EQ(Colour(1, 25), 0x13);
  EXPECT_EQ(Colour(80, 25), 0x13);
  ShowMessage(std::string(100, 'x'), 0x4F);  // a long text stays on the line
  EXPECT_EQ(Colour(80, 25), 0x13);
}

TEST_F(ScreenTest, WriteAtLeavesTheCursorAtTheStart) {
  WriteAt("hello", 0x1E, 70, 3);
  EXPECT_EQ(machine::CursorColumn(), 70);
  EXPECT_EQ(machine::CursorRow(), 3);
  WriteAt("0123456789ABCDEF", 0x1E, 75, 4);  // cut at the edge, not wrapped
  EXPECT_EQ(Text(75, 4, 6), "012345");
  EXPECT_EQ(Text(1, 5, 3), "   ");
}

}  // namespace
}  // namespace install
