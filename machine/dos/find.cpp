// Directory search (INT 21h 4Eh/4Fh) over a host directory.
#include <algorithm>

#include "machine/dos/dos_time.h"
#include "machine/dos/files.h"
#include "machine/dos/host_fs.h"
#include "machine/dos/names.h"
#include "machine/dos/path_resolution.h"

namespace machine::dos {
namespace {

constexpr uint32_t kLargestSize = 0xFFFFFFFFu;

// Normal files are always found; hidden, system and directory entries only when
// their bit is in the mask.
bool MaskAdmits(uint8_t mask, uint8_t attributes) {
  constexpr uint8_t kSpecial = attr::kHidden | attr::kSystem | attr::kDirectory;
  return (attributes & kSpecial & ~mask) == 0;
}

bool TryEntry(const std::string& name, FindData& data) {
  if (!IsValidShortName(name) || !WildcardMatch(data.pattern, name)) return false;
  std::optional<host::EntryInfo> info = host::Inspect(host::Join(data.host_directory, name));
  if (!info) return false;
  uint8_t attributes = detail::AttributesOf(name, *info);
  if (!MaskAdmits(data.mask, attributes)) return false;
  data.name = UpperAscii(name);
  data.attributes = attributes;
  data.size = info->is_directory ? 0 : static_cast<uint32_t>(std::min<uint64_t>(info->size, kLargestSize));
  data.date_time = PackDateTime(info->modified);
  return true;
}

}  // namespace

Error FindFirst(std::string_view path_pattern, uint8_t attribute_mask, FindData& data) {
  detail::PathTail tail = detail::SplitLastName(path_pattern);
  Outcome<detail::Location> directory = detail::Resolve(tail.directory);
  if (!directory.ok()) return directory.error;
  if (!host::IsDirectory(directory.value.host_path)) return Error::PathNotFound;
  Outcome<std::vector<std::string>> entries = host::ListDirectory(directory.value.host_path);
  if (!entries.ok()) return entries.error;

  data = FindData{};
  data.host_directory = directory.value.host_path;
  data.pattern = tail.last;
  data.mask = attribute_mask;
  // Volume labels do not exist; a search for one alone finds nothing.
  if (attribute_mask == attr::kVolume || tail.last.empty()) return Error::NoMoreFiles;
  // In DOS name order, case variants of a name together with the one a lookup by
  // that name finds first; kept last to first, so the next name is at the back.
  data.pending = std::move(entries.value);
  std::stable_sort(data.pending.begin(), data.pending.end(),
                   [](const std::string& a, const std::string& b) {
                     return UpperAscii(a) < UpperAscii(b);
                   });
  if (!directory.value.names.empty()) {
    data.pending.insert(data.pending.begin(), {".", ".."});
  }
  std::reverse(data.pending.begin(), data.pending.end());
  return FindNext(data);
}

Error FindNext(FindData& data) {
  while (!data.pending.empty()) {
    std::string name = std::move(data.pending.back());
    data.pending.pop_back();
    // The other spellings of the name are out of DOS's reach.
    while (!data.pending.empty() && UpperAscii(data.pending.back()) == UpperAscii(name)) {
      data.pending.pop_back();
    }
    if (TryEntry(name, data)) return Error::None;
  }
  return Error::NoMoreFiles;
}

}  // namespace machine::dos
