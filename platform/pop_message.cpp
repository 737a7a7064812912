#include "platform/cells.h"
#include "platform/screen.h"

namespace platform {

void PopMessage(int x, int y, int fg, int bg, std::string_view text) {
  text = text.substr(0, machine::kScreenColumns);
  const SavedCells under = SaveCells(x, y, x + static_cast<int>(text.size()) - 1, y);
  PutText(x, y, fg, bg, text);
  ReadKeyCode();
  RestoreCells(under);
}

}  // namespace platform
