#include "machine/console/screen_painter.h"

#include "machine/console/cp437.h"

namespace machine {

void ScreenPainter::Invalidate() {
  valid_ = false;
  row_ = column_ = -1;
  shape_known_ = false;
}

std::string ScreenPainter::Paint(const VideoMemory& video, Display display,
                                 const TerminalCaps& caps, bool exactly_25_rows) {
  std::string bytes;
  if (!valid_) {
    bytes += caps.attributes_off + caps.clear;
    pen_ = CellStyle{};
    row_ = column_ = -1;
  }
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      const std::size_t index = static_cast<std::size_t>(row * kScreenColumns + column);
      const Cell cell = video.cells[index];
      if (valid_ && shown_[index] == cell) continue;
      shown_[index] = cell;
      const bool last_cell = row == kScreenRows - 1 && column == kScreenColumns - 1;
      if (last_cell && exactly_25_rows && caps.wraps_at_last_column) continue;
      if (row != row_ || column != column_) bytes += MoveTo(caps, row, column);
      const CellStyle style = StyleOf(cell.attribute, display);
      bytes += StyleChange(pen_, style, caps);
      pen_ = style;
      bytes += style.invisible ? std::string_view(" ") : Cp437Glyph(cell.character);
      row_ = row;
      column_ = column + 1 < kScreenColumns ? column + 1 : -1;
    }
  }
  valid_ = true;
  if (!shape_known_ || shape_ != video.cursor_shape) {
    if (video.cursor_shape == CursorShape::kHidden) bytes += caps.hide_cursor;
    if (video.cursor_shape == CursorShape::kNormal) bytes += caps.show_cursor;
    // Some terminals' block-cursor string only changes the shape (screen, tmux), so
    // the cursor is made visible first.
    if (video.cursor_shape == CursorShape::kBlock) bytes += caps.show_cursor + caps.block_cursor;
    shape_ = video.cursor_shape;
    shape_known_ = true;
  }
  const int cursor_row = video.cursor_row - 1, cursor_column = video.cursor_column - 1;
  if (video.cursor_shape != CursorShape::kHidden &&
      (cursor_row != row_ || cursor_column != column_)) {
    bytes += MoveTo(caps, cursor_row, cursor_column);
    row_ = cursor_row;
    column_ = cursor_column;
  }
  return bytes;
}

}  // namespace machine
