#include "catalog/catalog_change.h"

#include <utility>

#include "catalog/data_file_exchange.h"
#include "machine/dos/files.h"

namespace catalog {
namespace {

// What is under way; empty when nothing is.
std::string& CatalogUnderWay() {
  static std::string data_name;
  return data_name;
}
std::string& WorkFileUnderWay() {
  static std::string path;
  return path;
}

// Each is taken first, so that a failure while settling does not settle it again.
void SettleCatalogUnderWay() {
  const std::string data_name = std::exchange(CatalogUnderWay(), std::string());
  if (!data_name.empty()) SettleCatalog(data_name);
}

void DeleteWorkFileUnderWay() {
  const std::string path = std::exchange(WorkFileUnderWay(), std::string());
  if (!path.empty() && machine::dos::Attributes(path).ok()) machine::dos::IgnoreError(machine::dos::Delete(path));
}

}  // namespace

CatalogChange::CatalogChange(std::string_view data_name) { CatalogUnderWay() = std::string(data_name); }

// A failure here ends the program from within SettleCatalog; only the test console's
// end, an exception, could reach this point, and a destructor must not pass it on.
CatalogChange::~CatalogChange() {
  try {
    SettleCatalogUnderWay();
  } catch (...) {
  }
}

WorkFile::WorkFile(std::string_view path) { WorkFileUnderWay() = std::string(path); }

WorkFile::~WorkFile() { DeleteWorkFileUnderWay(); }

void SettleWorkUnderWay() {
  DeleteWorkFileUnderWay();
  SettleCatalogUnderWay();
}

}  // namespace catalog
