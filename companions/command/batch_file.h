// Reading a batch file into its lines. The whole file is read when the batch
// starts, so a batch that deletes itself (DEL TAPE1.BAT as its last line) ends
// cleanly.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "machine/dos/error.h"

namespace command {

// Lines end in CR LF, LF or CR; a Ctrl-Z ends the file; each line is cut to the
// longest line the interpreter takes.
std::vector<std::string> SplitBatchLines(std::span<const uint8_t> data);

machine::dos::Outcome<std::vector<std::string>> ReadBatchLines(std::string_view dos_path);

}  // namespace command
