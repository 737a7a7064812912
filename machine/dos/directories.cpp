// The current directory of each drive, and making and removing directories.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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
  if (!where.exists || !host::IsDirectory(where.host_path)) return Error::PathNotFound;
  detail::DriveState* drive = detail::FindDrive(where.drive);
  if (where.drive == detail::CurrentLetter() && chdir(where.host_path.c_str()) != 0) {
    Error error = FromErrno(errno);
    return error == Error::FileNotFound ? Error::PathNotFound : error;
  }
  drive->directory = where.names;
  return Error::None;
}

// DOS refuses to make a directory whose name is taken with access denied.
Error MakeDirectory(std::string_view path) {
  Outcome<detail::Location> location = detail::Resolve(path);
  if (!location.ok()) return location.error;
  const detail::Location& where = location.value;
  if (where.device != Device::kNone || where.exists) return Error::AccessDenied;
  if (where.name_error != Error::None) return where.name_error;
  if (mkdir(where.host_path.c_str(), 0777) != 0) return FromErrno(errno);
  detail::ForgetDirectoryHolding(where.host_path);
  return Error::None;
}

Error RemoveDirectory(std::string_view path) {
  Outcome<detail::Location> location = detail::Resolve(path);
  if (!location.ok()) return location.error;
  const detail::Location& where = location.value;
  if (!where.exists || !host::IsDirectory(where.host_path)) return Error::PathNotFound;
  if (where.names.empty()) return Error::AccessDenied;  // a drive's root
  if (IsCurrentDirectoryOfSomeDrive(where)) return Error::RemoveCurrentDirectory;
  if (rmdir(where.host_path.c_str()) != 0) return FromErrno(errno);
  detail::ForgetDirectory(where.host_path);
  detail::ForgetDirectoryHolding(where.host_path);
  return Error::None;
}

}  // namespace machine::dos
