// Where the installer was started from, and the start-up of its screen library.
#pragma once

#include <string>

namespace install {

// The running installer's path in DOS form, split as DOS splits it: directory
// with its trailing backslash ("C:\INSTALL\"), name ("INSTALL"), extension ("" or ".EXE").
struct Location {
  std::string directory;
  std::string name;
  std::string extension;
};

const Location& InstallerLocation();
// The first character of the installer's directory.
char SourceDriveLetter();

// Splits a DOS path of at most 79 characters.
Location SplitPath(std::string path);

// Finds the installer's location, resets the insert mode, looks for the enhanced
// keyboard and the mouse, and keeps the cursor shape of the start.
void StartLibrary();

}  // namespace install
