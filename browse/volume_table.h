// The volume titles of a catalog held in memory while a listing command runs, so
// that a record's title is a look-up by its volume number instead of a seek and a
// read in the index file. Every title the index file holds is loaded: the table
// grows with the index file and has no fixed number of entries.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/record_file.h"

namespace browse {

struct VolumeTable {
  std::vector<std::string> titles;  // entry k is record k of the index file
};

// Reads the just-opened index file from its start to its end into the table.
void LoadVolumeTable(catalog::IndexFile& index, VolumeTable& table);

// The index record a data record's volume field names. Logging writes the low 16
// bits of the title's record number, so the field is read back unsigned: titles
// 32,768 to 65,535 are reached as well as the first ones.
uint32_t VolumeNumber(int16_t volume);

// The title of a record's volume; empty for a volume past the titles loaded.
std::string_view TitleOf(const VolumeTable& table, int16_t volume);

// The same title read from the open index file by a seek, for the commands that
// look up a few titles instead of loading them all; empty past the file's end.
std::string ReadTitle(catalog::IndexFile& index, int16_t volume);

}  // namespace browse
