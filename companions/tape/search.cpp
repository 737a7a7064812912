#include "companions/tape/search.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "companions/tape/listing_lines.h"
#include "companions/tape/spill_file.h"
#include "companions/tape/volume_short_names.h"
#include "machine/dos/names.h"

namespace tape {
namespace {

using machine::dos::NameIn;
using machine::dos::UpperAscii;
using machine::dos::WildcardMatch;

// "A/B/C" lies below the requested directories "A" and "A/B".
bool LiesBelow(std::string_view directory, const std::vector<std::string>& requested) {
  std::size_t start = 0;
  for (const std::string& part : requested) {
    if (start > directory.size()) return false;
    std::size_t end = directory.find('/', start);
    if (end == std::string_view::npos) end = directory.size();
    if (UpperAscii(directory.substr(start, end - start)) != part) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

bool WriteSearchLines(const Volume& volume, const SearchRequest& request, std::FILE* output) {
  auto write_line = [output](const std::string& line) {
    return std::fputs(line.c_str(), output) >= 0 && std::fputs("\r\n", output) >= 0;
  };
  if (!write_line(TitleLine(volume.title))) return false;
  if (volume.file_count == 0) return true;
  std::vector<bool> searched(volume.directories.size());
  for (uint32_t d = 0; d < volume.directories.size(); ++d) {
    searched[d] = LiesBelow(volume.directories[d].path, request.directory);
  }
  std::FILE* entries = volume.entries;
  uint64_t start = volume.entries_start;
  const std::unique_ptr<std::FILE, decltype(&std::fclose)> settled(entries == nullptr ? std::tmpfile() : nullptr,
                                                                   &std::fclose);
  if (entries == nullptr) {
    if (settled == nullptr || !WriteEntries(volume, settled.get())) return false;
    entries = settled.get();
    start = 0;
  }
  BlockReader reader(entries, static_cast<off_t>(start));
  uint8_t bytes[kEntryBytes];
  for (uint32_t i = 0; i < volume.file_count; ++i) {
    if (!reader.Read(bytes, sizeof bytes)) return false;
    const FileEntry entry = EntryAt(bytes);
    if (entry.directory >= searched.size() || !searched[entry.directory]) continue;
    const std::string_view short_name = NameIn(entry.short_name);
    if (!WildcardMatch(request.pattern, short_name)) continue;
    if (!write_line(FileLine(short_name, entry.size, entry.modified))) return false;
  }
  return true;
}

}  // namespace tape
