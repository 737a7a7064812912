// The patterns of "vaultix --find": a pattern without wildcards matches any part of
// a member's search text (path_text.h), ASCII letters in either case; one holding
// "*", "?" or "[" is a shell glob (fnmatch(3), "*" also across "/", bytes as they
// are, letters in their case) over the whole search text, its leading "/" left out
// unless the glob begins with one ("etc/*/fstab" and "/etc/*/fstab" alike). A
// backslash in a glob takes the next character as it is. Every byte of a pattern is
// data: it reaches the database only as a bound parameter.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace index_store {

struct Pattern {
  bool glob = false;
  std::string text;  // the argument's bytes
};

Pattern ParsePattern(std::string_view argument);

// Whether the member's search text matches the pattern.
bool Matches(const Pattern& pattern, std::string_view search_text);
bool MatchesAll(const std::vector<Pattern>& patterns, std::string_view search_text);

// Substrings of three characters that every text the patterns match holds, each
// once: every trigram of the runs of plain characters (valid UTF-8, no wildcard)
// of each pattern. Empty when no pattern has a run of three.
std::vector<std::string> RequiredTrigrams(const std::vector<Pattern>& patterns);

// The full-text query for the trigrams: each quoted, all of them required. The
// index's candidates are a superset of the matches; Matches decides.
std::string TrigramQuery(const std::vector<std::string>& trigrams);

}  // namespace index_store
