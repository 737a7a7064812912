// What the tape program says besides volumes and files: its note lines, "note: "
// and the text, which name a file of the tape that was skipped, a volume damaged
// partway, a stream that was stopped, or why no volume could be read at all. The
// conversion passes over them (their first word is no file name); the user reads
// them in a box after the tape's first search.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace catalog {

constexpr std::string_view kNotePrefix = "note: ";

// The notes of a search output, without their prefix, in the order written; the
// first kMostNotesKept of them, and how many there were.
constexpr std::size_t kMostNotesKept = 64;
struct TapeNotes {
  std::vector<std::string> texts;
  uint32_t count = 0;
};
TapeNotes ReadTapeNotes(std::string_view path);

// The box of notes: with no volume read, a failure that ends the pass; otherwise
// what the catalog lacks of the tape, the pass going on once a key is pressed.
void ShowTapeNotes(const TapeNotes& notes, uint16_t volume_count);

}  // namespace catalog
