#include "catalog/listing.h"

#include <algorithm>
#include <limits>

#include "catalog/records.h"

namespace catalog {
namespace {

constexpr std::size_t kSizeFirstColumn = 14;
constexpr std::size_t kSizeLastColumn = 26;

char ColumnOf(std::string_view line, std::size_t column) {
  return column <= line.size() ? line[column - 1] : ' ';
}

}  // namespace

bool IsTitleLine(std::string_view line) { return line.starts_with(kTitlePrefix); }

std::string TitleOf(std::string_view line) {
  return std::string(line.substr(kTitlePrefix.size(), kTitleRoom));
}

std::string CutName(std::string_view line) {
  std::string name;
  for (std::size_t column = 1; column <= kNameRoom; ++column) {
    const char c = ColumnOf(line, column);
    name += c;
    if (c == ' ') break;
  }
  return name;
}

bool IsFileName(std::string_view name) {
  bool has_dot = false;
  for (const char c : name) {
    if (c >= 'a' && c <= 'z') return false;
    if (c == '.') has_dot = true;
  }
  return has_dot;
}

int32_t SizeDigits(std::string_view line) {
  // Thirteen columns hold at most 13 digits, far inside 64 bits; a size past the
  // record's signed 32-bit field is kept as the largest it can hold.
  uint64_t size = 0;
  uint64_t multiplier = 1;
  for (std::size_t column = kSizeLastColumn; column >= kSizeFirstColumn; --column) {
    const char c = ColumnOf(line, column);
    if (c < '0' || c > '9') continue;
    size += multiplier * static_cast<uint64_t>(c - '0');
    multiplier *= 10;
  }
  return static_cast<int32_t>(std::min<uint64_t>(size, std::numeric_limits<int32_t>::max()));
}

std::string RightAligned(std::string_view text, std::size_t width) {
  if (text.size() >= width) return std::string(text);
  return std::string(width - text.size(), ' ') + std::string(text);
}

}  // namespace catalog
