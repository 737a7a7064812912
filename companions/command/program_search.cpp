#include "companions/command/program_search.h"

#include <array>
#include <vector>

#include "companions/command/dos_paths.h"
#include "companions/command/line_parser.h"
#include "companions/command/rename_pattern.h"
#include "machine/dos/environment.h"
#include "machine/dos/files.h"
#include "machine/dos/names.h"

namespace command {
namespace {

constexpr std::array<std::string_view, 3> kExtensions = {".COM", ".EXE", ".BAT"};

// The PATH directories, read only when the current directory does not hold the
// program: PATH's DOS form takes a look at every directory on the way to each entry.
std::vector<std::string> PathDirectories() {
  std::vector<std::string> directories;
  const std::string path = machine::dos::GetEnvironment("PATH").value_or("");
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find(';', start);
    if (end == std::string::npos) end = path.size();
    const std::string_view entry = TrimBlanks(std::string_view(path).substr(start, end - start));
    if (!entry.empty()) directories.emplace_back(entry);
    start = end + 1;
  }
  return directories;
}

// The extensions to try: all three when none is given, the given one when it is
// one of them, none otherwise.
std::vector<std::string_view> ExtensionsToTry(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {kExtensions.begin(), kExtensions.end()};
  const std::string extension = machine::dos::UpperAscii(name.substr(dot));
  for (const std::string_view known : kExtensions) {
    if (extension == known) return {""};
  }
  return {};
}

// The first of the names that is a file in the directory (empty: the current one).
std::optional<FoundProgram> FindIn(const std::string& directory, const std::string& word_prefix,
                                   const std::vector<std::string>& names) {
  const std::string prefix = directory.empty() ? word_prefix : JoinPath(directory, word_prefix);
  const auto attributes = machine::dos::AttributesIn(prefix, names);
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!attributes[i].ok() || (attributes[i].value & machine::dos::attr::kDirectory) != 0) continue;
    const std::string candidate = JoinPath(directory, word_prefix + names[i]);
    const std::string upper = machine::dos::UpperAscii(candidate);
    const bool batch = upper.size() >= 4 && upper.substr(upper.size() - 4) == ".BAT";
    return FoundProgram{candidate, batch};
  }
  return std::nullopt;
}

}  // namespace

std::optional<FoundProgram> FindProgram(std::string_view word) {
  if (word.empty() || HasWildcard(word)) return std::nullopt;
  const std::string_view name = LastComponent(word);
  if (name.empty()) return std::nullopt;
  std::vector<std::string> names;
  for (const std::string_view extension : ExtensionsToTry(name)) names.push_back(std::string(name) + std::string(extension));
  if (names.empty()) return std::nullopt;
  const std::string word_prefix = DirectoryPrefix(word);
  if (std::optional<FoundProgram> here = FindIn("", word_prefix, names)) return here;
  if (name.size() != word.size()) return std::nullopt;  // a path names one directory only
  for (const std::string& directory : PathDirectories()) {
    if (std::optional<FoundProgram> found = FindIn(directory, word_prefix, names)) return found;
  }
  return std::nullopt;
}

}  // namespace command
