// VAULTIX.CFG: line 1 names the tape software directory, which becomes the working
// directory of the whole run.
#pragma once

#include <string>

namespace shell {

// Reads line 1 of VAULTIX.CFG, running the configuration dialog once when the file
// cannot be opened. A second failure stops the program with an I/O error report.
std::string ReadCmsDirectory();
// Asks for the tape software directory and writes VAULTIX.CFG with it twice.
void ConfigDialog();
// Makes the directory current: a leading "X:" selects the drive first, the rest is
// the directory. An empty text changes nothing. Failures stop the program.
void EnterCmsDirectory(const std::string& directory);

}  // namespace shell
