// Reading the configuration block: how many lines or entries of a list are in use,
// numbers stored as decimal text, and the text macros of its text fields.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "install/config_block.h"

namespace install {

// The highest line (1..8) or entry (1..50) that is not blank; 0 if all are.
int ListCount(LineList list);
int ListCount(FileTableList);

// The text without spaces as a signed 32-bit decimal number; 0 when unreadable.
int32_t DecimalValue(std::string_view text);

// The macro marker (an inverted question mark) and how many replacements one
// expansion makes at most, so that a value that refers back to itself ends.
constexpr char kMacroMarker = static_cast<char>(0xA8);
constexpr int kMaxMacroReplacements = 100;

// The text with its macros replaced, at most 255 characters. The source drive is
// the drive the installer was started from.
std::string ExpandMacros(std::string_view text);

}  // namespace install
