// The browse menu and the read-only commands it runs on the current catalog.
#pragma once

#include "platform/menu.h"

namespace browse {

platform::MenuDefinition BrowseMenuDefinition();
void BrowseMenu();

void ListFiles();
void WriteTextReport();
void SearchMenu();
void SearchByName();
void SearchByText();
void PrintCatalog();
void ExportDbf();
void RunDbfConverter();

}  // namespace browse
