// The conversion of the tape's listing into catalog records: each title line fixes
// the current volume (registered in the index file), each file line becomes a record
// appended to the data file.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "catalog/listing_file.h"
#include "catalog/record_file.h"

namespace catalog {

struct ConversionTarget {
  DataFile& data;                    // positioned at its end
  std::string_view index_path;
  uint32_t& current_volume;          // kept across passes of one program run
  std::function<void(uint16_t count, std::string_view name)> file_logged;
};

// Reads the listing to its end; returns the number of records appended.
uint16_t ConvertListing(ListingFile& listing, ConversionTarget& target);

}  // namespace catalog
