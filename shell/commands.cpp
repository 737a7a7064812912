#include "shell/commands.h"

#include "shell/main_menu.h"

namespace shell {

void LogNewFilesCommand() { NotImplemented(); }
void SortDirectoryCommand() { NotImplemented(); }
void AddDescriptionsCommand() { NotImplemented(); }
void BrowseCommand() { NotImplemented(); }

}  // namespace shell
