#include "install/config_values.h"

#include <limits>

#include "install/location.h"
#include "install/text.h"

namespace install {
namespace {

bool IsBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// A field of file entry n with a number out of range taken as entry 1.
int EntryNumber(int32_t number, bool zero_allowed) {
  if (number < 0 || number > kFileEntries) number = 0;
  if (number == 0 && !zero_allowed) number = 1;
  return number;
}

std::string Replacement(char letter, int32_t number) {
  switch (letter) {
    case 'D': {
      const std::string target = RemoveSpaces(FieldText(kDefaultTarget));
      return target.empty() ? std::string() : target.substr(0, 1);
    }
    case 'S':
      return std::string(1, SourceDriveLetter());
    case 'F':
      return RemoveSpaces(FieldText(kShortName));
    case 'N':
      return RemoveSpaces(FieldText(FileNameOf(EntryNumber(number, false))));
    case 'P': {
      const int entry = EntryNumber(number, true);
      return RemoveSpaces(FieldText(entry == 0 ? kDefaultTarget : SubDirOf(entry)));
    }
    case 'R':
      return TrimRight(FieldText(EntryTextOf(EntryNumber(number, false))));
    default:
      return std::string();
  }
}

}  // namespace

int ListCount(LineList list) {
  for (int n = kListLines; n >= 1; --n)
    if (!IsBlank(LineText(list, n))) return n;
  return 0;
}

int ListCount(FileTableList) {
  for (int n = kFileEntries; n >= 1; --n)
    if (!IsBlank(FieldText(FileNameOf(n)))) return n;
  return 0;
}

int32_t DecimalValue(std::string_view text) {
  const std::string digits = RemoveSpaces(text);
  std::size_t i = 0;
  bool negative = false;
  if (i < digits.size() && (digits[i] == '+' || digits[i] == '-')) negative = digits[i++] == '-';
  if (i == digits.size()) return 0;
  int64_t value = 0;
  for (; i < digits.size(); ++i) {
    if (digits[i] < '0' || digits[i] > '9') return 0;
    value = value * 10 + (digits[i] - '0');
    if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) return 0;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max()) return 0;
  return static_cast<int32_t>(value);
}

std::string ExpandMacros(std::string_view source) {
  std::string text = CapText(std::string(source));
  for (int replacements = 0; replacements < kMaxMacroReplacements; ++replacements) {
    const std::size_t at = text.find(kMacroMarker);
    if (at == std::string::npos) break;
    const char letter = at + 1 < text.size() ? UpperCase(text[at + 1]) : '\0';
    text.erase(at, at + 1 < text.size() ? 2 : 1);
    int32_t number = 0;
    if (letter == 'N' || letter == 'P' || letter == 'R') {
      number = DecimalValue(text.substr(at, 2));
      text.erase(at, 2);
    }
    text = CapText(text.insert(at, Replacement(letter, number)));
  }
  return text;
}

}  // namespace install
