#include "machine/process/child_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace machine {
namespace {

// A parent's screen: every row filled with its own letter ('A' for row 1) in 0x1E,
// the cursor at column 5, row 3.
VideoMemory ParentScreen() {
  VideoMemory video;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      video.cells[static_cast<size_t>((row - 1) * kScreenColumns + column - 1)] = {
          static_cast<uint8_t>('A' + row - 1), 0x1E};
    }
  }
  video.cursor_column = 5;
  video.cursor_row = 3;
  return video;
}

Cell At(const VideoMemory& video, int column, int row) {
  return video.cells[static_cast<size_t>((row - 1) * kScreenColumns + column - 1)];
}

// Cells from column, row on: these characters, each in this attribute.
struct Span {
  int column, row;
  std::string characters;
  uint8_t attribute;
};

struct Case {
  const char* what;
  ChildText text;
  std::string bytes;
  std::vector<Span> expected;
  int cursor_column, cursor_row;
};

std::string Blanks(size_t count) { return std::string(count, ' '); }

const Case kCases[] = {
    {"text lands at the parent's cursor in its colours", ChildText::kUtf8, "hi",
     {{4, 3, "ChiC", 0x1E}}, 7, 3},
    {"CR LF starts the next row", ChildText::kUtf8, "ab\r\ncd",
     {{5, 3, "abC", 0x1E}, {1, 4, "cdD", 0x1E}}, 3, 4},
    {"a backspace and a tab move the cursor", ChildText::kUtf8, "ab\bX\tY",
     {{5, 3, "aXCC", 0x1E}, {9, 3, "Y", 0x1E}}, 10, 3},
    {"a line feed on row 25 scrolls the screen up", ChildText::kUtf8,
     "\x1B[25;1Hx\r\ny",
     {{1, 1, "BB", 0x1E}, {1, 23, "XX", 0x1E}, {1, 24, "xY", 0x1E},
      {1, 25, "y" + Blanks(79), 0x1E}}, 2, 25},
    {"the new row of a scroll takes the pen's colour", ChildText::kUtf8,
     "\x1B[25;1H\x1B[41m\n", {{1, 25, Blanks(80), 0x4E}, {1, 24, "Y", 0x1E}}, 1, 25},
    {"ESC[2J clears the screen in the parent's colours", ChildText::kUtf8, "\x1B[2J\x1B[Hz",
     {{1, 1, "z" + Blanks(79), 0x1E}, {1, 25, Blanks(80), 0x1E}}, 2, 1},
    {"erasing to the end of the row", ChildText::kUtf8, "\x1B[K",
     {{1, 3, "CCCC" + Blanks(76), 0x1E}, {1, 4, "D", 0x1E}}, 5, 3},
    {"bright red, reset, brown on blue", ChildText::kUtf8, "\x1B[1;31mR\x1B[0mN\x1B[44;33mY",
     {{5, 3, "R", 0x1C}, {6, 3, "N", 0x1E}, {7, 3, "Y", 0x16}}, 8, 3},
    {"bright colours, reverse video, blink", ChildText::kUtf8, "\x1B[92mG\x1B[0;7mR\x1B[0;5mB",
     {{5, 3, "G", 0x1A}, {6, 3, "R", 0xE1 & 0x7F}, {7, 3, "B", 0x9E}}, 8, 3},
    {"a 256-colour and an RGB colour take the nearest PC colour", ChildText::kUtf8,
     "\x1B[38;5;196mr\x1B[38;2;0;0;170mb", {{5, 3, "r", 0x14}, {6, 3, "b", 0x11}}, 7, 3},
    {"a title sequence changes nothing", ChildText::kUtf8, "\x1B]0;TITLE\x07\x1B]2;X\x1B\\ok",
     {{4, 3, "CokC", 0x1E}}, 7, 3},
    {"a full-screen program's own screen is the PC screen, and stays", ChildText::kUtf8,
     "\x1B[?1049hw\x1B[?1049l", {{1, 3, Blanks(4) + "w" + Blanks(75), 0x1E}}, 5, 3},
    {"CP437 bytes are their own glyphs", ChildText::kCp437, "\xC9\xCD\xBB\x80\xFF",
     {{5, 3, "\xC9\xCD\xBB\x80\xFF", 0x1E}}, 10, 3},
    {"CP437 control bytes other than the line controls are glyphs", ChildText::kCp437,
     "\x01\x0C\x1A\x7F\r\n", {{5, 3, "\x01\x0C\x1A\x7F", 0x1E}}, 1, 4},
    {"CP437 output still obeys escape sequences", ChildText::kCp437, "\x1B[1;1H\x1B[31m\xB0",
     {{1, 1, "\xB0", 0x14}}, 2, 1},
    {"UTF-8 box drawing becomes the CP437 glyphs", ChildText::kUtf8, "\u2554\u2550\u2557\u00E9",
     {{5, 3, "\xC9\xCD\xBB\x82", 0x1E}}, 9, 3},
    {"a character CP437 lacks shows as the stand-in", ChildText::kUtf8, "\u20AC!",
     {{5, 3, "\xFE!", 0x1E}}, 7, 3},
    {"a wide character fills two cells", ChildText::kUtf8, "\u4E2D.", {{5, 3, "\xFE .", 0x1E}}, 8, 3},
    {"broken UTF-8 never lands as raw bytes", ChildText::kUtf8, "\xC9\xCD.",
     {{5, 3, "\xFE", 0x1E}}, 0, 0},
};

TEST(ChildScreenTest, BytesLandOnThePcScreen) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    VideoMemory video = ParentScreen();
    ChildScreen screen(video, 0x1E, c.text);
    screen.Feed(c.bytes);
    for (const Span& span : c.expected) {
      for (size_t i = 0; i < span.characters.size(); ++i) {
        const int column = span.column + static_cast<int>(i);
        const Cell expected{static_cast<uint8_t>(span.characters[i]), span.attribute};
        EXPECT_EQ(At(video, column, span.row), expected)
            << "column " << column << " row " << span.row << ": got "
            << int(At(video, column, span.row).character) << "/"
            << int(At(video, column, span.row).attribute);
      }
    }
    if (c.cursor_column > 0) {
      EXPECT_EQ(video.cursor_column, c.cursor_column);
      EXPECT_EQ(video.cursor_row, c.cursor_row);
    }
  }
}

TEST(ChildScreenTest, TextInTheColourOfItsBackgroundIsWrittenReadably) {
  struct Colours {
    uint8_t parent, written;
  };
  for (const Colours c : {Colours{0x00, 0x07}, Colours{0x11, 0x17}, Colours{0x77, 0x70},
                          Colours{0x8F, 0x8F}, Colours{0x40, 0x40}}) {
    VideoMemory video = ParentScreen();
    ChildScreen screen(video, c.parent, ChildText::kUtf8);
    screen.Feed("t\x1B[K");
    EXPECT_EQ(At(video, 5, 3), (Cell{'t', c.written})) << int(c.parent);
    EXPECT_EQ(At(video, 80, 3), (Cell{' ', c.written})) << int(c.parent);
  }
}

TEST(ChildScreenTest, BytesSplitAnywhereGiveTheSameScreen) {
  const std::string bytes = "\x1B[1;33mA\u2554\x1B[2;1H\x1B]0;T\x07Z";
  VideoMemory whole = ParentScreen();
  ChildScreen(whole, 0x1E, ChildText::kUtf8).Feed(bytes);
  for (size_t cut = 1; cut < bytes.size(); ++cut) {
    VideoMemory split = ParentScreen();
    ChildScreen screen(split, 0x1E, ChildText::kUtf8);
    screen.Feed(bytes.substr(0, cut));
    screen.Feed(bytes.substr(cut));
    EXPECT_EQ(split, whole) << "cut at " << cut;
  }
}

TEST(ChildScreenTest, EveryCp437ByteComesBackAsItself) {
  for (int byte = 0x20; byte <= 0xFF; ++byte) {
    VideoMemory video = ParentScreen();
    ChildScreen screen(video, 0x07, ChildText::kCp437);
    screen.Feed(std::string(1, static_cast<char>(byte)));
    EXPECT_EQ(At(video, 5, 3), (Cell{static_cast<uint8_t>(byte), 0x07})) << "byte " << byte;
  }
}

TEST(ChildScreenTest, ReportsChangesBellsAndAnswersToQueries) {
  VideoMemory video = ParentScreen();
  ChildScreen screen(video, 0x1E, ChildText::kUtf8);
  EXPECT_FALSE(screen.TakeChanged());
  screen.Feed("\x07\x1B[6n");
  EXPECT_EQ(screen.TakeBells(), 1);
  EXPECT_EQ(screen.TakeReplies(), "\x1B[3;5R");
  EXPECT_EQ(video, ParentScreen());
  screen.Feed("x");
  EXPECT_TRUE(screen.TakeChanged());
  EXPECT_FALSE(screen.TakeChanged());
  EXPECT_EQ(screen.TakeBells(), 0);
}

}  // namespace
}  // namespace machine
