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

// A record's volume field holds 16 bits: the index file's records 0 to 65,535 are the
// titles a record can name.
constexpr uint32_t kLastVolume = 0xFFFF;

struct Conversion {
  uint16_t count = 0;             // the records appended
  bool too_many_volumes = false;  // stopped at a volume past kLastVolume, before its records
};

// Reads the listing to its end, or to the first file of a volume no record can name.
Conversion ConvertListing(ListingFile& listing, ConversionTarget& target);

}  // namespace catalog
