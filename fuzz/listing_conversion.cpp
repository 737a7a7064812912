// The tape program's listing turned into catalog records: the input is the
// listing file's bytes. Every file line makes one record of a known volume, and
// every title is registered once.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "catalog/listing.h"
#include "catalog/listing_conversion.h"
#include "catalog/listing_file.h"
#include "catalog/record_file.h"
#include "fuzz/fuzz_drive.h"

namespace {

constexpr uint32_t kVolumeBefore = 7;  // left by an earlier pass

void CheckLines(std::string_view text) {
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\r', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    const std::string name = catalog::CutName(line);
    fuzz::Require(name.size() <= 12);
    fuzz::Require(catalog::SizeDigits(line) >= 0);
    if (catalog::IsTitleLine(line)) fuzz::Require(catalog::TitleOf(line).size() <= catalog::kTitleRoom);
    fuzz::Require(catalog::RightAligned(name, 12).size() >= 12);
    start = end + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, std::size_t size) {
  const std::filesystem::path& drive = fuzz::FuzzDrive();
  CheckLines(fuzz::AsText(bytes, size));
  std::filesystem::remove(drive / "CAT.DTA");
  std::filesystem::remove(drive / "CAT.IND");
  fuzz::WriteHostFile("TAPEDIR.TXT", std::span(bytes, size));

  catalog::ListingFile listing;
  fuzz::Require(listing.Open("TAPEDIR.TXT") == machine::dos::Error::None);
  catalog::DataFile data;
  data.Create("CAT.DTA");
  uint32_t volume = kVolumeBefore;
  uint16_t logged = 0;
  catalog::ConversionTarget target{data, "CAT.IND", volume, [&](uint16_t count, std::string_view name) {
                                     fuzz::Require(count == ++logged);
                                     fuzz::Require(catalog::IsFileName(name));
                                   }};
  const uint16_t count = catalog::ConvertListing(listing, target).count;
  listing.Close();
  data.Close();
  fuzz::Require(count == logged);

  catalog::IndexFile index;
  std::set<std::string> titles;
  if (index.Open("CAT.IND") == machine::dos::Error::None) {
    while (!index.AtEnd()) fuzz::Require(titles.insert(index.Read().title).second);
    index.Close();
  }
  fuzz::Require(data.Open("CAT.DTA") == machine::dos::Error::None);
  fuzz::Require(data.RecordCount() == count);
  while (!data.AtEnd()) {
    const catalog::CatalogRecord record = data.Read();
    fuzz::Require(catalog::IsFileName(record.name));
    fuzz::Require(record.size >= 0);
    fuzz::Require(record.volume == kVolumeBefore || static_cast<std::size_t>(record.volume) < titles.size());
  }
  data.Close();
  return 0;
}
