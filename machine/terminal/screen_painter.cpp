#include "machine/terminal/screen_painter.h"

#include "machine/console/cp437.h"

namespace machine {
namespace {

// Without an alternate screen the frame is drawn on the terminal's normal screen, where
// some terminals (tmux) copy what a clear removes into the scrollback; erasing row by
// row leaves the scrollback alone. The rows below the screen go with one erase from
// row 26, which starts below the top and so is not copied either.
std::string EraseTerminal(const TerminalCaps& caps, bool exactly_25_rows) {
  if (!caps.enter_screen.empty() || caps.clear_line_end.empty()) return caps.clear;
  std::string bytes;
  for (int row = 0; row < kScreenRows; ++row) bytes += MoveTo(caps, row, 0) + caps.clear_line_end;
  if (!exactly_25_rows) bytes += MoveTo(caps, kScreenRows, 0) + caps.clear_below;
  return bytes;
}

}  // namespace

void ScreenPainter::Invalidate() {
  valid_ = false;
  row_ = column_ = -1;
  shape_known_ = false;
}

std::string ScreenPainter::Paint(const VideoMemory& video, Display display,
                                 const TerminalCaps& caps, bool exactly_25_rows) {
  std::string bytes;
  if (!valid_) {
    bytes += caps.attributes_off + EraseTerminal(caps, exactly_25_rows);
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
