// Splitting a catalog path the way the data-file selection takes it apart.
#pragma once

#include <string>
#include <string_view>

namespace catalog {

struct PathParts {
  std::string directory;  // up to and including the last "\" or ":", at most 67 characters
  std::string name;       // up to the first "." after the directory, at most 8 characters
  std::string extension;  // the rest
};

PathParts SplitPath(std::string_view path);

// The directory without a leading drive and without a trailing "\" (a lone "\" stays).
std::string DirectoryPart(std::string_view path);
std::string NamePart(std::string_view path);

// CurrentDataName for a path chosen in the picker: directory part, "\", name part.
std::string DataNameForChoice(std::string_view picked_path);
// CurrentDataName for a command-line parameter: "DATA\" and its name part.
std::string DataNameForParameter(std::string_view parameter);

}  // namespace catalog
