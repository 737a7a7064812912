#include "platform/cells.h"

#include <algorithm>

namespace platform {

void WriteRun(int x, int y, uint8_t attribute, std::string_view text) { machine::WriteText(x, y, attribute, text); }

void FillRun(int x, int y, int count, uint8_t attribute, uint8_t character) {
  for (int i = 0; i < count; ++i) machine::WriteCell(x + i, y, {character, attribute});
}

SavedCells SaveCells(int x1, int y1, int x2, int y2) {
  SavedCells saved{std::max(x1, 1), std::max(y1, 1), std::min(x2, machine::kScreenColumns),
                   std::min(y2, machine::kScreenRows), {}};
  for (int y = saved.y1; y <= saved.y2; ++y) {
    for (int x = saved.x1; x <= saved.x2; ++x) saved.cells.push_back(machine::ReadCell(x, y));
  }
  return saved;
}

void RestoreCells(const SavedCells& saved) {
  std::size_t i = 0;
  for (int y = saved.y1; y <= saved.y2; ++y) {
    for (int x = saved.x1; x <= saved.x2; ++x) machine::WriteCell(x, y, saved.cells[i++]);
  }
}

}  // namespace platform
