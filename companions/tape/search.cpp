#include "companions/tape/search.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "companions/tape/listing_lines.h"
#include "companions/tape/volume_short_names.h"
#include "machine/dos/names.h"

namespace tape {
namespace {

using machine::dos::NameIn;
using machine::dos::UpperAscii;
using machine::dos::WildcardMatch;

// "A/B/C" lies below the requested directories "A" and "A/B".
bool LiesBelow(const std::string& directory, const std::vector<std::string>& requested) {
  std::size_t start = 0;
  for (const std::string& part : requested) {
    if (start > directory.size()) return false;
    std::size_t end = directory.find('/', start);
    if (end == std::string::npos) end = directory.size();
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
  for (std::size_t d = 0; d < searched.size(); ++d) {
    searched[d] = LiesBelow(volume.directories[d].path, request.directory);
  }
  const std::unique_ptr<std::FILE, decltype(&std::fclose)> slots(std::tmpfile(), &std::fclose);
  if (slots == nullptr || !WriteShortNames(volume, searched, slots.get())) return false;
  if (fseeko(volume.records, 0, SEEK_SET) != 0) return false;
  std::rewind(slots.get());
  FileRecord record;
  for (uint32_t i = 0; i < volume.file_count; ++i) {
    ShortNameSlot slot{};
    if (!ReadRecord(volume.records, record)) return false;
    // The slots of the last files are missing when their directories were not searched.
    if (std::fread(slot.data(), 1, slot.size(), slots.get()) != slot.size()) slot.fill('\0');
    if (!searched[record.directory]) continue;
    const std::string_view short_name = NameIn(slot);
    if (!WildcardMatch(request.pattern, short_name)) continue;
    if (!write_line(FileLine(short_name, record.size, record.modified))) return false;
  }
  return true;
}

}  // namespace tape
