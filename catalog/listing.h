// The tape program's listing as the catalog reads it: title lines, file lines and
// the fields cut from them by column. Column 1 is a line's first character; a column
// past the end of the line reads as a blank.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace catalog {

constexpr std::string_view kTitlePrefix = "Volume title: ";

// Columns 1 to 14 are exactly "Volume title: ".
bool IsTitleLine(std::string_view line);
// The rest of a title line from column 15, cut to the room of a VolumeRecord.
std::string TitleOf(std::string_view line);

// The characters from column 1 up to and including the first blank, at most 12.
std::string CutName(std::string_view line);
// A cut name is a file's when it holds a dot and no lower-case letter a to z.
bool IsFileName(std::string_view name);
// The digits of columns 14 to 26, read from left to right, whatever stands between;
// a number past 2,147,483,647 gives 2,147,483,647.
int32_t SizeDigits(std::string_view line);

// The name right-aligned in 12 columns, as the conversion shows it.
std::string RightAligned(std::string_view text, std::size_t width);

}  // namespace catalog
