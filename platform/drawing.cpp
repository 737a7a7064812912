// Writing text and filling rectangles straight into video memory.

#include "platform/cells.h"
#include "platform/frame.h"
#include "platform/screen.h"

namespace platform {

void PutText(int x, int y, int fg, int bg, std::string_view text) {
  WriteRun(x, y, Attribute(fg, bg), text.substr(0, machine::kScreenColumns));
}

void PutTextCentred(int y, int fg, int bg, std::string_view text) {
  PutText(40 - static_cast<int>(text.size()) / 2, y, fg, bg, text);
}

void ShadeRegion(int x1, int y1, int x2, int y2, int fg, int bg, uint8_t character) {
  for (int y = y1; y <= y2; ++y) FillRun(x1, y, x2 - x1 + 1, Attribute(fg, bg), character);
}

void PaintRegion(int x1, int y1, int x2, int y2, int fg, int bg) {
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      machine::Cell cell = machine::ReadCell(x, y);
      cell.attribute = Attribute(fg, bg);
      machine::WriteCell(x, y, cell);
    }
  }
}

void DrawPanel(int x1, int y1, int x2, int y2, int fg, int bg, int style) {
  if (x2 < x1 || y2 < y1) return;
  ShadeRegion(x1, y1, x2, y2, fg, bg, ' ');
  if (style >= 1 && style <= 4) DrawFrame(x1, y1, x2, y2, Attribute(fg, bg), FrameFor(style));
}

}  // namespace platform
