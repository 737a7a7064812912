#include "companions/tape/command_line.h"

#include <charconv>
#include <string_view>

#include "machine/dos/names.h"

namespace tape {
namespace {

using machine::dos::UpperAscii;

// "/s/p" holds two switches; the file name of /l= runs to the end of the word.
std::vector<std::string> SplitSwitches(std::string_view word) {
  std::vector<std::string> switches;
  while (!word.empty()) {
    word.remove_prefix(1);  // the "/"
    std::size_t end = word.find('/');
    if (UpperAscii(word.substr(0, 2)) == "L=") end = std::string_view::npos;
    switches.emplace_back(word.substr(0, end));
    word = end == std::string_view::npos ? std::string_view() : word.substr(end);
  }
  return switches;
}

std::string ApplySwitch(const std::string& text, SearchRequest& request) {
  const std::string upper = UpperAscii(text);
  if (upper == "S") {
    request.all_volumes = true;
  } else if (upper == "P" || upper.starts_with("L=")) {
    // Printing and the log file belong to the drive's own user interface.
  } else if (upper.starts_with("V=")) {
    const char* first = upper.data() + 2;
    const char* last = upper.data() + upper.size();
    uint32_t number = 0;
    const auto [end, ec] = std::from_chars(first, last, number);
    if (first == last || ec != std::errc() || end != last || number == 0) {
      return "invalid volume number in /" + text;
    }
    request.volume = number;
  } else {
    return "unknown switch /" + text;
  }
  return {};
}

// "\DOS\*.EXE": the directory part and the wildcard of the names.
void SetPattern(std::string_view text, SearchRequest& request) {
  while (!text.empty() && (text.front() == '\\' || text.front() == '/')) text.remove_prefix(1);
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' && text[i] != '/') continue;
    if (i > start) request.directory.push_back(UpperAscii(text.substr(start, i - start)));
    start = i + 1;
  }
  request.pattern = std::string(text.substr(start));
  if (request.pattern.empty()) request.pattern = "*.*";
}

}  // namespace

bool SearchesAllVolumes(const SearchRequest& request) {
  return request.volume == 0 && request.all_volumes;
}

uint32_t SearchedVolume(const SearchRequest& request) {
  return request.volume == 0 ? 1 : request.volume;
}

ParsedCommand ParseCommandLine(const std::vector<std::string>& args) {
  ParsedCommand parsed;
  bool have_pattern = false;
  if (args.empty() || UpperAscii(args[0]) != "SEARCH") {
    parsed.error = "usage: TAPE search PATTERN [/s] [/v=N] [/p] [/l=FILE]";
    return parsed;
  }
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (word.starts_with("/")) {
      for (const std::string& text : SplitSwitches(word)) {
        parsed.error = ApplySwitch(text, parsed.request);
        if (!parsed.error.empty()) return parsed;
      }
    } else if (!have_pattern) {
      SetPattern(word, parsed.request);
      have_pattern = true;
    } else {
      parsed.error = "more than one pattern: " + word;
      return parsed;
    }
  }
  if (!have_pattern) parsed.error = "no file pattern given";
  return parsed;
}

}  // namespace tape
