// Catalog files as bytes, for the command tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "catalog/records.h"

namespace catalog::fixture {

// One data record; filler fills the unused bytes behind the texts.
inline std::string Record(const std::string& name, int32_t size, const std::string& description,
                          int16_t volume, char filler = '\0') {
  std::string bytes(kCatalogRecordSize, filler);
  bytes[0] = static_cast<char>(name.size());
  bytes.replace(1, name.size(), name);
  for (int i = 0; i < 4; ++i) bytes[13 + i] = static_cast<char>((static_cast<uint32_t>(size) >> (8 * i)) & 0xFF);
  bytes[17] = static_cast<char>(description.size());
  bytes.replace(18, description.size(), description);
  bytes[50] = static_cast<char>(static_cast<uint16_t>(volume) & 0xFF);
  bytes[51] = static_cast<char>(static_cast<uint16_t>(volume) >> 8);
  return bytes;
}

inline std::string Title(const std::string& title) {
  std::string bytes(kVolumeRecordSize, '\0');
  bytes[0] = static_cast<char>(title.size());
  bytes.replace(1, title.size(), title);
  return bytes;
}

inline std::string Join(const std::vector<std::string>& records) {
  std::string all;
  for (const std::string& r : records) all += r;
  return all;
}

}  // namespace catalog::fixture
