#include "install/prompts.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "install/clicks.h"
#include "install/config_block.h"
#include "install/keys.h"
#include "install/screen.h"
#include "install/text.h"
#include "machine/console/video.h"

namespace install {
namespace {

constexpr int kMaxChoiceRows = 23;

std::vector<std::string> SplitItems(std::string_view list) {
  if (!list.empty() && list.front() == '|') list.remove_prefix(1);
  std::vector<std::string> items;
  std::size_t start = 0;
  for (;;) {
    const std::size_t bar = list.find('|', start);
    const std::size_t length = bar == std::string_view::npos ? std::string_view::npos : bar - start;
    items.emplace_back(list.substr(start, length));
    if (bar == std::string_view::npos) return items;
    start = bar + 1;
  }
}

struct PopUp {
  int left = 1;
  int top = 1;
  int width = 1;
  int rows = 1;
};

PopUp PlaceFromCursor(int width, int rows) {
  const int cx = machine::CursorColumn();
  const int cy = machine::CursorRow();
  PopUp pop{cx + 3, cy - 1, width, rows};
  if (width + cx > 74) pop.left = cx - width - 2;
  if (rows + cy > 24) pop.top = 23;
  if (width + pop.left >= 80) pop.left = cx - width - 1;
  if (rows + pop.top > 23) pop.top = cy - rows - 1;
  return pop;
}

void DrawItems(const PopUp& pop, const std::vector<std::string>& items, int current, int first) {
  for (int i = 0; i < pop.rows; ++i) {
    const int item = first + i;
    const std::string text = PadRight(items[item], pop.width).substr(0, pop.width);
    WriteAt(text, item == current ? kHighlightColour : kPromptColour, pop.left + 1, pop.top + 1 + i);
  }
}

// The item under a left click, or -1 when the click was elsewhere (the frame, the
// shadow, the rest of the screen).
int ClickedItem(const PopUp& pop, int first) {
  const std::optional<Cell> cell = LastLeftClick();
  if (!cell) return -1;
  const bool inside = cell->column > pop.left && cell->column <= pop.left + pop.width && cell->row > pop.top &&
                      cell->row <= pop.top + pop.rows;
  return inside ? first + cell->row - pop.top - 1 : -1;
}

char FirstNonBlank(std::string_view text) {
  const std::size_t at = text.find_first_not_of(' ');
  return at == std::string_view::npos ? '\0' : text[at];
}

}  // namespace

void ShowError(std::string_view message, std::string_view area) {
  Beep(0);
  const int length = static_cast<int>(message.size());
  const int column = (78 - length) / 2;
  DrawBox(kErrorColour, column, 19, length + 2, 3, true, true);
  WriteAt(message, kErrorColour, column + 1, 20);
  GetKeyCode();
  const uint8_t restore = UpperCase(area) == "TARGET" ? ColourOf(Colour::kScreen) : kStatusBackColour;
  ClearBox(restore, column, 19, length + 2, 3);
}

bool AskYesNo(std::string_view question, char default_answer, int row, uint8_t restore_colour) {
  FlushKeys();
  const int d = static_cast<int>(question.size()) + 2;
  const int box_column = (78 - d) / 2 - 3;
  DrawBox(kPromptColour, box_column, row, d + 2, 3, true, true);
  WriteAt(question, kPromptColour, (78 - d) / 2 - 1, row + 1);
  machine::SetCursorPosition((78 - d) / 2 + d - 2, row + 1);
  const bool yes_first = UpperCase(default_answer) == 'Y';
  const std::string answer = yes_first ? PickChoice("Y|N", "Yes|No ", restore_colour)
                                       : PickChoice("N|Y", "No |Yes", restore_colour);
  ClearBox(restore_colour, box_column, row, d + 2, 3);
  return answer == "Y";
}

std::string PickChoice(std::string_view values, std::string_view labels, uint8_t restore_colour) {
  const std::vector<std::string> items = SplitItems(labels);
  std::vector<std::string> value_items = SplitItems(values);
  value_items.resize(items.size());
  const int count = static_cast<int>(items.size());
  const PopUp pop = PlaceFromCursor(static_cast<int>(items.front().size()), std::min(count, kMaxChoiceRows));
  DrawBox(kPromptColour, pop.left, pop.top, pop.width + 2, pop.rows + 2, true, true);
  int current = 0;
  int first = 0;
  std::string chosen;
  for (;;) {
    DrawItems(pop, items, current, first);
    const int key = GetKeyCode();
    const bool extended = LastKeyWasExtended();
    if (!extended && key == keycode::kEnter) {
      const int clicked = ClickedItem(pop, first);
      chosen = value_items[clicked >= 0 ? clicked : current];
      SetLastKey(keycode::kEnter);
      break;
    }
    if (!extended && key == keycode::kEscape) {
      chosen = std::string(1, 'N');
      SetLastKey(keycode::kEscape);
      break;
    }
    if (extended && (key == keycode::kUp || key == keycode::kDown)) {
      current = std::clamp(current + (key == keycode::kUp ? -1 : 1), 0, count - 1);
      first = std::clamp(first, current - pop.rows + 1, current);
      continue;
    }
    if (!extended && key == keycode::kSpace) continue;
    if (extended) {
      Beep(3);
      continue;
    }
    const char typed = UpperCase(static_cast<char>(key));
    const auto match = std::find_if(items.begin(), items.end(), [typed](const std::string& item) {
      return UpperCase(FirstNonBlank(item)) == typed;
    });
    if (match == items.end()) {
      Beep(3);
      continue;
    }
    chosen = value_items[match - items.begin()];
    SetLastKey(keycode::kEnter);
    break;
  }
  ClearBox(restore_colour, pop.left, pop.top, pop.width + 2, pop.rows + 2);
  return chosen;
}

}  // namespace install
