#include "catalog/catalog_contents.h"

#include <algorithm>

#include "catalog/current_catalog.h"
#include "catalog/record_file.h"
#include "machine/dos/files.h"
#include "machine/dos/short_alias.h"

namespace catalog {
namespace dos = machine::dos;
namespace {

constexpr uint8_t kFileAttributes = 0x21;  // read-only and archive; no directories

}  // namespace

std::optional<std::vector<std::string>> CatalogNamesIn(std::string_view folder) {
  std::vector<std::string> names;
  dos::FindData found;
  dos::Error error = dos::FindFirst(std::string(folder) + "\\*.DTA", kFileAttributes, found);
  if (error != dos::Error::None && error != dos::Error::NoMoreFiles && error != dos::Error::FileNotFound) {
    return std::nullopt;
  }
  for (; error == dos::Error::None; error = dos::FindNext(found)) {
    names.push_back(std::string(dos::DosStem(found.name)));
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> CatalogTitles(std::string_view data_name) {
  std::vector<std::string> titles;
  IndexFile index;
  if (index.Open(IndexPath(data_name)) != dos::Error::None) return titles;
  while (!index.AtEnd()) titles.push_back(index.Read().title);
  index.Close();
  return titles;
}

bool VisitCatalogRecords(std::string_view data_name, const std::function<void(const CatalogRecord&)>& visit) {
  DataFile data;
  if (data.Open(DataPath(data_name)) != dos::Error::None) return false;
  while (!data.AtEnd()) visit(data.Read());
  data.Close();
  return true;
}

Descriptions DescribedNames(std::string_view data_name) {
  Descriptions described;
  DataFile data;
  if (data.Open(DataPath(data_name)) != dos::Error::None) return described;
  while (!data.AtEnd()) {
    const std::span<const uint8_t> bytes = data.ReadNextBytes();
    // Most records have no description: only the described ones are decoded.
    if (bytes[kDescriptionOffset] == 0) continue;
    const CatalogRecord record = DecodeCatalogRecord(bytes.first<kCatalogRecordSize>());
    described.try_emplace(record.name, record.description);
  }
  data.Close();
  return described;
}

}  // namespace catalog
