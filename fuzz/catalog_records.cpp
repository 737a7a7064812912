// A catalog's data and index files as the listing commands read them: every record
// decoded, written back unchanged to the same bytes, and shown as a listing line
// with its volume's title. Input: two bytes (little-endian) giving the length of
// the data file, its bytes, then the index file's bytes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "browse/listing_line.h"
#include "browse/volume_table.h"
#include "catalog/record_file.h"
#include "catalog/records.h"
#include "fuzz/fuzz_drive.h"

namespace {

using catalog::kCatalogRecordSize;
using catalog::kVolumeRecordSize;

void CheckRoundTrips(std::span<const uint8_t> data, std::span<const uint8_t> index) {
  for (std::size_t at = 0; at + kCatalogRecordSize <= data.size(); at += kCatalogRecordSize) {
    const auto bytes = data.subspan(at).first<kCatalogRecordSize>();
    const catalog::CatalogRecord record = catalog::DecodeCatalogRecord(bytes);
    fuzz::Require(record.name.size() <= catalog::kNameRoom);
    fuzz::Require(record.description.size() <= catalog::kDescriptionRoom);
    const auto again = catalog::EncodeCatalogRecord(record);
    fuzz::Require(std::equal(again.begin(), again.end(), bytes.begin()));
  }
  for (std::size_t at = 0; at + kVolumeRecordSize <= index.size(); at += kVolumeRecordSize) {
    const auto bytes = index.subspan(at).first<kVolumeRecordSize>();
    const catalog::VolumeRecord record = catalog::DecodeVolumeRecord(bytes);
    fuzz::Require(record.title.size() <= catalog::kTitleRoom);
    const auto again = catalog::EncodeVolumeRecord(record);
    fuzz::Require(std::equal(again.begin(), again.end(), bytes.begin()));
  }
}

// The records through the record files, as a listing command reads them.
void ListCatalog(std::size_t data_size, std::size_t index_size) {
  catalog::DataFile data;
  catalog::IndexFile index;
  fuzz::Require(data.Open("CAT.DTA") == machine::dos::Error::None);
  fuzz::Require(index.Open("CAT.IND") == machine::dos::Error::None);
  fuzz::Require(data.RecordCount() == data_size / kCatalogRecordSize);
  fuzz::Require(index.RecordCount() == index_size / kVolumeRecordSize);
  static browse::VolumeTable table;
  browse::LoadVolumeTable(index, table);
  std::size_t lines = 0;
  while (!data.AtEnd()) {
    const catalog::CatalogRecord record = data.Read();
    const std::string_view title = browse::TitleOf(table, record.volume);
    for (const browse::ListingColumns& columns :
         {browse::kReportColumns, browse::kSearchColumns, browse::kPrinterColumns, browse::kExportColumns}) {
      fuzz::Require(browse::ListingLine(record, title, columns).size() >= 12 + 1 + 1 + 32 + 1);
    }
    // Each record is one line of the export text, the DBF converter's input.
    const std::string export_line = browse::ExportLine(record, title);
    fuzz::Require(export_line.find_first_of("\r\n\x1A") == std::string::npos);
    ++lines;
  }
  fuzz::Require(lines == data.RecordCount());
  data.Close();
  index.Close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, std::size_t size) {
  fuzz::FuzzDrive();
  if (size < 2) return 0;
  const std::span<const uint8_t> input(bytes, size);
  const std::size_t data_size = std::min<std::size_t>(input[0] | input[1] << 8, size - 2);
  const std::span<const uint8_t> data = input.subspan(2, data_size);
  const std::span<const uint8_t> index = input.subspan(2 + data_size);
  CheckRoundTrips(data, index);
  fuzz::WriteHostFile("CAT.DTA", data);
  fuzz::WriteHostFile("CAT.IND", index);
  ListCatalog(data.size(), index.size());
  return 0;
}
