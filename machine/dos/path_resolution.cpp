#include "machine/dos/path_resolution.h"

#include "machine/dos/directory_names.h"
#include "machine/dos/drive_table.h"
#include "machine/dos/files.h"
#include "machine/dos/host_fs.h"
#include "machine/dos/names.h"
#include "machine/dos/short_alias.h"

namespace machine::dos {
namespace detail {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The components of a DOS path, split at "\" and "/".
std::vector<std::string_view> SplitComponents(std::string_view path) {
  std::vector<std::string_view> components;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || IsSeparator(path[i])) {
      if (i > start) components.push_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  return components;
}

bool HasDriveLetter(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' && UpperAscii(path[0]) >= 'A' && UpperAscii(path[0]) <= 'Z';
}

// Moves names one step along a directory component; false when it leads nowhere.
// stamp is that of the directory names lead to, when it has just been looked at.
bool StepInto(const DriveState& drive, std::vector<std::string>& names, std::string_view component,
              std::optional<host::DirectoryStamp>& stamp) {
  if (component == ".") return true;
  if (component == "..") {
    if (names.empty()) return false;
    names.pop_back();
    stamp.reset();
    return true;
  }
  Outcome<std::string> dos_name = ShortNameFor(component);
  if (!dos_name.ok()) return false;
  std::string directory = HostPathBelow(drive, names);
  std::optional<std::string> entry = HostNameOf(directory, dos_name.value, stamp);
  if (!entry) return false;
  stamp = host::StampOf(host::Join(directory, *entry));  // none unless a directory
  if (!stamp) return false;
  names.push_back(std::move(*entry));
  return true;
}

void ResolveLastName(const DriveState& drive, std::string_view component, Location& location,
                     const std::optional<host::DirectoryStamp>& stamp) {
  std::string directory = HostPathBelow(drive, location.names);
  location.device = DeviceNamed(component);
  Outcome<std::string> dos_name = ShortNameFor(component);
  if (!dos_name.ok()) {
    location.name_error = dos_name.error;
    location.names.emplace_back(component);
    return;
  }
  // No entry shows under the name: it stands for the one a create would make.
  EntryName looked_up = LookUpName(directory, dos_name.value, stamp);
  if (!looked_up.entry) {
    location.name_error = looked_up.new_name_error;
    location.names.push_back(std::move(looked_up.new_name));
    return;
  }
  if (location.device == Device::kNone) location.entry = host::Inspect(host::Join(directory, *looked_up.entry));
  location.names.push_back(std::move(*looked_up.entry));
}

// The drive a path names and where its components start: the drive's root after a
// separator, else its current directory.
Outcome<DriveState*> StartOf(std::string_view& dos_path, Location& location) {
  location.drive = HasDriveLetter(dos_path) ? UpperAscii(dos_path[0]) : CurrentLetter();
  if (HasDriveLetter(dos_path)) dos_path.remove_prefix(2);
  DriveState* drive = FindDrive(location.drive);
  if (drive == nullptr) return Error::InvalidDrive;
  const bool from_root = !dos_path.empty() && IsSeparator(dos_path[0]);
  if (!from_root) location.names = drive->directory;
  return drive;
}

}  // namespace

Outcome<std::string> DosFormBelow(const std::string& root, const std::vector<std::string>& names) {
  std::string path;
  std::string directory = root;
  for (const std::string& name : names) {
    std::optional<std::string> dos_name = DosNameOf(directory, name);
    if (!dos_name) {
      // Not there (yet): the name DOS would give it.
      Outcome<std::string> cut = ShortNameFor(name);
      if (!cut.ok()) return cut.error;
      dos_name = cut.value;
    }
    if (!path.empty()) path += '\\';
    path += *dos_name;
    directory = host::Join(directory, name);
  }
  return path;
}

Outcome<Location> Resolve(std::string_view dos_path) {
  Location location;
  Outcome<DriveState*> started = StartOf(dos_path, location);
  if (!started.ok()) return started.error;
  DriveState* drive = started.value;
  std::vector<std::string_view> components = SplitComponents(dos_path);
  std::optional<host::DirectoryStamp> stamp;
  for (std::size_t i = 0; i + 1 < components.size(); ++i) {
    if (!StepInto(*drive, location.names, components[i], stamp)) return Error::PathNotFound;
  }

  if (components.empty() || components.back() == "." || components.back() == "..") {
    if (!components.empty() && !StepInto(*drive, location.names, components.back(), stamp)) {
      return Error::PathNotFound;
    }
    location.host_path = HostPathBelow(*drive, location.names);
    location.entry = host::Inspect(location.host_path);
    if (!location.is_directory()) return Error::PathNotFound;
    return location;
  }
  ResolveLastName(*drive, components.back(), location, stamp);
  location.host_path = HostPathBelow(*drive, location.names);
  return location;
}

Outcome<Directory> ResolveDirectory(std::string_view dos_prefix) {
  Directory directory;
  Outcome<DriveState*> started = StartOf(dos_prefix, directory.location);
  if (!started.ok()) return started.error;
  directory.drive = started.value;
  for (std::string_view component : SplitComponents(dos_prefix)) {
    if (!StepInto(*directory.drive, directory.location.names, component, directory.stamp)) {
      return Error::PathNotFound;
    }
  }
  return directory;
}

Location ResolveNameIn(const Directory& directory, std::string_view name) {
  Location location = directory.location;
  ResolveLastName(*directory.drive, name, location, directory.stamp);
  location.host_path = HostPathBelow(*directory.drive, location.names);
  return location;
}

uint8_t AttributesOf(std::string_view host_name, const host::EntryInfo& info) {
  uint8_t attributes = 0;
  if (info.is_directory) {
    attributes |= attr::kDirectory;
  } else {
    attributes |= attr::kArchive;
    if (!info.writable) attributes |= attr::kReadOnly;
  }
  bool dot_entry = host_name == "." || host_name == "..";
  if (!host_name.empty() && host_name[0] == '.' && !dot_entry) attributes |= attr::kHidden;
  return attributes;
}

PathTail SplitLastName(std::string_view dos_path) {
  std::size_t separator = dos_path.find_last_of("\\/");
  std::size_t cut = separator != std::string_view::npos ? separator + 1
                    : HasDriveLetter(dos_path)            ? 2
                                                          : 0;
  return {std::string(dos_path.substr(0, cut)), std::string(dos_path.substr(cut))};
}

}  // namespace detail

Outcome<std::string> HostPath(std::string_view dos_path) {
  Outcome<detail::Location> location = detail::Resolve(dos_path);
  if (!location.ok()) return location.error;
  if (location.value.device == Device::kNull) return std::string("/dev/null");
  if (location.value.device == Device::kPrinter) return Error::AccessDenied;
  if (location.value.name_error != Error::None) return location.value.name_error;
  return location.value.host_path;
}

Outcome<std::string> AbsolutePath(std::string_view dos_path) {
  Outcome<detail::Location> location = detail::Resolve(dos_path);
  if (!location.ok()) return location.error;
  if (location.value.name_error != Error::None) return location.value.name_error;
  const detail::DriveState* drive = detail::FindDrive(location.value.drive);
  Outcome<std::string> below = detail::DosFormBelow(drive->root, location.value.names);
  if (!below.ok()) return below.error;
  return std::string(1, location.value.drive) + ":\\" + below.value;
}

std::optional<bool> SameEntry(std::string_view a, std::string_view b) {
  const Outcome<detail::Location> first = detail::Resolve(a);
  const Outcome<detail::Location> second = detail::Resolve(b);
  if (!first.ok() || !second.ok()) return std::nullopt;
  if (first.value.name_error != Error::None || second.value.name_error != Error::None) return std::nullopt;
  if (first.value.device != second.value.device) return false;
  if (first.value.device != Device::kNone || first.value.host_path == second.value.host_path) return true;
  // Through a link the host has and DOS does not see, two names can be one file.
  if (!first.value.exists() || !second.value.exists()) return false;
  const std::optional<host::EntryIdentity> one = host::IdentityOf(first.value.host_path);
  return one && one == host::IdentityOf(second.value.host_path);
}

namespace {

// An entry shown under an alias that another entry, of another host stem, has or
// had first call on: which of the two shows under it depends on both.
bool HasRival(const std::string& host_directory, const std::string& host_name) {
  const std::optional<std::string> shown = detail::DosNameOf(host_directory, host_name);
  if (!shown || (IsPlainShortName(host_name) && *shown == UpperAscii(host_name))) return false;
  const Outcome<std::shared_ptr<const detail::DirectoryNames>> listed = detail::NamesOf(host_directory);
  if (!listed.ok()) return false;
  const std::string first_choice = FirstAliasStem(host_name);
  const std::string_view stem = SplitHostName(host_name).stem;
  for (const std::string& other : listed.value->host_names) {
    const std::string_view other_stem = SplitHostName(other).stem;
    if (other_stem == stem) continue;
    const bool plain_holder = IsPlainShortName(other) && UpperAscii(other_stem) == first_choice;
    if (plain_holder || FirstAliasStem(other) == first_choice) return true;
  }
  return false;
}

}  // namespace

Outcome<bool> NamesDirectoryThroughContestedName(std::string_view dos_path) {
  detail::Location location;
  Outcome<detail::DriveState*> started = detail::StartOf(dos_path, location);
  if (!started.ok()) return started.error;
  const detail::DriveState& drive = *started.value;
  std::optional<host::DirectoryStamp> stamp;
  bool contested = false;
  for (std::string_view component : detail::SplitComponents(dos_path)) {
    const std::string directory = detail::HostPathBelow(drive, location.names);
    if (!detail::StepInto(drive, location.names, component, stamp)) return Error::PathNotFound;
    if (component != "." && component != "..") contested = contested || HasRival(directory, location.names.back());
  }
  return contested;
}

Outcome<std::string> DosPathOf(std::string_view host_path) {
  std::string canonical = host::Canonical(host_path);
  char best = 0;
  std::size_t best_length = 0;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    detail::DriveState* drive = detail::FindDrive(letter);
    if (drive == nullptr) continue;
    const std::string& root = drive->root;
    bool inside = canonical == root ||
                  (canonical.compare(0, root.size(), root) == 0 &&
                   (root == "/" || canonical[root.size()] == '/'));
    if (inside && (best == 0 || root.size() > best_length)) {
      best = letter;
      best_length = root.size();
    }
  }
  if (best == 0) return Error::PathNotFound;
  std::vector<std::string> names;
  for (std::string_view name : detail::SplitComponents(std::string_view(canonical).substr(best_length))) {
    names.emplace_back(name);
  }
  Outcome<std::string> below = detail::DosFormBelow(detail::FindDrive(best)->root, names);
  if (!below.ok()) return below.error;
  return std::string(1, best) + ":\\" + below.value;
}

}  // namespace machine::dos
