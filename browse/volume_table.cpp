#include "browse/volume_table.h"

namespace browse {

void LoadVolumeTable(catalog::IndexFile& index, VolumeTable& table) {
  table.loaded = 0;
  while (!index.AtEnd() && table.loaded < kVolumeTableEntries) {
    table.entries[table.loaded++] = index.Read();
  }
}

std::string_view TitleOf(const VolumeTable& table, int16_t volume) {
  if (volume < 0 || static_cast<std::size_t>(volume) >= table.loaded) return {};
  return table.entries[static_cast<std::size_t>(volume)].title;
}

}  // namespace browse
