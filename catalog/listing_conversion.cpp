#include "catalog/listing_conversion.h"

#include <optional>
#include <string>

#include "catalog/listing.h"
#include "catalog/volume_index.h"

namespace catalog {

uint16_t ConvertListing(ListingFile& listing, ConversionTarget& target) {
  RecordBlock records(target.data);
  uint16_t count = 0;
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
    ++count;
    if (target.file_logged) target.file_logged(count, name);
    CatalogRecord record;
    record.name = name;
    record.size = SizeDigits(*line);
    record.volume = static_cast<int16_t>(target.current_volume & 0xFFFF);
    records.Add(EncodeCatalogRecord(record));
  }
  records.Flush();
  return count;
}

}  // namespace catalog
