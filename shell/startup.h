// The catalog program from its start to the main menu, or through one logging
// pass when the command line names a catalog.
#pragma once

#include <string>
#include <vector>

namespace shell {

// The first blank-separated word of the command line, as DOS hands the program one
// command tail; empty when there is none.
std::string FirstParameter(const std::vector<std::string>& arguments);

// arguments: the command line after the program name. Never returns.
[[noreturn]] void RunCatalogProgram(const std::vector<std::string>& arguments);

}  // namespace shell
