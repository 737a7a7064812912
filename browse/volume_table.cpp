#include "browse/volume_table.h"

namespace browse {

void LoadVolumeTable(catalog::IndexFile& index, VolumeTable& table) {
  table.titles.clear();
  table.titles.reserve(index.RecordCount());
  while (!index.AtEnd()) table.titles.push_back(index.Read().title);
}

uint32_t VolumeNumber(int16_t volume) { return static_cast<uint16_t>(volume); }

std::string_view TitleOf(const VolumeTable& table, int16_t volume) {
  const uint32_t number = VolumeNumber(volume);
  if (number >= table.titles.size()) return {};
  return table.titles[number];
}

std::string ReadTitle(catalog::IndexFile& index, int16_t volume) {
  const uint32_t number = VolumeNumber(volume);
  if (number >= index.RecordCount()) return {};
  index.SeekRecord(number);
  return index.Read().title;
}

}  // namespace browse
