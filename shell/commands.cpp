#include "shell/commands.h"

#include "browse/commands.h"
#include "catalog/commands.h"

namespace shell {

void LogNewFilesCommand() { catalog::LogNewFiles(); }
void SortDirectoryCommand() { catalog::SortCatalog(); }
void AddDescriptionsCommand() { catalog::AddDescriptions(); }
void BrowseCommand() { browse::BrowseMenu(); }

}  // namespace shell
