#include "browse/text_viewer.h"

#include "browse/page_keys.h"
#include "machine/console/session.h"
#include "platform/console.h"
#include "platform/screen.h"

namespace browse {

namespace {

constexpr std::size_t kShownWidth = 79;

void DrawStatusRows() {
  platform::PutText(1, 24, 15, 3, PadTo("PgUp/PgDn/Home/End/TAB/ESC", ' ', 44) + PadTo("Glimmet", ' ', 36));
  platform::PutText(1, 25, 15, 3, PadTo("ESC=Quit", ' ', 80));
}

// Draws the page whose first row shows line `top`; false when it met the end of the
// list, which ends the viewer.
bool DrawPage(machine::dos::TextFile& file, const LineIndex& index, int32_t top) {
  platform::PutText(60, 25, 15, 3, "Line # " + PadTo(std::to_string(top), ' ', 10));
  SeekLine(file, index, top);
  for (int row = 1; row <= kPageRows; ++row) {
    if (top + row - 1 > index.total) continue;
    std::string line;
    const machine::dos::Error error = file.ReadLine(line, kShownWidth);
    if (error != machine::dos::Error::None) machine::RuntimeError(machine::dos::Number(error));
    if (line.empty()) {
      platform::PopMessage(29, 24, 15, 4, "End of List");
      return false;
    }
    platform::PutText(1, row, 15, 1, PadTo(line, ' ', 80));
  }
  return true;
}

std::string NotFoundMessage(std::string_view file_name) {
  return "Error - " + std::string(file_name) + " not found!";
}

}  // namespace

std::string PadTo(std::string_view text, char fill, std::size_t n) {
  std::string result(text.substr(0, n));
  result.append(n - result.size(), fill);
  return result;
}

void ShowPages(machine::dos::TextFile& file, const LineIndex& index) {
  DrawStatusRows();
  platform::SetTextColour(7);
  PageTurn page{0, true, false};
  for (;;) {
    if (page.redraw && !DrawPage(file, index, page.top)) return;
    page = TurnPage(page.top, index.total, platform::ReadKeyCode());
    if (page.end) return;
  }
}

void ViewTextFile(std::string_view file_name) {
  machine::dos::TextFile file;
  if (file.OpenForReading(file_name) != machine::dos::Error::None) {
    platform::PopMessage(23, 24, 15, 4, NotFoundMessage(file_name));
    return;
  }
  LineIndex index;
  BuildLineIndex(file, index);
  ShowPages(file, index);
  machine::dos::IgnoreError(file.Close());
}

}  // namespace browse
