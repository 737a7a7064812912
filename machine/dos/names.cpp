#include "machine/dos/names.h"

#include <array>
#include <cstring>

namespace machine::dos {
namespace {

constexpr std::size_t kBaseLength = 8;
constexpr std::size_t kExtensionLength = 3;

bool IsDotName(std::string_view name) { return name == "." || name == ".."; }

struct NameParts {
  std::string_view base;
  std::string_view extension;
  bool has_dot = false;
};

NameParts SplitAtFirstDot(std::string_view name) {
  if (IsDotName(name)) return {name, {}, false};
  std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return {name, {}, false};
  return {name.substr(0, dot), name.substr(dot + 1), true};
}

bool AllFileNameChars(std::string_view part) {
  for (char c : part) {
    if (!IsFileNameChar(static_cast<uint8_t>(c))) return false;
  }
  return true;
}

// The 11-character directory-entry form: name and extension padded with blanks,
// "*" standing for "?" up to the end of its part.
using FcbName = std::array<char, kBaseLength + kExtensionLength>;

void FillPart(std::string_view part, char* out, std::size_t room) {
  std::size_t i = 0;
  for (; i < room && i < part.size(); ++i) {
    if (part[i] == '*') {
      std::memset(out + i, '?', room - i);
      return;
    }
    out[i] = UpperAscii(part[i]);
  }
  std::memset(out + i, ' ', room - i);
}

FcbName ToFcb(std::string_view name) {
  FcbName fcb{};
  NameParts parts = SplitAtFirstDot(name);
  FillPart(parts.base, fcb.data(), kBaseLength);
  FillPart(parts.extension, fcb.data() + kBaseLength, kExtensionLength);
  return fcb;
}

}  // namespace

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string UpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = UpperAscii(c);
  return upper;
}

bool IsFileNameChar(uint8_t c) {
  if (c >= 128) return true;
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return c != 0 && std::strchr("!#$%&'()-@^_`{}~", c) != nullptr;
}

bool IsValidShortName(std::string_view name) {
  if (IsDotName(name)) return true;
  NameParts parts = SplitAtFirstDot(name);
  if (parts.base.empty() || parts.base.size() > kBaseLength) return false;
  if (parts.has_dot && (parts.extension.empty() || parts.extension.size() > kExtensionLength)) {
    return false;
  }
  return AllFileNameChars(parts.base) && AllFileNameChars(parts.extension);
}

// DOS refuses a name with a character outside the file-name set (a second dot, a
// blank, a wildcard or any other) while it parses the path, before it looks at the
// disk, so the error is "path not found" whatever the call. Characters past the cut
// count too: a name with a blank anywhere in it is no DOS name.
Outcome<std::string> ShortNameFor(std::string_view component) {
  if (IsDotName(component)) return std::string(component);
  while (!component.empty() && component.back() == '.') component.remove_suffix(1);
  NameParts parts = SplitAtFirstDot(component);
  if (parts.base.empty()) return Error::PathNotFound;
  if (!AllFileNameChars(parts.base) || !AllFileNameChars(parts.extension)) {
    return Error::PathNotFound;
  }
  std::string name = UpperAscii(parts.base.substr(0, kBaseLength));
  if (!parts.extension.empty()) {
    name += '.';
    name += UpperAscii(parts.extension.substr(0, kExtensionLength));
  }
  return name;
}

bool IsValidPattern(std::string_view pattern) {
  std::string stand_in(pattern);
  for (char& c : stand_in) {
    if (c == '?' || c == '*') c = 'A';
  }
  return ShortNameFor(stand_in).ok();
}

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  FcbName want = ToFcb(pattern);
  FcbName have = ToFcb(name);
  for (std::size_t i = 0; i < want.size(); ++i) {
    if (want[i] != '?' && want[i] != have[i]) return false;
  }
  return true;
}

}  // namespace machine::dos
