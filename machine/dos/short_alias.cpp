#include "machine/dos/short_alias.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>

#include "machine/dos/names.h"

namespace machine::dos {
namespace {

// The length of the UTF-8 sequence that starts at text[i], 1 for a stray byte, so
// that one character that DOS cannot hold becomes one "_".
std::size_t CharacterLength(std::string_view text, std::size_t i) {
  const auto lead = static_cast<uint8_t>(text[i]);
  std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (lead < 0x80 || i + length > text.size()) return 1;
  for (std::size_t k = 1; k < length; ++k) {
    if ((static_cast<uint8_t>(text[i + k]) & 0xC0) != 0x80) return 1;
  }
  return length;
}

// Upper case, blanks and dots dropped, every other character DOS refuses as "_".
std::string CleanPart(std::string_view part) {
  std::string clean;
  for (std::size_t i = 0; i < part.size();) {
    const std::size_t length = CharacterLength(part, i);
    const auto c = static_cast<uint8_t>(part[i]);
    if (length == 1 && (c == ' ' || c == '.')) {
      // dropped
    } else if (length == 1 && c < 0x80 && IsFileNameChar(c)) {
      clean += UpperAscii(static_cast<char>(c));
    } else {
      clean += '_';
    }
    i += length;
  }
  return clean;
}

struct AliasParts {
  std::string stem;       // up to 8 characters
  std::string extension;  // up to 3 characters
};

AliasParts PartsOf(std::string_view name) {
  const std::size_t start = std::min(name.find_first_not_of('.'), name.size());
  name.remove_prefix(start);
  const std::size_t dot = name.rfind('.');
  AliasParts parts;
  parts.stem = CleanPart(name.substr(0, dot)).substr(0, 8);
  if (dot != std::string_view::npos) parts.extension = CleanPart(name.substr(dot + 1)).substr(0, 3);
  if (parts.stem.empty()) parts.stem = "_";
  return parts;
}

std::string AliasWithTail(const AliasParts& parts, unsigned number) {
  const std::string tail = "~" + std::to_string(number);
  std::string alias = parts.stem.substr(0, 8 - tail.size()) + tail;
  if (!parts.extension.empty()) alias += "." + parts.extension;
  return alias;
}

}  // namespace

bool IsPlainShortName(std::string_view name) {
  if (name == "." || name == "..") return false;
  return std::all_of(name.begin(), name.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; }) &&
         IsValidShortName(name);
}

std::vector<std::string> ShortNamesOfDirectory(const std::vector<std::string>& names) {
  return ShortNamesOfDirectory(std::vector<std::string_view>(names.begin(), names.end()));
}

std::vector<std::string> ShortNamesOfDirectory(const std::vector<std::string_view>& names) {
  std::vector<std::optional<std::string>> short_names(names.size());
  std::map<std::string, std::string_view> owner;  // short name -> the name it was given to
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!IsPlainShortName(names[i])) continue;
    const std::string upper = UpperAscii(names[i]);
    const auto [it, inserted] = owner.emplace(upper, names[i]);
    if (inserted || it->second == names[i]) short_names[i] = upper;
  }
  std::map<std::string_view, std::string> alias_of;  // long name -> its alias
  std::map<std::string, unsigned> next_tail;    // stem and extension -> next number to try
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (short_names[i]) continue;
    if (const auto known = alias_of.find(names[i]); known != alias_of.end()) {
      short_names[i] = known->second;
      continue;
    }
    const AliasParts parts = PartsOf(names[i]);
    unsigned& number = next_tail[parts.stem + "." + parts.extension];
    std::string alias;
    do {
      alias = AliasWithTail(parts, ++number);
    } while (owner.contains(alias));
    owner.emplace(alias, names[i]);
    alias_of.emplace(names[i], alias);
    short_names[i] = alias;
  }
  std::vector<std::string> result;
  result.reserve(names.size());
  for (auto& name : short_names) result.push_back(std::move(*name));
  return result;
}

}  // namespace machine::dos
