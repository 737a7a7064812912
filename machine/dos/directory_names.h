// The entries of host directories as DOS sees them: each under its 8.3 name or its
// alias, numbered in host-name order. A directory's names are kept while it stays
// unchanged, so that a search along PATH does not list /usr/bin for every program.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "machine/dos/error.h"

namespace machine::dos::detail {

struct DirectoryNames {
  std::vector<std::string> host_names;   // in byte order
  std::vector<std::string> short_names;  // the DOS name of each host name, in the same order
  std::unordered_map<std::string, std::size_t> by_short_name;
};

// The entries of a host directory, or why it cannot be listed.
Outcome<std::shared_ptr<const DirectoryNames>> NamesOf(const std::string& host_directory);

// The host entry a directory shows under a DOS name (8.3, upper case).
std::optional<std::string> HostNameOf(const std::string& host_directory, const std::string& dos_name);

// The DOS name of an entry of a host directory; nothing when the entry is not there.
std::optional<std::string> DosNameOf(const std::string& host_directory, std::string_view host_name);

// Forgets a directory's names once this process added, removed or renamed an entry.
void ForgetDirectory(const std::string& host_directory);
void ForgetDirectoryHolding(const std::string& host_path);

}  // namespace machine::dos::detail
