// Directory search (INT 21h 4Eh/4Fh) over a host directory.
#include <algorithm>

#include "machine/dos/directory_names.h"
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

bool TryEntry(const FindData::Entry& entry, FindData& data) {
  if (!WildcardMatch(data.pattern, entry.dos_name)) return false;
  std::optional<host::EntryInfo> info = host::Inspect(host::Join(data.host_directory, entry.host_name));
  if (!info) return false;
  uint8_t attributes = detail::AttributesOf(entry.host_name, *info);
  if (!MaskAdmits(data.mask, attributes)) return false;
  data.name = entry.dos_name;
  data.attributes = attributes;
  data.size = info->is_directory ? 0 : static_cast<uint32_t>(std::min<uint64_t>(info->size, kLargestSize));
  data.date_time = PackDateTime(info->modified);
  return true;
}

// In the order of the DOS names, kept last to first, so the next entry is at the back.
std::vector<FindData::Entry> PendingEntries(const detail::DirectoryNames& names, bool below_root) {
  std::vector<FindData::Entry> entries;
  const std::vector<std::string>& host_names = detail::SortedHostNames(names);
  const std::vector<std::string>& short_names = detail::ShortNamesOf(names);
  entries.reserve(host_names.size() + 2);
  for (std::size_t i = 0; i < host_names.size(); ++i) {
    entries.push_back({short_names[i], host_names[i]});
  }
  std::sort(entries.begin(), entries.end(),
            [](const FindData::Entry& a, const FindData::Entry& b) { return a.dos_name < b.dos_name; });
  if (below_root) entries.insert(entries.begin(), {{".", "."}, {"..", ".."}});
  std::reverse(entries.begin(), entries.end());
  return entries;
}

}  // namespace

Error FindFirst(std::string_view path_pattern, uint8_t attribute_mask, FindData& data) {
  detail::PathTail tail = detail::SplitLastName(path_pattern);
  Outcome<detail::Location> directory = detail::Resolve(tail.directory);
  if (!directory.ok()) return directory.error;
  if (!directory.value.is_directory()) return Error::PathNotFound;
  if (!tail.last.empty() && !IsValidPattern(tail.last)) return Error::PathNotFound;
  Outcome<std::shared_ptr<const detail::DirectoryNames>> names = detail::NamesOf(directory.value.host_path);
  if (!names.ok()) return names.error;

  data = FindData{};
  data.host_directory = directory.value.host_path;
  data.pattern = tail.last;
  data.mask = attribute_mask;
  // Volume labels do not exist; a search for one alone finds nothing.
  if (attribute_mask == attr::kVolume || tail.last.empty()) return Error::NoMoreFiles;
  data.pending = PendingEntries(*names.value, !directory.value.names.empty());
  return FindNext(data);
}

Error FindNext(FindData& data) {
  while (!data.pending.empty()) {
    FindData::Entry entry = std::move(data.pending.back());
    data.pending.pop_back();
    if (TryEntry(entry, data)) return Error::None;
  }
  return Error::NoMoreFiles;
}

}  // namespace machine::dos
