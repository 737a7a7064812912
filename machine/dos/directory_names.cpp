#include "machine/dos/directory_names.h"

#include <algorithm>
#include <ctime>
#include <map>

#include "machine/dos/host_fs.h"
#include "machine/dos/short_alias.h"

namespace machine::dos::detail {
namespace {

// A change made within this many seconds of the listing might share its
// modification time (file systems keep it coarser than the clock): such a directory
// is listed again each time until it has been quiet that long.
constexpr std::time_t kSettleSeconds = 3;

struct CachedNames {
  host::DirectoryStamp stamp;
  std::shared_ptr<const DirectoryNames> names;
};

std::map<std::string, CachedNames>& Cache() {
  static std::map<std::string, CachedNames> cache;
  return cache;
}

Outcome<std::shared_ptr<const DirectoryNames>> ListNames(const std::string& host_directory) {
  Outcome<std::vector<std::string>> listing = host::ListDirectory(host_directory);
  if (!listing.ok()) return listing.error;
  auto names = std::make_shared<DirectoryNames>();
  names->host_names = std::move(listing.value);
  names->short_names = ShortNamesOfDirectory(names->host_names);
  for (std::size_t i = 0; i < names->short_names.size(); ++i) {
    names->by_short_name.emplace(names->short_names[i], i);
  }
  return std::shared_ptr<const DirectoryNames>(std::move(names));
}

}  // namespace

Outcome<std::shared_ptr<const DirectoryNames>> NamesOf(const std::string& host_directory) {
  const std::time_t now = std::time(nullptr);
  const std::optional<host::DirectoryStamp> stamp = host::StampOf(host_directory);
  auto cached = Cache().find(host_directory);
  if (cached != Cache().end() && stamp && cached->second.stamp == *stamp) return cached->second.names;
  ForgetDirectory(host_directory);
  if (!stamp) return Error::PathNotFound;
  Outcome<std::shared_ptr<const DirectoryNames>> names = ListNames(host_directory);
  if (names.ok() && stamp->modified.tv_sec + kSettleSeconds <= now) {
    Cache().emplace(host_directory, CachedNames{*stamp, names.value});
  }
  return names;
}

std::optional<std::string> HostNameOf(const std::string& host_directory, const std::string& dos_name) {
  Outcome<std::shared_ptr<const DirectoryNames>> listed = NamesOf(host_directory);
  if (!listed.ok()) return std::nullopt;
  const DirectoryNames& names = *listed.value;
  auto found = names.by_short_name.find(dos_name);
  if (found == names.by_short_name.end()) return std::nullopt;
  return names.host_names[found->second];
}

std::optional<std::string> DosNameOf(const std::string& host_directory, std::string_view host_name) {
  Outcome<std::shared_ptr<const DirectoryNames>> listed = NamesOf(host_directory);
  if (!listed.ok()) return std::nullopt;
  const DirectoryNames& names = *listed.value;
  auto found = std::lower_bound(names.host_names.begin(), names.host_names.end(), host_name);
  if (found == names.host_names.end() || *found != host_name) return std::nullopt;
  return names.short_names[static_cast<std::size_t>(found - names.host_names.begin())];
}

void ForgetDirectory(const std::string& host_directory) { Cache().erase(host_directory); }

void ForgetDirectoryHolding(const std::string& host_path) {
  const std::size_t slash = host_path.find_last_of('/');
  if (slash == std::string::npos) return;
  ForgetDirectory(slash == 0 ? "/" : host_path.substr(0, slash));
}

}  // namespace machine::dos::detail
