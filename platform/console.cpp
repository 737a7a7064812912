// The run-time library's console: writing at the cursor inside a text window in the
// current text colour, with wrap and scroll, and reading a typed line.
#include "platform/console.h"

#include <algorithm>

#include "machine/console/clock.h"
#include "machine/console/keyboard.h"
#include "machine/console/video.h"
#include "platform/cells.h"

namespace platform {

namespace {

struct Window {
  int x1 = 1, y1 = 1, x2 = machine::kScreenColumns, y2 = machine::kScreenRows;
};

uint8_t text_colour = 0x07;
Window window;

void ScrollUp() {
  for (int y = window.y1; y < window.y2; ++y) {
    for (int x = window.x1; x <= window.x2; ++x) machine::WriteCell(x, y, machine::ReadCell(x, y + 1));
  }
  FillRun(window.x1, window.y2, window.x2 - window.x1 + 1, text_colour, ' ');
}

// The cursor, kept inside the window as the console sees it.
int Column() { return std::clamp(machine::CursorColumn(), window.x1, window.x2); }
int Row() { return std::clamp(machine::CursorRow(), window.y1, window.y2); }

void LineFeed(int column) {
  int row = Row();
  if (row == window.y2) {
    ScrollUp();
  } else {
    ++row;
  }
  machine::SetCursorPosition(column, row);
}

void Put(uint8_t c) {
  switch (c) {
    case '\r':
      machine::SetCursorPosition(window.x1, Row());
      return;
    case '\n':
      LineFeed(Column());
      return;
    case '\b':
      machine::SetCursorPosition(std::max(Column() - 1, window.x1), Row());
      return;
    case 7:
      machine::Sound(800, 200);
      return;
    default:
      break;
  }
  const int column = Column();
  machine::WriteCell(column, Row(), {c, text_colour});
  if (column == window.x2) {
    LineFeed(window.x1);
  } else {
    machine::SetCursorPosition(column + 1, Row());
  }
}

}  // namespace

void ResetConsole() {
  text_colour = 0x07;
  window = Window{};
}

void SetTextColour(uint8_t attribute) { text_colour = attribute; }
uint8_t TextColour() { return text_colour; }

void SetTextWindow(int x1, int y1, int x2, int y2) {
  if (x1 < 1 || y1 < 1 || x2 > machine::kScreenColumns || y2 > machine::kScreenRows || x1 > x2 ||
      y1 > y2)
    return;  // as the run-time library does, a window off the screen is ignored
  window = {x1, y1, x2, y2};
  machine::SetCursorPosition(x1, y1);
}

void ClearScreen() {
  for (int y = window.y1; y <= window.y2; ++y) FillRun(window.x1, y, window.x2 - window.x1 + 1, text_colour, ' ');
  machine::SetCursorPosition(window.x1, window.y1);
}

void WriteText(std::string_view text) {
  for (char c : text) Put(static_cast<uint8_t>(c));
}

void WriteLine(std::string_view text) {
  WriteText(text);
  WriteText("\r\n");
}

std::string ReadLine(std::size_t max_length) {
  std::string line;
  for (;;) {
    const machine::KeyWord key = machine::ReadKey();
    const uint8_t c = machine::KeyCharacter(key);
    if (c == 0 || (c == 0xE0 && machine::KeyScan(key) != 0)) continue;  // an extended key
    if (c == '\r') break;
    if (c == '\b') {
      if (line.empty()) continue;
      line.pop_back();
      WriteText("\b \b");
    } else if (c >= ' ' && line.size() < max_length) {
      line += static_cast<char>(c);
      Put(c);
    }
  }
  WriteLine();
  return line;
}

}  // namespace platform
