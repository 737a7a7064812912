#include "platform/menu_layout.h"

#include <algorithm>

#include "machine/console/video.h"
#include "platform/screen.h"

namespace platform {

namespace {

int LabelWidth(int style) {
  switch (style) {
    case 1: case 2: return 2;
    case 3: return 4;
    default: return 0;
  }
}

int Length(const std::string& text) { return static_cast<int>(text.size()); }

// Left column or top row of a box of the given size: centred for 0, else as given
// but kept on the screen.
int Place(int wanted, int size, int screen_size) {
  if (wanted == 0) return std::max((screen_size - size) / 2 + 1, 1);
  return std::clamp(wanted, 1, std::max(screen_size - size + 1, 1));
}

}  // namespace

MenuLayout LayOutMenu(const MenuDefinition& menu) {
  MenuLayout layout;
  const int style = menu.frame_style;
  layout.frame = style <= 5 ? style : style <= 9 ? style - 5 : 0;
  layout.shadow = style >= 5 && style <= 9;
  layout.item_count = std::min<int>(menu.item_count, 30);
  const int columns = std::clamp<int>(menu.columns, 1, std::max(layout.item_count, 1));
  layout.rows_per_column = (layout.item_count + columns - 1) / columns;
  layout.label_width = LabelWidth(menu.hot_key_style);

  int longest = 0;
  for (int n = 1; n <= layout.item_count; ++n) longest = std::max(longest, Length(menu.texts[n + 1]));
  const int inner_limit = machine::kScreenColumns - 2;
  const int cell = menu.left_margin + layout.label_width + longest + 1;
  int inner = std::max({columns * cell, Length(menu.texts[0]) + 2, Length(menu.texts[1]) + 2});
  inner = std::min(inner, inner_limit);
  // The cells share out the inside, so a bar spans a box widened by its titles.
  layout.cell_width = inner / columns;

  const int width = inner + 2;
  int height = 2 + layout.rows_per_column;
  const bool has_title = !menu.texts[0].empty();
  const bool has_subtitle = !menu.texts[1].empty();
  height += has_title + has_subtitle + (has_title || has_subtitle ? 1 : 0);

  layout.x1 = Place(menu.left_column, width, machine::kScreenColumns);
  layout.y1 = Place(menu.top_row, height, machine::kScreenRows);
  layout.x2 = layout.x1 + width - 1;
  layout.y2 = layout.y1 + height - 1;
  int row = layout.y1 + 1;
  if (has_title) layout.title_row = row++;
  if (has_subtitle) layout.subtitle_row = row++;
  if (has_title || has_subtitle) layout.divider_row = row++;
  layout.first_item_row = row;
  return layout;
}

CellPlace PlaceOfItem(const MenuLayout& layout, int n) {
  const int column = (n - 1) / layout.rows_per_column;
  const int row = (n - 1) % layout.rows_per_column;
  return {layout.x1 + 1 + column * layout.cell_width, layout.first_item_row + row};
}

int ItemAt(const MenuLayout& layout, int column, int row) {
  for (int n = 1; n <= layout.item_count; ++n) {
    const CellPlace place = PlaceOfItem(layout, n);
    if (row == place.y && column >= place.x && column < place.x + layout.cell_width) return n;
  }
  return 0;
}

std::string HotKeyLabel(int style, int n) {
  const std::string blank(static_cast<std::size_t>(LabelWidth(style)), ' ');
  switch (style) {
    case 1:
      if (n <= 10) return {static_cast<char>(n == 10 ? '0' : '0' + n), ' '};
      return blank;
    case 2:
      if (n <= 26) return {static_cast<char>('A' + n - 1), ' '};
      return blank;
    case 3:
      if (n <= 10) return ("F" + std::to_string(n) + "   ").substr(0, 4);
      return blank;
    default:
      return {};
  }
}

int HotKeyItem(int style, uint8_t code, int item_count) {
  int n = 0;
  if (style == 1 && code >= '0' && code <= '9') n = code == '0' ? 10 : code - '0';
  if (style == 2 && code >= 'A' && code <= 'Z') n = code - 'A' + 1;
  if (style == 2 && code >= 'a' && code <= 'z') n = code - 'a' + 1;
  if (style == 3 && code >= keycode::kF1 && code <= keycode::kF10) n = code - keycode::kF1 + 1;
  return n <= item_count ? n : 0;
}

}  // namespace platform
