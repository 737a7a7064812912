#include "browse/commands.h"
#include "platform/screen.h"
#include "shell/program_state.h"

namespace browse {

platform::MenuDefinition BrowseMenuDefinition() {
  platform::MenuDefinition menu;
  menu.Title() = "Tape Cataloger";
  menu.Subtitle() = " Browse Menu";
  const char* items[] = {"   List Files",        "   Write to Text File", "   Search for a File",
                         "   Output to Printer", "   Create DBF file",    "   Main Menu"};
  for (int i = 0; i < 6; ++i) menu.Item(i + 1) = items[i];
  menu.item_count = 6;
  menu.columns = 1;
  menu.hot_key_style = 1;
  menu.left_column = 0;
  menu.top_row = 7;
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

void BrowseMenu() {
  const platform::MenuDefinition menu = BrowseMenuDefinition();
  uint16_t choice = 1;
  uint8_t exit_code = 0;
  platform::RunMenu(menu, false, choice, exit_code);
  platform::CaptureScreen(4);
  switch (choice) {
    case 1: ListFiles(); break;
    case 2: WriteTextReport(); break;
    case 3: SearchMenu(); break;
    case 4: PrintCatalog(); break;
    case 5: ExportDbf(); break;
    case 6: shell::SetupMainMenu(); break;
    default: break;
  }
  platform::RestoreCapture(4);
  platform::HideCursor();
}

}  // namespace browse
