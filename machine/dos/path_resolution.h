// From a DOS path to the host entry it names: drive letter, "\" and "/", "." and
// "..", each name cut to 8.3 and looked up among the DOS names of its directory
// (aliases included), new names in their DOS form.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/dos/devices.h"
#include "machine/dos/error.h"
#include "machine/dos/host_fs.h"

namespace machine::dos::detail {

struct Location {
  char drive = 0;
  std::vector<std::string> names;  // host names below the drive root; the last may be new
                                   // (or, with name_error, the name as given)
  std::string host_path;
  std::optional<host::EntryInfo> entry;  // the existing host entry the path names
  Error name_error = Error::None;  // why the last name can be neither found nor created
  Device device = Device::kNone;
  bool exists() const { return entry.has_value(); }
  bool is_directory() const { return entry && entry->is_directory; }
};

// Resolves every directory of the path, which must exist (else PathNotFound); the
// last name may be missing, then it stands for the entry DOS would create.
Outcome<Location> Resolve(std::string_view dos_path);

struct DriveState;

// A directory reached once, so that several names in it are looked up without
// walking its path again.
struct Directory {
  DriveState* drive = nullptr;
  Location location;  // the directory's own names; no last name yet
  std::optional<host::DirectoryStamp> stamp;
};

// Resolves every component of a path that names a directory ("A:\X\", "C:", "" for
// the current one); PathNotFound when one is missing.
Outcome<Directory> ResolveDirectory(std::string_view dos_prefix);
// A name in that directory, as Resolve gives the path prefix + name.
Location ResolveNameIn(const Directory& directory, std::string_view name);

// The DOS form of host names below a drive's root, "DIR\SUB": each existing entry
// under its 8.3 name or alias, a missing one as DOS would name it.
Outcome<std::string> DosFormBelow(const std::string& root, const std::vector<std::string>& names);

// The DOS attributes of a host entry: directory, or archive and (without write
// permission) read-only; hidden when the host name starts with ".".
uint8_t AttributesOf(std::string_view host_name, const host::EntryInfo& info);

// A path split before its last name: "A:\X\*.*" gives "A:\X\" and "*.*".
struct PathTail {
  std::string directory;
  std::string last;
};
PathTail SplitLastName(std::string_view dos_path);

}  // namespace machine::dos::detail
