#include "browse/menu_look.h"

#include "platform/screen.h"

namespace browse {

platform::MenuDefinition CatalogMenu(const std::string& subtitle,
                                     std::initializer_list<const char*> items, uint8_t top_row) {
  platform::MenuDefinition menu;
  menu.Title() = "Tape Cataloger";
  menu.Subtitle() = subtitle;
  int number = 0;
  for (const char* item : items) menu.Item(++number) = item;
  menu.item_count = static_cast<uint16_t>(number);
  menu.columns = 1;
  menu.hot_key_style = 1;
  menu.left_column = 0;
  menu.top_row = top_row;
  menu.frame_style = 5;
  if (platform::ScreenSegment() == 0xB800) {
    menu.highlight_fg = 14, menu.highlight_bg = 4, menu.item_fg = 7, menu.menu_bg = 1;
    menu.frame_fg = 11;
  } else {
    menu.highlight_fg = 15, menu.highlight_bg = 0, menu.item_fg = 0, menu.menu_bg = 7;
    menu.frame_fg = 15;
  }
  menu.left_margin = 5;
  menu.allow_escape = 0;
  return menu;
}

}  // namespace browse
