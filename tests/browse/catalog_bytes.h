// Small hand-made catalogs for the browse command tests: data and index files as
// the bytes the catalog's own encoders write.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "catalog/records.h"

namespace browse_test {

inline catalog::CatalogRecord Record(std::string name, int32_t size, std::string description,
                                     int16_t volume) {
  catalog::CatalogRecord record;
  record.name = std::move(name);
  record.size = size;
  record.description = std::move(description);
  record.volume = volume;
  return record;
}

inline std::string DataBytes(std::initializer_list<catalog::CatalogRecord> records) {
  std::string bytes;
  for (const catalog::CatalogRecord& record : records) {
    const auto encoded = catalog::EncodeCatalogRecord(record);
    bytes.append(encoded.begin(), encoded.end());
  }
  return bytes;
}

inline std::string TitleBytes(const std::string& title) {
  catalog::VolumeRecord record;
  record.title = title;
  const auto encoded = catalog::EncodeVolumeRecord(record);
  return {encoded.begin(), encoded.end()};
}

inline std::string IndexBytes(std::initializer_list<std::string> titles) {
  std::string bytes;
  for (const std::string& title : titles) bytes += TitleBytes(title);
  return bytes;
}

// The double vertical line that separates the listing columns.
inline const std::string kBar = "\xBA";

}  // namespace browse_test
