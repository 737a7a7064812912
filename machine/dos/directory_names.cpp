#include "machine/dos/directory_names.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <unordered_map>

#include "machine/dos/host_fs.h"
#include "machine/dos/names.h"
#include "machine/dos/short_alias.h"

namespace machine::dos::detail {
namespace {

// A change made within this many seconds of the listing might share its
// modification time (file systems keep it coarser than the clock): such a directory
// is listed again each time until it has been quiet that long. A file system that
// keeps times from the kernel's clock only needs that clock to have moved on; a
// stamp without a part below 10 ms may come from one that keeps whole seconds.
constexpr std::time_t kSettleSeconds = 3;
constexpr long kKernelClockSettleNanoseconds = 50'000'000;

// Asked once for each file system: a batch's work directory changes all the time.
bool KeepsKernelClockTimes(const std::string& host_directory, uint64_t device) {
  static std::unordered_map<uint64_t, bool> known;
  auto found = known.find(device);
  if (found == known.end()) found = known.emplace(device, host::KeepsKernelClockTimes(host_directory)).first;
  return found->second;
}

bool Settled(const std::string& host_directory, const host::DirectoryStamp& stamp, const std::timespec& now) {
  const std::timespec& modified = stamp.modified;
  if (modified.tv_sec + kSettleSeconds <= now.tv_sec) return true;
  if (modified.tv_nsec % 10'000'000 == 0 || !KeepsKernelClockTimes(host_directory, stamp.device)) return false;
  const long long quiet = (static_cast<long long>(now.tv_sec) - modified.tv_sec) * 1'000'000'000LL +
                          (now.tv_nsec - modified.tv_nsec);
  return quiet >= kKernelClockSettleNanoseconds;
}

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
  return std::shared_ptr<const DirectoryNames>(std::move(names));
}

const DirectoryNames::Aliases& AliasesOf(const DirectoryNames& names) {
  if (!names.aliases) {
    DirectoryNames::Aliases aliases;
    aliases.short_names = ShortNamesOfDirectory(SortedHostNames(names));
    for (std::size_t i = 0; i < aliases.short_names.size(); ++i) {
      aliases.by_short_name.emplace(aliases.short_names[i], i);
    }
    names.aliases = std::move(aliases);
  }
  return *names.aliases;
}

bool SameUpperAscii(std::string_view name, std::string_view upper) {
  return name.size() == upper.size() &&
         std::equal(name.begin(), name.end(), upper.begin(), [](char a, char b) { return UpperAscii(a) == b; });
}

// A plain short name is its own DOS name when its stem is the first spelling of its
// DOS stem in byte order, and no other spelling of its extension with that stem
// comes before it; every other DOS name is an alias, which has a "~". Which entry
// shows under a plain DOS name, and the spelling of the stem, if any entry has it.
struct PlainSpellings {
  const std::string* owner = nullptr;
  std::string_view first_stem;
};

PlainSpellings PlainSpellingsOf(const DirectoryNames& names, std::string_view dos_name) {
  const std::string_view dos_stem = DosStem(dos_name);
  PlainSpellings found;
  for (const std::string& host_name : names.host_names) {
    if (!IsPlainShortName(host_name)) continue;
    const std::string_view stem = SplitHostName(host_name).stem;
    if (!SameUpperAscii(stem, dos_stem)) continue;
    if (found.first_stem.empty() || stem < found.first_stem) found = {nullptr, stem};
    const bool earlier = found.owner == nullptr || host_name < *found.owner;
    if (stem == found.first_stem && earlier && SameUpperAscii(host_name, dos_name)) found.owner = &host_name;
  }
  return found;
}

// A new name whose DOS stem is held by entries of the directory takes their host
// stem, so that a catalog's second file joins its first ("Backup 2018.DTA" gets
// "Backup 2018.IND", "abc.dta" gets "abc.IND") and never takes the stem from them.
std::string NewPlainName(const std::string& dos_name, std::string_view first_stem) {
  if (first_stem.empty()) return dos_name;
  return std::string(first_stem) + dos_name.substr(DosStem(dos_name).size());
}

// Beside an alias the new name must show under the DOS name asked for and leave
// every other name as it was; when the partner's stem cannot give it that, a new
// entry under it would take the stem from its holders: it cannot be made.
EntryName NewNameBeside(const DirectoryNames& names, const std::string& dos_name) {
  const std::vector<std::string>& host_names = SortedHostNames(names);
  const std::vector<std::string>& short_names = AliasesOf(names).short_names;
  const std::string_view dos_stem = DosStem(dos_name);
  const auto holder = std::find_if(short_names.begin(), short_names.end(),
                                   [&](const std::string& short_name) { return DosStem(short_name) == dos_stem; });
  if (holder == short_names.end()) return {std::nullopt, dos_name};
  const std::string_view partner = host_names[static_cast<std::size_t>(holder - short_names.begin())];
  std::string candidate = NewPlainName(dos_name, SplitHostName(partner).stem);
  if (candidate == dos_name) return {std::nullopt, dos_name};
  const auto place = std::lower_bound(host_names.begin(), host_names.end(), candidate);
  if (place != host_names.end() && *place == candidate) return {std::nullopt, dos_name, Error::AccessDenied};
  const auto at = static_cast<std::size_t>(place - host_names.begin());
  std::vector<std::string_view> with_new(host_names.begin(), host_names.end());
  with_new.insert(with_new.begin() + static_cast<std::ptrdiff_t>(at), candidate);
  const std::vector<std::string> after = ShortNamesOfDirectory(with_new);
  bool unchanged = after[at] == dos_name;
  for (std::size_t i = 0; unchanged && i < short_names.size(); ++i) {
    unchanged = after[i < at ? i : i + 1] == short_names[i];
  }
  if (!unchanged) return {std::nullopt, dos_name, Error::AccessDenied};
  return {std::nullopt, std::move(candidate)};
}

// An upper-case plain short name sorts before every other spelling of it, so an
// entry of exactly that name is the one that shows under it: one look at the entry
// answers without listing the directory.
bool IsOwnUpperCaseName(std::string_view name) {
  return name.find('~') == std::string_view::npos && IsPlainShortName(name) &&
         std::none_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

bool IsKept(const std::string& host_directory, const host::DirectoryStamp& stamp) {
  auto cached = Cache().find(host_directory);
  return cached != Cache().end() && cached->second.stamp == stamp;
}

}  // namespace

Outcome<std::shared_ptr<const DirectoryNames>> NamesOf(const std::string& host_directory,
                                                       const std::optional<host::DirectoryStamp>& known) {
  std::timespec now{};
  std::timespec_get(&now, TIME_UTC);
  const std::optional<host::DirectoryStamp> stamp = known ? known : host::StampOf(host_directory);
  auto cached = Cache().find(host_directory);
  if (cached != Cache().end() && stamp && cached->second.stamp == *stamp) return cached->second.names;
  ForgetDirectory(host_directory);
  if (!stamp) return Error::PathNotFound;
  Outcome<std::shared_ptr<const DirectoryNames>> names = ListNames(host_directory);
  if (names.ok() && Settled(host_directory, *stamp, now)) {
    Cache().emplace(host_directory, CachedNames{*stamp, names.value});
  }
  return names;
}

EntryName LookUpName(const std::string& host_directory, const std::string& dos_name,
                     const std::optional<host::DirectoryStamp>& known) {
  const std::optional<host::DirectoryStamp> stamp = known ? known : host::StampOf(host_directory);
  if (!stamp) return {std::nullopt, dos_name};
  if (!IsKept(host_directory, *stamp) && IsOwnUpperCaseName(dos_name) &&
      host::HasEntry(host::Join(host_directory, dos_name))) {
    return {dos_name, {}};
  }
  Outcome<std::shared_ptr<const DirectoryNames>> listed = NamesOf(host_directory, stamp);
  if (!listed.ok()) return {dos_name, {}};  // the entry of that very name, if the host has one
  const DirectoryNames& names = *listed.value;
  // Only plain names show under a stem without "~".
  const bool plain_stem = DosStem(dos_name).find('~') == std::string::npos;
  if (!names.aliases && plain_stem) {
    const PlainSpellings spellings = PlainSpellingsOf(names, dos_name);
    if (spellings.owner != nullptr) return {*spellings.owner, {}};
    return {std::nullopt, NewPlainName(dos_name, spellings.first_stem)};
  }
  const DirectoryNames::Aliases& aliases = AliasesOf(names);
  auto found = aliases.by_short_name.find(dos_name);
  if (found != aliases.by_short_name.end()) return {names.host_names[found->second], {}};
  if (plain_stem) return {std::nullopt, NewPlainName(dos_name, PlainSpellingsOf(names, dos_name).first_stem)};
  return NewNameBeside(names, dos_name);
}

std::optional<std::string> HostNameOf(const std::string& host_directory, const std::string& dos_name,
                                      const std::optional<host::DirectoryStamp>& known) {
  return LookUpName(host_directory, dos_name, known).entry;
}

std::optional<std::string> DosNameOf(const std::string& host_directory, std::string_view host_name) {
  const std::optional<host::DirectoryStamp> stamp = host::StampOf(host_directory);
  if (!stamp) return std::nullopt;
  if (!IsKept(host_directory, *stamp) && IsOwnUpperCaseName(host_name)) {
    if (!host::HasEntry(host::Join(host_directory, host_name))) return std::nullopt;
    return std::string(host_name);
  }
  Outcome<std::shared_ptr<const DirectoryNames>> listed = NamesOf(host_directory, stamp);
  if (!listed.ok()) return std::nullopt;
  const DirectoryNames& names = *listed.value;
  if (!names.aliases && IsPlainShortName(host_name)) {
    const std::vector<std::string>& host_names = names.host_names;
    if (std::find(host_names.begin(), host_names.end(), host_name) == host_names.end()) return std::nullopt;
    const std::string upper = UpperAscii(host_name);
    const std::string* owner = PlainSpellingsOf(names, upper).owner;
    if (owner != nullptr && *owner == host_name) return upper;
  }
  const std::vector<std::string>& host_names = SortedHostNames(names);
  auto found = std::lower_bound(host_names.begin(), host_names.end(), host_name);
  if (found == host_names.end() || *found != host_name) return std::nullopt;
  return AliasesOf(names).short_names[static_cast<std::size_t>(found - host_names.begin())];
}

const std::vector<std::string>& SortedHostNames(const DirectoryNames& names) {
  if (!names.sorted) {
    std::sort(names.host_names.begin(), names.host_names.end());
    names.sorted = true;
  }
  return names.host_names;
}

const std::vector<std::string>& ShortNamesOf(const DirectoryNames& names) { return AliasesOf(names).short_names; }

void ForgetDirectory(const std::string& host_directory) { Cache().erase(host_directory); }

void ForgetDirectoryHolding(const std::string& host_path) {
  const std::size_t slash = host_path.find_last_of('/');
  if (slash == std::string::npos) return;
  ForgetDirectory(slash == 0 ? "/" : host_path.substr(0, slash));
}

}  // namespace machine::dos::detail
