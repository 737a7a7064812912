#include "platform/picker_files.h"

#include <algorithm>

#include "machine/dos/files.h"
#include "machine/dos/names.h"

namespace platform {

namespace dos = machine::dos;

namespace {

bool EndsAsDirectory(std::string_view path) {
  return path.empty() || path.back() == '\\' || path.back() == ':';
}

bool IsRoot(const std::string& directory) {
  const auto absolute = dos::AbsolutePath(directory + ".");
  return absolute.ok() && absolute.value.size() <= 3;  // "C:\"
}

std::vector<std::string> Find(const std::string& pattern, uint8_t attributes, bool directories) {
  std::vector<std::string> names;
  dos::FindData found;
  for (dos::Error error = dos::FindFirst(pattern, attributes, found); error == dos::Error::None;
       error = dos::FindNext(found)) {
    const bool is_directory = (found.attributes & dos::attr::kDirectory) != 0;
    if (is_directory != directories || found.name == "." || found.name == "..") continue;
    names.push_back(found.name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

MaskParts SplitMask(std::string_view mask) {
  const std::size_t split = mask.find_last_of("\\:");
  MaskParts parts;
  if (split != std::string_view::npos) {
    parts.directory = std::string(mask.substr(0, split + 1));
    mask.remove_prefix(split + 1);
  }
  parts.pattern = mask.empty() ? "*.*" : std::string(mask);
  return parts;
}

std::vector<PickerEntry> ListEntries(const std::string& directory, const std::string& pattern) {
  std::vector<PickerEntry> entries;
  if (!IsRoot(directory)) entries.push_back({"..", true});
  for (auto& name : Find(directory + "*.*", dos::attr::kDirectory, true)) entries.push_back({name, true});
  for (auto& name : Find(directory + pattern, 0, false)) entries.push_back({name, false});
  return entries;
}

std::string EnterDirectory(const std::string& directory, const std::string& name) {
  if (name != "..") return directory + name + "\\";
  const auto parent = dos::AbsolutePath(directory + "..");
  if (!parent.ok()) return directory;
  return AsDirectory(parent.value);
}

std::string AsDirectory(std::string_view path) {
  std::string directory(path);
  if (!EndsAsDirectory(directory)) directory += '\\';
  return directory;
}

bool NamesDirectory(std::string_view path) {
  if (EndsAsDirectory(path)) {
    dos::FindData found;
    const dos::Error error = dos::FindFirst(std::string(path) + "*.*", dos::attr::kAll, found);
    return error == dos::Error::None || error == dos::Error::NoMoreFiles || error == dos::Error::FileNotFound;
  }
  const auto attributes = dos::Attributes(path);
  return attributes.ok() && (attributes.value & dos::attr::kDirectory) != 0;
}

bool IsAcceptableTypedName(std::string_view typed) {
  if (typed.empty()) return false;
  for (std::size_t i = 0; i < typed.size(); ++i) {
    const auto c = static_cast<uint8_t>(typed[i]);
    if (c == ':') {
      const auto drive = static_cast<uint8_t>(dos::UpperAscii(typed[0]));
      if (i != 1 || drive < 'A' || drive > 'Z') return false;
    } else if (c != '\\' && c != '.' && !dos::IsFileNameChar(c)) {
      return false;
    }
  }
  return true;
}

}  // namespace platform
