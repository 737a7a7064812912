#include "browse/commands.h"
#include "browse/menu_look.h"
#include "catalog/current_catalog.h"
#include "platform/screen.h"

namespace browse {

platform::MenuDefinition BrowseMenuDefinition() {
  return CatalogMenu(" Browse Menu",
                            {"   List Files", "   Write to Text File", "   Search for a File",
                             "   Output to Printer", "   Create DBF file", "   Main Menu"},
                            7);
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
    case 6: catalog::RefreshMainMenu(); break;
    default: break;
  }
  platform::RestoreCapture(4);
  platform::HideCursor();
}

}  // namespace browse
