// The viewer's index of line positions: at most 2048 byte offsets, one every `step`
// lines. When it fills, every other entry is dropped and the step doubles, so that
// any line of a file of any length is reached with one positioning and fewer than
// `step` skipped lines.
#pragma once

#include <array>
#include <cstdint>

#include "machine/dos/text_file.h"

namespace browse {

constexpr std::size_t kLineIndexEntries = 2048;

struct LineIndex {
  std::array<uint32_t, kLineIndexEntries> positions{};
  // Wider than the 16 bits a step needs for the program's own listings, so that the
  // doublings of a file of tens of millions of lines cannot wrap it to 0.
  uint32_t step = 64;
  uint16_t entries = 0;
  int32_t total = 0;  // lines in the file
};

// The offset of the next unread character, and a repositioning that keeps the read
// buffer when the target lies inside it. Failures stop the program.
uint32_t TextFilePos(machine::dos::TextFile& file);
void TextFileSeek(machine::dos::TextFile& file, uint32_t offset);

// Reads the open file from its start to its end and fills the index.
void BuildLineIndex(machine::dos::TextFile& file, LineIndex& index);

// Positions the file at the start of line `line` (counted from 0).
void SeekLine(machine::dos::TextFile& file, const LineIndex& index, int32_t line);

}  // namespace browse
