#include "catalog/listing_conversion.h"

#include <optional>
#include <string>
#include <vector>

#include "catalog/listing.h"
#include "catalog/volume_index.h"

namespace catalog {

namespace {

constexpr std::size_t kRecordsPerWrite = 1024;

// Records gathered for the data file and written many at a time.
class PendingRecords {
 public:
  explicit PendingRecords(DataFile& data) : data_(data) { bytes_.reserve(kRecordsPerWrite * kCatalogRecordSize); }
  void Add(const CatalogRecord& record) {
    const auto encoded = EncodeCatalogRecord(record);
    bytes_.insert(bytes_.end(), encoded.begin(), encoded.end());
    if (bytes_.size() >= kRecordsPerWrite * kCatalogRecordSize) Write();
  }
  void Write() {
    data_.WriteMany(bytes_);
    bytes_.clear();
  }

 private:
  DataFile& data_;
  std::vector<uint8_t> bytes_;
};

}  // namespace

uint16_t ConvertListing(ListingFile& listing, ConversionTarget& target) {
  PendingRecords pending(target.data);
  uint16_t count = 0;
  while (!listing.AtEnd()) {
    const std::optional<std::string> line = ReadListingLine(listing);
    if (!line) break;
    if (IsTitleLine(*line)) {
      // The data file holds every record of the volumes before when the index file
      // gains a title.
      pending.Write();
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
    pending.Add(record);
  }
  pending.Write();
  return count;
}

}  // namespace catalog
