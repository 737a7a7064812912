// The title backdrop and the main menu loop of an interactive run.
#pragma once

#include "platform/menu.h"

namespace shell {

// The main menu's definition record, as SetupMainMenu last filled it.
const platform::MenuDefinition& MainMenu();

// Fills the main menu's definition again, after a pause of 100 ms.
void SetupMainMenu();

void DrawTitleBackdrop();
// Shows the menu and runs the chosen commands until Exit ends the program.
[[noreturn]] void RunMainLoop();

// The notice of a command that is not there yet.
void NotImplemented();

}  // namespace shell
