#include "shell/commands.h"

#include "browse/commands.h"
#include "shell/main_menu.h"

namespace shell {

void LogNewFilesCommand() { NotImplemented(); }
void SortDirectoryCommand() { NotImplemented(); }
void AddDescriptionsCommand() { NotImplemented(); }
void BrowseCommand() { browse::BrowseMenu(); }

}  // namespace shell
