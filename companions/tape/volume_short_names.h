// The 8.3 names of the files of a volume, settled a few directories at a time, so
// that only those directories' names are held however many files the volume has.
#pragma once

#include <cstdio>
#include <vector>

#include "companions/tape/archive_listing.h"
#include "companions/tape/short_names.h"

namespace tape {

// One slot of kShortNameSlot bytes for each file, in archive order: its 8.3 name,
// padded with NULs ("NAME.EXT" is at most 12 characters).
constexpr std::size_t kShortNameSlot = sizeof(ShortNameSlot);

// Writes the slots of the files in the directories marked in settled (one flag a
// directory); the slots of the others are left empty. False when the volume's
// records cannot be read or the slots cannot be written.
bool WriteShortNames(const Volume& volume, const std::vector<bool>& settled, std::FILE* slots);

}  // namespace tape
