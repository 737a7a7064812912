// From a DOS path to the host entry it names: drive letter, "\" and "/", "." and
// "..", names looked up without regard to case, new names in their DOS form.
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
  std::string host_path;
  bool exists = false;             // the last name is an existing host entry
  Error name_error = Error::None;  // why the last name can be neither found nor created
  Device device = Device::kNone;
};

// Resolves every directory of the path, which must exist (else PathNotFound); the
// last name may be missing, then it stands for the entry DOS would create.
Outcome<Location> Resolve(std::string_view dos_path);

// The host entry of a directory matching a name: the name itself when it exists as
// written, else the first entry in name order equal to it without regard to case.
std::optional<std::string> LookupEntry(const std::string& host_directory, std::string_view name);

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
