// The catalog commands of the main menu. Each draws its own screen, shows its own
// errors and returns to the menu.
#pragma once

namespace catalog {

// "Log New Files": the tape's listing captured, converted into the current catalog,
// then sorted. Also the whole of a run with a catalog named on the command line,
// whose exit code tells whether it logged: true when the pass put files into the
// catalog, false when it stopped on an error or found no file to log.
bool LogNewFiles();
// "Sort Directory": the current catalog by name, duplicates and marked records dropped.
void SortCatalog();
// "Add Descriptions": each record of the current catalog shown for a new description.
void AddDescriptions();

}  // namespace catalog
