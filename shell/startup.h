// The catalog program from its start to the main menu, or through one logging
// pass when the command line names a catalog.
#pragma once

#include <string>

namespace shell {

// catalog_name: the catalog of the one logging pass, empty for the main menu
// (command_line.h). Never returns.
[[noreturn]] void RunCatalogProgram(const std::string& catalog_name);

}  // namespace shell
