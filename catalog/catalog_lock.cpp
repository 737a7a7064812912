#include "catalog/catalog_lock.h"

#include <utility>

#include "catalog/current_catalog.h"
#include "catalog/data_file_exchange.h"
#include "catalog/messages.h"

namespace catalog {
namespace dos = machine::dos;
namespace {

constexpr std::string_view kTapeWorkLock = "VAULTIX.LCK";

}  // namespace

std::string CatalogLockPath(std::string_view data_name) { return std::string(data_name) + ".LCK"; }

dos::Outcome<dos::FileLock> LockCatalog(std::string_view data_name) {
  return dos::TakeFileLock(CatalogLockPath(data_name));
}

std::optional<dos::FileLock> TakeCurrentCatalog() {
  dos::Outcome<dos::FileLock> lock = LockCatalog(CurrentDataName);
  if (lock.error == dos::Error::LockViolation) {
    ShowError("Error - " + CurrentDataName + " is being changed by another Vaultix!");
    return std::nullopt;
  }
  if (lock.ok()) SettleCatalog(CurrentDataName);
  return std::move(lock.value);
}

dos::Outcome<dos::FileLock> LockTapeWorkFiles() { return dos::TakeFileLock(kTapeWorkLock); }

std::optional<dos::FileLock> TakeTapeWorkFiles() {
  dos::Outcome<dos::FileLock> lock = LockTapeWorkFiles();
  if (lock.error == dos::Error::LockViolation) {
    ShowError("Error - Another Vaultix is logging a tape here!");
    return std::nullopt;
  }
  return std::move(lock.value);
}

}  // namespace catalog
