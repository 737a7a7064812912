#include "index/store/pattern.h"

#include <fnmatch.h>

#include <algorithm>
#include <cstdint>

namespace index_store {
namespace {

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool ContainsFolded(std::string_view text, std::string_view part) {
  const auto same = [](char a, char b) { return FoldAscii(a) == FoldAscii(b); };
  return std::search(text.begin(), text.end(), part.begin(), part.end(), same) != text.end();
}

// The length of the valid UTF-8 character at the start, 0 for an invalid one.
std::size_t CharacterLength(std::string_view bytes) {
  const auto lead = static_cast<uint8_t>(bytes[0]);
  std::size_t length = 0;
  if (lead < 0x80) {
    length = 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
  }
  if (length == 0 || bytes.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<uint8_t>(bytes[i]) & 0xC0) != 0x80) return 0;
  }
  // A NUL stands in no text; the index's tokenizer would read it as an end.
  return lead == 0 ? 0 : length;
}

// The runs of plain characters of a pattern, each a list of characters.
using Run = std::vector<std::string_view>;

std::vector<Run> PlainRuns(const Pattern& pattern) {
  std::vector<Run> runs(1);
  const std::string_view text = pattern.text;
  for (std::size_t at = 0; at < text.size();) {
    if (pattern.glob && (text[at] == '*' || text[at] == '?' || text[at] == '[')) {
      runs.emplace_back();
      // A bracket's characters stand for one character of the text: none is required.
      if (text[at] == '[') {
        const std::size_t close = text.find(']', at + 2);
        at = close == std::string_view::npos ? text.size() : close + 1;
      } else {
        ++at;
      }
      continue;
    }
    if (pattern.glob && text[at] == '\\' && at + 1 < text.size()) ++at;
    const std::size_t length = CharacterLength(text.substr(at));
    if (length == 0) {
      runs.emplace_back();
      ++at;
      continue;
    }
    runs.back().push_back(text.substr(at, length));
    at += length;
  }
  return runs;
}

std::string Joined(const Run& run, std::size_t from, std::size_t count) {
  std::string joined;
  for (std::size_t i = from; i < from + count; ++i) joined += run[i];
  return joined;
}

}  // namespace

Pattern ParsePattern(std::string_view argument) {
  return {argument.find_first_of("*?[") != std::string_view::npos, std::string(argument)};
}

bool Matches(const Pattern& pattern, std::string_view search_text) {
  if (!pattern.glob) return ContainsFolded(search_text, pattern.text);
  std::string text(search_text);
  if (!pattern.text.starts_with("/") && text.starts_with("/")) text.erase(0, 1);
  return fnmatch(pattern.text.c_str(), text.c_str(), 0) == 0;
}

bool MatchesAll(const std::vector<Pattern>& patterns, std::string_view search_text) {
  return std::all_of(patterns.begin(), patterns.end(),
                     [search_text](const Pattern& pattern) { return Matches(pattern, search_text); });
}

std::vector<std::string> RequiredTrigrams(const std::vector<Pattern>& patterns) {
  std::vector<std::string> trigrams;
  const auto add = [&trigrams](std::string trigram) {
    if (std::find(trigrams.begin(), trigrams.end(), trigram) == trigrams.end()) trigrams.push_back(std::move(trigram));
  };
  for (const Pattern& pattern : patterns) {
    for (const Run& run : PlainRuns(pattern)) {
      if (run.size() < 3) continue;
      for (std::size_t at = 0; at + 3 <= run.size(); ++at) add(Joined(run, at, 3));
    }
  }
  return trigrams;
}

std::string TrigramQuery(const std::vector<std::string>& trigrams) {
  std::string query;
  for (const std::string& trigram : trigrams) {
    if (!query.empty()) query += " AND ";
    query += '"';
    for (const char c : trigram) query += c == '"' ? std::string("\"\"") : std::string(1, c);
    query += '"';
  }
  return query;
}

}  // namespace index_store
