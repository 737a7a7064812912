#include "machine/terminal/screen_painter.h"

#include <gtest/gtest.h>

namespace machine {
namespace {

// A terminal that scrolls when its bottom-right cell is written (automatic margins
// without the delayed wrap, as TERM=ansi), with one way or another to draw that cell.
TerminalCaps ScrollingTerminal() {
  TerminalCaps caps;
  caps.move_template = "\x1B[%i%p1%d;%p2%dH";
  caps.clear = "\x1B[H\x1B[J";
  caps.wraps_at_last_column = true;
  return caps;
}

struct CornerCase {
  const char* name;
  void (*give)(TerminalCaps&);
  std::string_view corner;  // the bytes that draw it, empty: not drawn
};

TEST(ScreenPainter, TheBottomRightCellIsDrawnAsNcursesDrawsIt) {
  const CornerCase cases[] = {
      {"margins off for it", [](TerminalCaps& c) { c.margins_off = "<rmam>"; c.margins_on = "<smam>"; },
       "<rmam>\x1B[25;80HZ<smam>"},
      {"ich", [](TerminalCaps& c) { c.insert_template = "\x1B[%p1%d@"; c.insert_blank = "<ich1>"; },
       "\x1B[25;79HZ\x1B[25;79H\x1B[1@Y"},
      {"insert mode", [](TerminalCaps& c) { c.insert_on = "<smir>"; c.insert_off = "<rmir>"; },
       "\x1B[25;79HZ\x1B[25;79H<smir>Y<rmir>"},
      {"ich1", [](TerminalCaps& c) { c.insert_blank = "<ich1>"; }, "\x1B[25;79HZ\x1B[25;79H<ich1>Y"},
      {"none", [](TerminalCaps&) {}, ""},
  };
  for (const CornerCase& c : cases) {
    TerminalCaps caps = ScrollingTerminal();
    c.give(caps);
    VideoMemory video;
    video.cursor_shape = CursorShape::kHidden;
    video.cells[kScreenColumns * kScreenRows - 2] = {'Y', 0x07};
    video.cells[kScreenColumns * kScreenRows - 1] = {'Z', 0x07};
    ScreenPainter painter;
    const std::string bytes = painter.Paint(video, Display::kMono, caps, true);
    const std::size_t row_25 = bytes.find("\x1B[25;1H");
    ASSERT_NE(row_25, std::string::npos) << c.name;
    const std::string row = bytes.substr(row_25);
    const std::string plain = "\x1B[25;1H" + std::string(78, ' ') + "Y";
    EXPECT_EQ(row, plain + std::string(c.corner)) << c.name;

    // Only the corner changes: drawn the same way again.
    video.cells[kScreenColumns * kScreenRows - 1] = {'W', 0x07};
    std::string again(c.corner);
    if (const std::size_t z = again.find('Z'); z != std::string::npos) again[z] = 'W';
    EXPECT_EQ(painter.Paint(video, Display::kMono, caps, true), again) << c.name;
  }
}

}  // namespace
}  // namespace machine
