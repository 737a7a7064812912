// The batch files the tape driver and the listing conversion write, line by line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/dos/error.h"

namespace catalog {

using BatchLines = std::vector<std::string>;

// TAPETMP.BAT of the first run: a search of the whole tape into TAPETMP.111.
BatchLines WholeTapeSearchBatch();
// TAPETMP.BAT of the second run: each volume's listing appended to TAPEDIR.TXT.
BatchLines PerVolumeListingBatch(uint16_t volume_count);
// TAPE1.BAT run with swapping after the conversion, and the one run directly.
BatchLines ListingRemovalBatch();
BatchLines SelfRemovingListingBatch();

// The longest line a DOS batch file may hold; a longer one would be cut.
constexpr std::size_t kLongestBatchLine = 127;

// The batch line "command path" that hands the command the path as typed: each "%"
// doubled, as the interpreter reads "%%" as "%". No value when no batch line can
// carry the path: it holds a character DOS refuses in names (a blank, a control
// code or one of " * + , ; < = > ? [ ] |), on which the interpreter would split the
// line, redirect it or pick other files, or the line would be too long. Wildcards
// are taken in the path's last name only.
std::optional<std::string> BatchLineNaming(std::string_view command, std::string_view path);

// Creates the file (truncating an old one) and writes the lines ended by CR LF.
// A failure to create it is returned; a failure to write or close it ends the
// program with the run-time error report.
machine::dos::Error CreateBatch(std::string_view path, const BatchLines& lines);
// The same, a failure to create also ending the program.
void WriteBatch(std::string_view path, const BatchLines& lines);

}  // namespace catalog
