#include "catalog/listing_conversion.h"

#include <optional>
#include <string>

#include "catalog/listing.h"
#include "catalog/volume_index.h"

namespace catalog {

Conversion ConvertListing(ListingFile& listing, ConversionTarget& target) {
  RecordBlock records(target.data);
  Conversion conversion;
  uint16_t& count = conversion.count;
  while (!listing.AtEnd()) {
    const std::optional<std::string> line = ReadListingLine(listing);
    if (!line) break;
    if (IsTitleLine(*line)) {
      // The data file holds every record of the volumes before when the index file
      // gains a title.
      records.Flush();
      target.current_volume = RegisterTitle(target.index_path, TitleOf(*line));
    }
    const std::string name = CutName(*line);
    if (!IsFileName(name)) continue;
    if (target.current_volume > kLastVolume) {
      conversion.too_many_volumes = true;
      break;
    }
    ++count;
    if (target.file_logged) target.file_logged(count, name);
    CatalogRecord record;
    record.name = name;
    record.size = SizeDigits(*line);
    record.volume = static_cast<int16_t>(target.current_volume);
    records.Add(EncodeCatalogRecord(record));
  }
  records.Flush();
  return conversion;
}

}  // namespace catalog
