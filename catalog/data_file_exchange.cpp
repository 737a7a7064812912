#include "catalog/data_file_exchange.h"

#include "catalog/record_file.h"
#include "machine/dos/files.h"

namespace catalog {

std::string ExchangeFileFor(std::string_view data_name) { return std::string(data_name) + ".$$$"; }

void ReplaceDataFile(std::string_view data_name) {
  const machine::dos::Error replaced =
      machine::dos::ReplaceFile(ExchangeFileFor(data_name), std::string(data_name) + ".DTA");
  if (replaced != machine::dos::Error::None) FileFailure(replaced);
}

}  // namespace catalog
