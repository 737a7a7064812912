#include "catalog/tape_notes.h"

#include "catalog/listing_file.h"
#include "catalog/messages.h"

namespace catalog {
TapeNotes ReadTapeNotes(std::string_view path) {
  TapeNotes notes;
  ListingFile output;
  if (output.Open(path) != machine::dos::Error::None) return notes;
  while (!output.AtEnd()) {
    const std::optional<std::string> line = ReadListingLine(output);
    if (!line || !line->starts_with(kNotePrefix)) continue;
    if (notes.texts.size() < kMostNotesKept) notes.texts.push_back(line->substr(kNotePrefix.size()));
    ++notes.count;
  }
  output.Close();
  return notes;
}

void ShowTapeNotes(const TapeNotes& notes, uint16_t volume_count) {
  std::vector<std::string> lines = notes.texts;
  if (notes.count > lines.size()) {
    lines.push_back("... and " + std::to_string(notes.count - lines.size()) + " more notes");
  }
  if (volume_count == 0) {
    ShowErrorBox("Error - Nothing logged: no volume of the tape could be read", lines, "Press any key");
  } else {
    ShowErrorBox("Error - Part of the tape is skipped or damaged", lines, "Press any key to log the rest");
  }
}

}  // namespace catalog
