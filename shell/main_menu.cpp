#include "shell/main_menu.h"

#include <cstdint>
#include <string>

#include "browse/commands.h"
#include "browse/menu_look.h"
#include "catalog/commands.h"
#include "catalog/current_catalog.h"
#include "machine/console/clock.h"
#include "platform/console.h"
#include "platform/screen.h"
#include "shell/exit_cleanup.h"

namespace shell {

namespace {

platform::MenuDefinition main_menu;

void RunChosenItem(uint16_t choice) {
  switch (choice) {
    case 1: catalog::LogNewFiles(); break;
    case 2: catalog::SortCatalog(); break;
    case 3: catalog::AddDescriptions(); break;
    case 4: browse::BrowseMenu(); break;
    case 5: catalog::SelectDataFile(); break;
    case 6: NotImplemented(); break;
    case 7: ExitCleanup(); break;
    default: break;
  }
}

}  // namespace

const platform::MenuDefinition& MainMenu() { return main_menu; }

void SetupMainMenu() {
  machine::Delay(100);
  main_menu = browse::CatalogMenu("    Main Menu    ",
                          {"   Log New Files", "   Sort Directory", "   Add Descriptions",
                           "   Browse", "   Load Data File", "   Import BBS List", "   Exit"},
                          3);
}

void DrawTitleBackdrop() {
  platform::HideCursor();
  platform::ShadeRegion(1, 1, 80, 25, 0x0A, 0x0C, 255);
  platform::DrawPanel(1, 20, 80, 25, 1, 3, 3);
  platform::PutTextCentred(21, 1, 3, "Quenmark");
  platform::PutText(2, 24, 1, 3, "Version 2.1");
  SetupMainMenu();
}

void RunMainLoop() {
  for (;;) {
    uint16_t choice = 1;
    platform::ShadeRegion(1, 1, 80, 19, 15, 1, 176);
    uint8_t exit_code = 0;
    platform::RunMenu(main_menu, true, choice, exit_code);
    platform::CaptureScreen(1);
    platform::HideCursor();
    machine::Delay(400);
    RunChosenItem(choice);
    platform::RestoreCapture(1);
    platform::HideCursor();
  }
}

void NotImplemented() {
  platform::ClearScreen();
  platform::DrawPanel(16, 5, 62, 20, 15, 4, 2);
  platform::PutTextCentred(11, 15, 4, "Command not implemented yet.");
  platform::ReadKeyCode();
}

}  // namespace shell
