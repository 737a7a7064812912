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

std::string ScreenPainter::Put(Cell cell, Display display, const TerminalCaps& caps) {
  CellStyle style = StyleOf(cell.attribute, display);
  const TerminalGlyph* glyph = glyphs_ != nullptr && !style.invisible ? &(*glyphs_)[cell.character] : nullptr;
  style.alternate = glyph != nullptr && glyph->alternate;
  std::string bytes = StyleChange(pen_, style, caps);
  pen_ = style;
  if (style.invisible) return bytes + " ";
  bytes += glyph != nullptr ? std::string_view(glyph->bytes) : Cp437Glyph(cell.character);
  return bytes;
}

// Where writing the bottom-right cell scrolls the screen (automatic margins without
// the delayed wrap), it is drawn as ncurses draws it: with the margins switched off
// for that one character, else written one column to the left and pushed into place
// by inserting that column's own character in front of it. A terminal that can do
// neither keeps the cell blank.
std::string ScreenPainter::BottomRightCell(const VideoMemory& video, Display display,
                                           const TerminalCaps& caps) {
  constexpr int kRow = kScreenRows - 1, kLast = kScreenColumns - 1;
  const Cell corner = video.cells[kRow * kScreenColumns + kLast];
  const Cell before = video.cells[kRow * kScreenColumns + kLast - 1];
  std::string bytes;
  const Insertion insertion = InsertOneCharacter(caps);
  if (!caps.margins_off.empty() && !caps.margins_on.empty()) {
    bytes += caps.margins_off + MoveTo(caps, kRow, kLast) + Put(corner, display, caps) + caps.margins_on;
  } else if (!insertion.before.empty()) {
    bytes += MoveTo(caps, kRow, kLast - 1) + Put(corner, display, caps);
    bytes += MoveTo(caps, kRow, kLast - 1) + insertion.before + Put(before, display, caps) +
             insertion.after;
  }
  row_ = column_ = -1;
  return bytes;
}

// With DECSCUSR the normal cursor is the PC's blinking underline and the block its
// blinking block; without it the terminal's own normal and very visible cursors
// stand in. Some terminals' very-visible string only changes the shape (screen,
// tmux), so the cursor is made visible first.
std::string ScreenPainter::CursorShapeChange(CursorShape shape, const TerminalCaps& caps) const {
  const bool has_shapes = !caps.cursor_shape_template.empty();
  switch (shape) {
    case CursorShape::kHidden:
      return caps.hide_cursor;
    case CursorShape::kNormal:
      return caps.show_cursor + CursorShapeBytes(caps, kUnderlineCursorShape);
    case CursorShape::kBlock:
      return caps.show_cursor +
             (has_shapes ? CursorShapeBytes(caps, kBlockCursorShape) : caps.block_cursor);
  }
  return {};
}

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
      if (last_cell && exactly_25_rows && caps.wraps_at_last_column) {
        bytes += BottomRightCell(video, display, caps);
        continue;
      }
      if (row != row_ || column != column_) bytes += MoveTo(caps, row, column);
      bytes += Put(cell, display, caps);
      row_ = row;
      column_ = column + 1 < kScreenColumns ? column + 1 : -1;
    }
  }
  valid_ = true;
  // What else the program writes (a notice, its last screen) is in the normal set.
  if (pen_.alternate) {
    bytes += caps.alternate_off;
    pen_.alternate = false;
  }
  if (!shape_known_ || shape_ != video.cursor_shape) {
    bytes += CursorShapeChange(video.cursor_shape, caps);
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
