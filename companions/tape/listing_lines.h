// The lines of the tape program's listing (without their CR LF).
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace tape {

// "Volume title: " and the title made safe to print: one line of at most 255
// characters, control characters shown as "?", UTF-8 text turned into code page 437.
std::string TitleLine(std::string_view title);

// "note: " and the text made safe to print as a title is: a line that no reader
// takes for a file or a title, as its first word holds lower-case letters.
constexpr std::string_view kNotePrefix = "note: ";
std::string NoteLine(std::string_view text);

// "NAME    .EXT" in columns 1-12, the size right-aligned with thousands separators in
// columns 14-26 (at most 9,999,999,999, the most they hold), then "  MM-DD-YY  hh:mma"
// in local time, hours 1-12.
std::string FileLine(std::string_view short_name, uint64_t size, std::time_t modified);

// 1234567 -> "1,234,567".
std::string GroupedNumber(uint64_t number);

}  // namespace tape
