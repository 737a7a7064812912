// One writer at a time. A program that changes a catalog (logging into it, sorting
// it, adding descriptions) holds the catalog's lock, NAME.LCK beside its files, for
// the whole command; a logging pass also holds VAULTIX.LCK in the working directory,
// whose work files (TAPETMP.BAT, TAPETMP.111, TAPEDIR.TXT, TAPE1.BAT) are the pass's
// own while it runs. A second writer is refused with a message and changes nothing;
// readers take no lock and keep working.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "machine/dos/error.h"
#include "machine/dos/file_lock.h"

namespace catalog {

std::string CatalogLockPath(std::string_view data_name);  // NAME.LCK

// The catalog's lock, nothing more: LockViolation while another program holds it,
// else the error that kept the lock file from being made.
machine::dos::Outcome<machine::dos::FileLock> LockCatalog(std::string_view data_name);

// The current catalog's lock, then what an ended writer left settled
// (data_file_exchange.h). Nothing, after the message, while another program changes
// the catalog, or when the lock fails otherwise ("Error - Can't lock NAME.LCK!": a
// disk error). When the lock file cannot be made (no such directory, no right to
// write there) the lock given is not held and the command goes on: its own opens
// then say what is wrong.
std::optional<machine::dos::FileLock> TakeCurrentCatalog();

// The working directory's logging work files; nothing, after the message, while a
// pass of another program runs there or when the lock fails as above; not held
// where the lock file cannot be made.
std::optional<machine::dos::FileLock> TakeTapeWorkFiles();
// The same lock without a message: LockViolation while another program's pass runs.
machine::dos::Outcome<machine::dos::FileLock> LockTapeWorkFiles();

}  // namespace catalog
