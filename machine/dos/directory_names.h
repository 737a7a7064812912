// The entries of host directories as DOS sees them: each under its 8.3 name or its
// alias (short_alias.h), the names given in byte order. A directory's names are kept while it stays
// unchanged, so that a search along PATH does not list /usr/bin for every program.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "machine/dos/error.h"
#include "machine/dos/host_fs.h"

namespace machine::dos::detail {

// A directory's host names; the DOS names of all of them are worked out only when
// something needs more than names that are their own DOS names (a program search
// along PATH looks up plain names in directories of a thousand entries).
struct DirectoryNames {
  // In the order the directory gave them until something needs byte order (sorting
  // a directory of a thousand names costs half as much as listing it).
  mutable std::vector<std::string> host_names;
  mutable bool sorted = false;
  struct Aliases {
    std::vector<std::string> short_names;  // the DOS name of each host name, in the same order
    std::unordered_map<std::string, std::size_t> by_short_name;
  };
  mutable std::optional<Aliases> aliases;
};

// The host names in byte order, and the DOS name of each of them in the same order.
const std::vector<std::string>& SortedHostNames(const DirectoryNames& names);
const std::vector<std::string>& ShortNamesOf(const DirectoryNames& names);

// The entries of a host directory, or why it cannot be listed. A caller that has
// just looked at the directory passes its stamp, so that it is not looked at again.
Outcome<std::shared_ptr<const DirectoryNames>> NamesOf(const std::string& host_directory,
                                                       const std::optional<host::DirectoryStamp>& known = {});

// What a DOS name (8.3, upper case) stands for in a host directory: the entry that
// shows under it; or else the host name a new entry made under it gets: the name
// itself, or the host stem of the entries that show under its DOS stem with the new
// extension, so that one DOS stem keeps standing for one host stem. new_name_error
// says why no new entry can be made under it (AccessDenied: that stem's host name
// would not show under it). In a directory that cannot be listed, the name itself.
struct EntryName {
  std::optional<std::string> entry;
  std::string new_name;
  Error new_name_error = Error::None;
};
EntryName LookUpName(const std::string& host_directory, const std::string& dos_name,
                     const std::optional<host::DirectoryStamp>& known = {});
// LookUpName's entry alone.
std::optional<std::string> HostNameOf(const std::string& host_directory, const std::string& dos_name,
                                      const std::optional<host::DirectoryStamp>& known = {});

// The DOS name of an entry of a host directory; nothing when the entry is not there.
std::optional<std::string> DosNameOf(const std::string& host_directory, std::string_view host_name);

// Forgets a directory's names once this process added, removed or renamed an entry.
void ForgetDirectory(const std::string& host_directory);
void ForgetDirectoryHolding(const std::string& host_path);

}  // namespace machine::dos::detail
