// Text video memory: 80 x 25 cells of a CP437 character byte and an attribute byte
// (foreground low nibble, background bits 4-6, bit 7 blink), with the cursor. This is
// what B800h (mode 3) or B000h (mode 7) holds; the terminal is drawn from it at the
// next refresh. Writing video memory never fails.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace machine {

constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;

struct Cell {
  uint8_t character = ' ';
  uint8_t attribute = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

enum class CursorShape : uint8_t { kNormal, kBlock, kHidden };

struct VideoMemory {
  std::array<Cell, kScreenColumns * kScreenRows> cells{};
  int cursor_column = 1;  // 1..80
  int cursor_row = 1;     // 1..25
  CursorShape cursor_shape = CursorShape::kNormal;
  friend bool operator==(const VideoMemory&, const VideoMemory&) = default;
};

// The screen. Positions count from 1 at the top left.
VideoMemory& Video();
Cell ReadCell(int column, int row);              // outside the screen: a blank
void WriteCell(int column, int row, Cell cell);  // outside the screen: ignored
// Characters in one attribute along a row from column on, as WriteCell one by one
// would put them (the cells past the screen's edge ignored), noted as one change.
void WriteText(int column, int row, uint8_t attribute, std::string_view text);
void SetCursorPosition(int column, int row);     // clamped to the screen
int CursorColumn();
int CursorRow();
void SetCursorShape(CursorShape shape);
CursorShape GetCursorShape();

// Video mode 3 (colour, B800h) or 7 (monochrome, B000h), chosen at start.
uint8_t VideoMode();
void SetVideoMode(uint8_t mode);
uint16_t VideoSegment();

}  // namespace machine
