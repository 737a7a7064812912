#include "companions/tape/listing_lines.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "companions/terminal_text/printable_text.h"
#include "machine/console/cp437.h"

namespace tape {
namespace {

using companions::Utf8Length;

constexpr std::size_t kMaxLine = 255;
// The largest size that its 13 columns hold with the thousands separators.
constexpr uint64_t kLargestSize = 9'999'999'999;

// The code page 437 byte of one UTF-8 character, if the console has one it shows.
std::optional<char> Cp437Of(std::string_view utf8) {
  const std::optional<uint8_t> byte = machine::Cp437TextByte(utf8);
  if (!byte) return std::nullopt;
  return static_cast<char>(*byte);
}

bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    if (static_cast<uint8_t>(text[i]) < 0x80) {
      ++i;
    } else if (const std::size_t length = Utf8Length(text, i); length > 0) {
      i += length;
    } else {
      return false;
    }
  }
  return true;
}

// Text that is not UTF-8 is taken to be code page 437 already. The listing is code
// page 437, in which 0x80-0x9F are letters (from "\x80" C cedilla on), not controls:
// only C0 and DEL are replaced.
std::string PrintableListingText(std::string_view title, std::size_t room) {
  const bool utf8 = IsUtf8(title);
  std::string safe;
  for (std::size_t i = 0; i < title.size() && safe.size() < room;) {
    const auto c = static_cast<uint8_t>(title[i]);
    if (c < 0x20 || c == 0x7F) {
      safe += '?';
      ++i;
    } else if (c < 0x80 || !utf8) {
      safe += static_cast<char>(c);
      ++i;
    } else {
      const std::size_t length = Utf8Length(title, i);
      safe += Cp437Of(title.substr(i, length)).value_or('?');
      i += length;
    }
  }
  return safe;
}

}  // namespace

std::string TitleLine(std::string_view title) {
  constexpr std::string_view kTitlePrefix = "Volume title: ";
  return std::string(kTitlePrefix) + PrintableListingText(title, kMaxLine - kTitlePrefix.size());
}

std::string NoteLine(std::string_view text) {
  return std::string(kNotePrefix) + PrintableListingText(text, kMaxLine - kNotePrefix.size());
}

std::string GroupedNumber(uint64_t number) {
  const std::string digits = std::to_string(number);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

std::string FileLine(std::string_view short_name, uint64_t size, std::time_t modified) {
  // A size that does not fit its columns is shown as the largest that does: wider
  // text would move the date into the columns that readers take for the size.
  const std::string size_text = GroupedNumber(std::min(size, kLargestSize));
  std::tm local{};
  localtime_r(&modified, &local);
  const int hour = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
  char line[64];
  std::snprintf(line, sizeof line, "%-12.12s %13s  %02d-%02d-%02d  %2d:%02d%c",
                std::string(short_name).c_str(), size_text.c_str(), local.tm_mon + 1, local.tm_mday,
                local.tm_year % 100, hour, local.tm_min, local.tm_hour < 12 ? 'a' : 'p');
  return line;
}

}  // namespace tape
