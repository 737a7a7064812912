#include "catalog/volume_index.h"

#include <optional>
#include <string>

#include "catalog/record_file.h"
#include "catalog/records.h"

namespace catalog {

uint32_t RegisterTitle(std::string_view index_path, std::string_view title) {
  VolumeRecord record;
  record.title = std::string(title.substr(0, kTitleRoom));
  IndexFile index;
  const machine::dos::Error opened = index.Open(index_path);
  if (opened != machine::dos::Error::None && opened != machine::dos::Error::FileNotFound) FileFailure(opened);
  if (opened == machine::dos::Error::FileNotFound) {
    index.Create(index_path);
    index.Write(record);
    index.Close();
    return 0;
  }
  std::optional<uint32_t> found;
  while (!index.AtEnd()) {
    const uint32_t number = index.CurrentRecord();
    if (index.Read().title == record.title) found = number;
  }
  if (!found) {
    found = index.RecordCount();
    index.Write(record);
  }
  index.Close();
  return *found;
}

}  // namespace catalog
