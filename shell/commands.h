// The commands the main menu runs, each without arguments or result: it draws its
// own screen, shows its own errors and returns to the menu.
#pragma once

namespace shell {

void LogNewFilesCommand();
void SortDirectoryCommand();
void AddDescriptionsCommand();
void BrowseCommand();
// Deletes the work files through TAPEIT.BAT, tells about DBF files, ends the program.
[[noreturn]] void ExitCleanup();

}  // namespace shell
