// The current directory of each drive, and making and removing directories.
#include "machine/dos/directory_names.h"
#include "machine/dos/drive_table.h"
#include "machine/dos/files.h"
#include "machine/dos/host_fs.h"
#include "machine/dos/path_resolution.h"

namespace machine::dos {
namespace {

bool IsCurrentDirectoryOfSomeDrive(const detail::Location& where) {
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const detail::DriveState* drive = detail::FindDrive(letter);
    if (drive != nullptr && detail::HostPathBelow(*drive, drive->directory) == where.host_path) {
      return true;
    }
  }
  return false;
}

}  // namespace

Error ChangeDirectory(std::string_view path) {
  Outcome<detail::Location> location = detail::Resolve(path);
  if (!location.ok()) return location.error;
  const detail::Location& where = location.value;
  if (!where.is_directory()) return Error::PathNotFound;
  detail::DriveState* drive = detail::FindDrive(where.drive);
  if (where.drive == detail::CurrentLetter()) {
    const Error error = host::ChangeWorkingDirectory(where.host_path);
    if (error != Error::None) return error == Error::FileNotFound ? Error::PathNotFound : error;
  }
  drive->directory = where.names;
  return Error::None;
}

// DOS refuses to make a directory whose name is taken with access denied.
Error MakeDirectory(std::string_view path) {
  Outcome<detail::Location> location = detail::Resolve(path);
  if (!location.ok()) return location.error;
  const detail::Location& where = location.value;
  if (where.device != Device::kNone || where.exists()) return Error::AccessDenied;
  if (where.name_error != Error::None) return where.name_error;
  if (const Error made = host::MakeDirectory(where.host_path); made != Error::None) return made;
  detail::ForgetDirectoryHolding(where.host_path);
  return Error::None;
}

Error RemoveDirectory(std::string_view path) {
  Outcome<detail::Location> location = detail::Resolve(path);
  if (!location.ok()) return location.error;
  const detail::Location& where = location.value;
  if (!where.is_directory()) return Error::PathNotFound;
  if (where.names.empty()) return Error::AccessDenied;  // a drive's root
  if (IsCurrentDirectoryOfSomeDrive(where)) return Error::RemoveCurrentDirectory;
  if (const Error removed = host::RemoveDirectory(where.host_path); removed != Error::None) return removed;
  detail::ForgetDirectory(where.host_path);
  detail::ForgetDirectoryHolding(where.host_path);
  return Error::None;
}

}  // namespace machine::dos
