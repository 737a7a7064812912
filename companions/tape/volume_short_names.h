// The 8.3 names of the files of a volume, settled directory by directory in one
// pass over the volume's records however its directories' files are interleaved:
// the records are dealt out into batches of whole directories, each batch's
// directories settled in memory, and the short names dealt back into archive order.
// What is held at a time is one batch and one stretch of the volume's files, not
// the volume.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>

#include "companions/tape/archive_listing.h"
#include "companions/tape/short_names.h"

namespace tape {

// A file of a volume as the listing shows it.
struct FileEntry {
  uint32_t directory = 0;  // index into the volume's directories
  ShortNameSlot short_name{};
  uint64_t size = 0;
  std::time_t modified = 0;
};

// An entry on file: directory (4 bytes), short name (12, padded with NULs), size
// (8), time (8), numbers little-endian.
constexpr std::size_t kEntryBytes = 32;
void PutEntry(const FileEntry& entry, uint8_t* bytes);
FileEntry EntryAt(const uint8_t* bytes);

// Writes the entry of each file of the volume, in archive order, to entries from
// its current end. False when the records cannot be read or the entries written.
bool WriteEntries(const Volume& volume, std::FILE* entries);

// Gives the volume its entries in a temporary file of their own, when it has none
// yet; false when they cannot be made.
bool SettleVolume(Volume& volume);

// The records read from the temporary files by WriteEntries, added up over the
// program's run: a few for each file whatever the order of its directories.
uint64_t RecordsReadBySettling();

}  // namespace tape
