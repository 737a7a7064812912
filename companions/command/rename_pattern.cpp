#include "companions/command/rename_pattern.h"

#include "machine/dos/names.h"

namespace command {
namespace {

struct NameParts {
  std::string_view base;
  std::string_view extension;
};

NameParts SplitName(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

std::string ApplyPart(std::string_view pattern, std::string_view old_part) {
  std::string result;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '*') {
      if (i < old_part.size()) result.append(old_part.substr(i));
      break;
    }
    if (pattern[i] == '?') {
      if (i < old_part.size()) result.push_back(old_part[i]);
    } else {
      result.push_back(pattern[i]);
    }
  }
  return result;
}

}  // namespace

bool HasWildcard(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

std::string ApplyNamePattern(std::string_view pattern, std::string_view name) {
  const NameParts new_parts = SplitName(pattern);
  const NameParts old_parts = SplitName(name);
  std::string result = ApplyPart(new_parts.base, old_parts.base);
  const std::string extension = ApplyPart(new_parts.extension, old_parts.extension);
  if (!extension.empty()) result += "." + extension;
  return machine::dos::UpperAscii(result);
}

}  // namespace command
