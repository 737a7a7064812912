#include "catalog/data_file_name.h"

namespace catalog {

namespace {
constexpr std::size_t kDirectoryRoom = 67;
constexpr std::size_t kNameRoom = 8;
}  // namespace

PathParts SplitPath(std::string_view path) {
  PathParts parts;
  const std::size_t last_separator = path.find_last_of("\\:");
  std::size_t name_start = 0;
  if (last_separator != std::string_view::npos) {
    name_start = last_separator + 1;
    parts.directory = std::string(path.substr(0, name_start).substr(0, kDirectoryRoom));
  }
  const std::string_view rest = path.substr(name_start);
  const std::size_t dot = rest.find('.');
  parts.name = std::string(rest.substr(0, dot).substr(0, kNameRoom));
  if (dot != std::string_view::npos) parts.extension = std::string(rest.substr(dot));
  return parts;
}

std::string DirectoryPart(std::string_view path) {
  std::string directory = SplitPath(path).directory;
  if (directory.size() >= 2 && directory[1] == ':') directory.erase(0, 2);
  if (directory.size() > 1 && directory.back() == '\\') directory.pop_back();
  return directory;
}

std::string NamePart(std::string_view path) { return SplitPath(path).name; }

std::string DataNameForChoice(std::string_view picked_path) {
  const std::string directory = DirectoryPart(picked_path);
  // A catalog picked in a root directory joins as "\NAME", not "\\NAME".
  const std::string separator = directory == "\\" ? "" : "\\";
  return directory + separator + NamePart(picked_path);
}

std::string DataNameForParameter(std::string_view parameter) {
  return "DATA\\" + NamePart(parameter);
}

}  // namespace catalog
