#include "catalog/catalog_lock.h"

#include <utility>

#include "catalog/current_catalog.h"
#include "catalog/data_file_exchange.h"
#include "catalog/messages.h"

namespace catalog {
namespace dos = machine::dos;
namespace {

constexpr std::string_view kTapeWorkLock = "VAULTIX.LCK";

// Whether a command may go on without the lock: only where the lock file cannot
// be made at all (no such directory, no right to write there), which the command's
// own opens then report. A disk that fails the lock would let two writers in.
bool GoesOnUnlocked(dos::Error error) {
  return error == dos::Error::PathNotFound || error == dos::Error::AccessDenied ||
         error == dos::Error::WriteProtected;
}

// The lock taken; nothing, after the message, when another program holds it or a
// failure other than an unwritable directory kept it from being taken.
std::optional<dos::FileLock> Taken(dos::Outcome<dos::FileLock> lock, std::string_view lock_path,
                                   std::string_view held_elsewhere) {
  if (lock.error == dos::Error::LockViolation) {
    ShowError(held_elsewhere);
    return std::nullopt;
  }
  if (!lock.ok() && !GoesOnUnlocked(lock.error)) {
    ShowError("Error - Can't lock " + std::string(lock_path) + "!");
    return std::nullopt;
  }
  return std::move(lock.value);
}

}  // namespace

std::string CatalogLockPath(std::string_view data_name) { return std::string(data_name) + ".LCK"; }

dos::Outcome<dos::FileLock> LockCatalog(std::string_view data_name) {
  return dos::TakeFileLock(CatalogLockPath(data_name));
}

std::optional<dos::FileLock> TakeCurrentCatalog() {
  std::optional<dos::FileLock> lock =
      Taken(LockCatalog(CurrentDataName), CatalogLockPath(CurrentDataName),
            "Error - " + CurrentDataName + " is being changed by another Vaultix!");
  if (lock && lock->held()) SettleCatalog(CurrentDataName);
  return lock;
}

dos::Outcome<dos::FileLock> LockTapeWorkFiles() { return dos::TakeFileLock(kTapeWorkLock); }

std::optional<dos::FileLock> TakeTapeWorkFiles() {
  return Taken(LockTapeWorkFiles(), kTapeWorkLock, "Error - Another Vaultix is logging a tape here!");
}

}  // namespace catalog
