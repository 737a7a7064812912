// Where a pop-up menu and each of its items stand, from its definition alone, and
// what its hot keys are.
#pragma once

#include <cstdint>
#include <string>

#include "platform/menu.h"

namespace platform {

struct MenuLayout {
  int x1 = 1, y1 = 1, x2 = 1, y2 = 1;  // the box, shadow not included
  int frame = 0;                      // 0 blank, 1-4 lines as DrawPanel, 5 bar on top
  bool shadow = false;
  int title_row = 0;                  // 0: no such row
  int subtitle_row = 0;
  int divider_row = 0;                // the line under the titles
  int first_item_row = 0;
  int rows_per_column = 0;
  int cell_width = 0;                 // one item with its margins and the bar over it
  int label_width = 0;                // the hot-key label in front of each text
  int item_count = 0;                 // 0 to 30
};

MenuLayout LayOutMenu(const MenuDefinition& menu);

// Top left cell of item n (1-based); items run down the first column, then the next.
struct CellPlace {
  int x = 0, y = 0;
};
CellPlace PlaceOfItem(const MenuLayout& layout, int n);
// The item under a screen cell, 0 for none.
int ItemAt(const MenuLayout& layout, int column, int row);

// The label shown before item n: "1 " to "9 " and "0 " (digits), "A " to "Z " (letters),
// "F1  " to "F10 " (function keys); blanks for an item without a key.
std::string HotKeyLabel(int style, int n);
// The item a key code chooses at once, 0 for none.
int HotKeyItem(int style, uint8_t code, int item_count);

}  // namespace platform
