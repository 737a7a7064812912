#include "companions/tape/search.h"

#include <map>

#include "companions/tape/listing_lines.h"
#include "companions/tape/short_names.h"
#include "machine/dos/names.h"

namespace tape {
namespace {

using machine::dos::UpperAscii;
using machine::dos::WildcardMatch;

// The 8.3 name of every file of a volume, made unique within each directory.
std::vector<std::string> ShortNamesOf(const std::vector<Member>& files) {
  std::map<std::string, std::vector<std::size_t>> by_directory;
  for (std::size_t i = 0; i < files.size(); ++i) by_directory[files[i].directory].push_back(i);
  std::vector<std::string> short_names(files.size());
  for (const auto& [directory, members] : by_directory) {
    std::vector<std::string> names;
    names.reserve(members.size());
    for (std::size_t i : members) names.push_back(files[i].name);
    std::vector<std::string> shorts = ShortNamesOfDirectory(names);
    for (std::size_t k = 0; k < members.size(); ++k) short_names[members[k]] = std::move(shorts[k]);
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

std::vector<std::string> SearchLines(const std::vector<Volume>& volumes, const SearchRequest& request) {
  std::vector<std::string> lines;
  for (const Volume& volume : volumes) {
    lines.push_back(TitleLine(volume.title));
    const std::vector<std::string> short_names = ShortNamesOf(volume.files);
    for (std::size_t i = 0; i < volume.files.size(); ++i) {
      const Member& file = volume.files[i];
      if (!LiesBelow(file.directory, request.directory)) continue;
      if (!WildcardMatch(request.pattern, short_names[i])) continue;
      lines.push_back(FileLine(short_names[i], file.size, file.modified));
    }
  }
  return lines;
}

}  // namespace tape
