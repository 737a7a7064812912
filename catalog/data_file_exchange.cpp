#include "catalog/data_file_exchange.h"

#include "catalog/record_file.h"
#include "machine/dos/files.h"

namespace catalog {
namespace dos = machine::dos;
namespace {

void Check(dos::Error error) {
  if (error != dos::Error::None) FileFailure(error);
}

bool Exists(std::string_view path) { return dos::Attributes(path).ok(); }

}  // namespace

std::string ExchangeFileFor(std::string_view data_name) { return std::string(data_name) + ".$$$"; }

void ReplaceDataFile(std::string_view data_name) {
  const std::string data_path = std::string(data_name) + ".DTA";
  if (Exists(data_path)) Check(dos::Delete(data_path));
  Check(dos::Rename(ExchangeFileFor(data_name), data_path));
}

void FinishExchange(std::string_view data_name) {
  if (data_name.empty()) return;
  const std::string data_path = std::string(data_name) + ".DTA";
  if (!Exists(data_path) && Exists(ExchangeFileFor(data_name))) {
    Check(dos::Rename(ExchangeFileFor(data_name), data_path));
  }
}

}  // namespace catalog
