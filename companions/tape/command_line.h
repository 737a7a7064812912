// The tape program's command line: search PATTERN [/s] [/v=N] [/p] [/l=FILE].
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tape {

struct SearchRequest {
  std::vector<std::string> directory;  // upper case; the files below it are searched
  std::string pattern;                 // DOS wildcard for the 8.3 names
  bool all_volumes = false;            // /s
  uint32_t volume = 0;                 // /v=N; 0 = not given
};

// The volumes a request searches: every one (/s), or one by number. A /v=N wins
// over /s; without either the first volume is searched.
bool SearchesAllVolumes(const SearchRequest& request);
uint32_t SearchedVolume(const SearchRequest& request);

struct ParsedCommand {
  SearchRequest request;
  std::string error;  // empty when the command line is good
};

// args are the words after the program name. Switches may be in any case and may
// be written together ("/s/p"); /p and /l=FILE are accepted and change nothing.
ParsedCommand ParseCommandLine(const std::vector<std::string>& args);

}  // namespace tape
