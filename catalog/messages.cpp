#include "catalog/messages.h"

#include <algorithm>

namespace catalog {
namespace {

// The screen under the box is kept in a slot of its own: 1 holds the main menu's
// screen and 4 the browse menu's while their commands run.
constexpr int kMessageBoxSlot = 10;
constexpr int kLeft = 2;
constexpr int kRight = 79;
constexpr int kTextColumns = kRight - kLeft - 3;  // a blank inside each side of the frame
constexpr std::size_t kMostRows = 17;             // the rows the box has room for between its heading and its end

// The line cut into pieces of the box's width, at a blank where there is one.
std::vector<std::string> Wrapped(std::string_view line) {
  std::vector<std::string> pieces;
  while (line.size() > kTextColumns) {
    std::size_t cut = line.rfind(' ', kTextColumns);
    if (cut == std::string_view::npos || cut == 0) cut = kTextColumns;
    pieces.emplace_back(line.substr(0, cut));
    line.remove_prefix(cut);
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  }
  pieces.emplace_back(line);
  return pieces;
}

}  // namespace

void ShowErrorBox(std::string_view heading, const std::vector<std::string>& lines, std::string_view prompt) {
  std::vector<std::string> rows;
  for (const std::string& line : lines) {
    for (std::string& piece : Wrapped(line)) rows.push_back(std::move(piece));
  }
  if (rows.size() > kMostRows) {
    rows.resize(kMostRows);
    rows.back() = "...";
  }
  const int top = std::max(1, 11 - static_cast<int>(rows.size()) / 2);
  const int bottom = top + static_cast<int>(rows.size()) + 5;
  platform::CaptureScreen(kMessageBoxSlot);
  platform::DrawPanel(kLeft, top, kRight, bottom, 15, 4, 1);
  platform::PutText(kLeft + 2, top + 1, 15, 4, heading.substr(0, kTextColumns));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    platform::PutText(kLeft + 2, top + 3 + static_cast<int>(i), 15, 4, rows[i]);
  }
  platform::PutText(kLeft + 2, bottom - 1, 14, 4, prompt.substr(0, kTextColumns));
  platform::HideCursor();
  platform::ReadKeyCode();
  platform::RestoreCapture(kMessageBoxSlot);
}

}  // namespace catalog
