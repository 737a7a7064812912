// Draws video memory on a terminal of at least 80 x 25: remembers the frame it drew
// last and writes only the cells that changed since, then places the cursor.
#pragma once

#include <array>
#include <string>

#include "machine/terminal/cell_style.h"
#include "machine/terminal/locale_charset.h"
#include "machine/terminal/terminal_caps.h"
#include "machine/console/video.h"

namespace machine {

class ScreenPainter {
 public:
  // The terminal's contents are unknown (new, resized, written by others): the next
  // paint clears it and draws every cell.
  void Invalidate();
  // How CP437 bytes are written (the locale's character set); without one, as UTF-8.
  void UseGlyphs(const GlyphTable* glyphs) { glyphs_ = glyphs; }
  // The bytes that bring the terminal from the last frame to video.
  std::string Paint(const VideoMemory& video, Display display, const TerminalCaps& caps,
                    bool exactly_25_rows);

 private:
  std::string Put(Cell cell, Display display, const TerminalCaps& caps);
  std::string BottomRightCell(const VideoMemory& video, Display display, const TerminalCaps& caps);
  std::string CursorShapeChange(CursorShape shape, const TerminalCaps& caps) const;

  std::array<Cell, kScreenColumns * kScreenRows> shown_{};
  bool valid_ = false;
  CellStyle pen_;
  int row_ = -1, column_ = -1;  // the terminal's cursor, from 0; -1 unknown
  CursorShape shape_ = CursorShape::kNormal;
  bool shape_known_ = false;
  const GlyphTable* glyphs_ = nullptr;
};

}  // namespace machine
