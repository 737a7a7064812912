// The volume titles of a catalog held in memory while a listing command runs, so
// that a record's title is a table look-up by its volume number.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "catalog/record_file.h"
#include "catalog/records.h"

namespace browse {

constexpr std::size_t kVolumeTableEntries = 256;

struct VolumeTable {
  std::array<catalog::VolumeRecord, kVolumeTableEntries> entries;
  std::size_t loaded = 0;  // entries the index file filled
};

// Reads the just-opened index file from its start into consecutive entries; titles
// past the 256th are not loaded.
void LoadVolumeTable(catalog::IndexFile& index, VolumeTable& table);

// The title of a record's volume; empty for a volume number outside the titles loaded.
std::string_view TitleOf(const VolumeTable& table, int16_t volume);

}  // namespace browse
