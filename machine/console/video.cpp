#include "machine/console/video.h"

#include <algorithm>

#include "machine/console/session.h"

namespace machine {
namespace {

VideoMemory video;
uint8_t video_mode = 3;

bool OnScreen(int column, int row) {
  return column >= 1 && column <= kScreenColumns && row >= 1 && row <= kScreenRows;
}

std::size_t CellIndex(int column, int row) {
  return static_cast<std::size_t>((row - 1) * kScreenColumns + (column - 1));
}

}  // namespace

VideoMemory& Video() { return video; }

Cell ReadCell(int column, int row) {
  if (!OnScreen(column, row)) return Cell{};
  return video.cells[CellIndex(column, row)];
}

void WriteCell(int column, int row, Cell cell) {
  if (!OnScreen(column, row)) return;
  video.cells[CellIndex(column, row)] = cell;
  NoteVideoWrite();
}

void WriteText(int column, int row, uint8_t attribute, std::string_view text) {
  if (row < 1 || row > kScreenRows || text.empty()) return;
  const long first = std::max(1L, static_cast<long>(column));
  const long last = std::min(static_cast<long>(kScreenColumns), static_cast<long>(column) + static_cast<long>(text.size()) - 1);
  if (first > last) return;
  Cell* cell = &video.cells[CellIndex(static_cast<int>(first), row)];
  for (long x = first; x <= last; ++x) {
    *cell++ = Cell{static_cast<uint8_t>(text[static_cast<std::size_t>(x - column)]), attribute};
  }
  NoteVideoWrite(static_cast<unsigned>(last - first + 1));
}

void SetCursorPosition(int column, int row) {
  video.cursor_column = std::clamp(column, 1, kScreenColumns);
  video.cursor_row = std::clamp(row, 1, kScreenRows);
}

int CursorColumn() { return video.cursor_column; }
int CursorRow() { return video.cursor_row; }
void SetCursorShape(CursorShape shape) { video.cursor_shape = shape; }
CursorShape GetCursorShape() { return video.cursor_shape; }

uint8_t VideoMode() { return video_mode; }
void SetVideoMode(uint8_t mode) { video_mode = mode == 7 ? 7 : 3; }
uint16_t VideoSegment() { return video_mode == 7 ? 0xB000 : 0xB800; }

}  // namespace machine
