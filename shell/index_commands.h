// vaultix --find, --catalogs and --export (index_request.h): the path index of each
// catalog of the CMS directory read from the shell, no terminal needed. A catalog
// without a path index is searched by its 8.3 names. Exit codes: 0 when something
// was found (or listed, or exported), 1 when nothing was, 2 on an error, with a
// line on standard error.
#pragma once

#include <string>
#include <vector>

namespace shell {

// arguments: the command line after the program name, whose first word is one of
// the three commands (IsIndexCommand).
int RunIndexCommand(const std::vector<std::string>& arguments);

}  // namespace shell
