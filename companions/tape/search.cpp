#include "companions/tape/search.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string_view>

#include "companions/tape/listing_lines.h"
#include "companions/tape/short_names.h"
#include "machine/dos/names.h"

namespace tape {
namespace {

using machine::dos::UpperAscii;
using machine::dos::WildcardMatch;

// An 8.3 name held in place: "NAME.EXT" is at most 12 characters.
struct ShortName {
  char text[12];
  uint8_t size;
  std::string_view View() const { return std::string_view(text, size); }
};

// The 8.3 name of every file of a volume, made unique within each directory.
std::vector<ShortName> ShortNamesOf(const Volume& volume) {
  const std::deque<Member>& files = volume.files;
  std::vector<uint32_t> by_directory(files.size());
  for (uint32_t i = 0; i < by_directory.size(); ++i) by_directory[i] = i;
  std::stable_sort(by_directory.begin(), by_directory.end(),
                   [&](uint32_t a, uint32_t b) { return files[a].directory < files[b].directory; });
  std::vector<ShortName> short_names(files.size());
  std::vector<std::string_view> names;
  for (std::size_t start = 0; start < by_directory.size();) {
    std::size_t end = start;
    names.clear();
    while (end < by_directory.size() && files[by_directory[end]].directory == files[by_directory[start]].directory) {
      names.push_back(volume.NameOf(files[by_directory[end++]]));
    }
    std::vector<std::string> shorts = ShortNamesOfDirectory(names);
    for (std::size_t k = start; k < end; ++k) {
      const std::string& alias = shorts[k - start];
      ShortName& held = short_names[by_directory[k]];
      held.size = static_cast<uint8_t>(alias.copy(held.text, sizeof held.text));
    }
    start = end;
  }
  return short_names;
}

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
  std::vector<bool> searched(volume.directories.size());
  for (std::size_t d = 0; d < searched.size(); ++d) searched[d] = LiesBelow(volume.directories[d], request.directory);
  const std::vector<ShortName> short_names = ShortNamesOf(volume);
  for (std::size_t i = 0; i < volume.files.size(); ++i) {
    const Member& file = volume.files[i];
    const std::string_view short_name = short_names[i].View();
    if (!searched[file.directory] || !WildcardMatch(request.pattern, short_name)) continue;
    if (!write_line(FileLine(short_name, file.size, file.modified))) return false;
  }
  return true;
}

}  // namespace tape
