// Operations on directory entries by name: delete, rename, attributes.
#include "machine/dos/directory_names.h"
#include "machine/dos/files.h"
#include "machine/dos/host_fs.h"
#include "machine/dos/path_resolution.h"

namespace machine::dos {
namespace {

Error MissingError(const detail::Location& where) {
  return where.name_error != Error::None ? where.name_error : Error::FileNotFound;
}

}  // namespace

Error Delete(std::string_view path) {
  Outcome<detail::Location> location = detail::Resolve(path);
  if (!location.ok()) return location.error;
  const detail::Location& where = location.value;
  if (where.device != Device::kNone) return Error::AccessDenied;
  if (!where.exists()) return MissingError(where);
  if (where.entry->is_directory || !where.entry->writable) return Error::AccessDenied;
  if (const Error removed = host::RemoveFile(where.host_path); removed != Error::None) return removed;
  detail::ForgetDirectoryHolding(where.host_path);
  return Error::None;
}

// A rename may move an entry to another directory of the same drive, never onto an
// existing name.
Error Rename(std::string_view from, std::string_view to) {
  Outcome<detail::Location> source = detail::Resolve(from);
  if (!source.ok()) return source.error;
  if (source.value.device != Device::kNone) return Error::AccessDenied;
  if (!source.value.exists()) return MissingError(source.value);
  Outcome<detail::Location> target = detail::Resolve(to);
  if (!target.ok()) return target.error;
  if (target.value.drive != source.value.drive) return Error::NotSameDevice;
  if (target.value.name_error != Error::None) return target.value.name_error;
  if (target.value.exists() || target.value.device != Device::kNone) return Error::AccessDenied;
  if (const Error renamed = host::RenameEntry(source.value.host_path, target.value.host_path);
      renamed != Error::None) {
    return renamed;
  }
  detail::ForgetDirectoryHolding(source.value.host_path);
  detail::ForgetDirectoryHolding(target.value.host_path);
  return Error::None;
}

namespace {

Outcome<uint8_t> AttributesAt(const detail::Location& where) {
  if (where.device != Device::kNone) return uint8_t{0};
  if (!where.exists()) return MissingError(where);
  return detail::AttributesOf(where.names.empty() ? "" : where.names.back(), *where.entry);
}

}  // namespace

Outcome<uint8_t> Attributes(std::string_view path) {
  Outcome<detail::Location> location = detail::Resolve(path);
  if (!location.ok()) return location.error;
  return AttributesAt(location.value);
}

std::vector<Outcome<uint8_t>> AttributesIn(std::string_view prefix, const std::vector<std::string>& names) {
  Outcome<detail::Directory> directory = detail::ResolveDirectory(prefix);
  if (!directory.ok()) return std::vector<Outcome<uint8_t>>(names.size(), directory.error);
  std::vector<Outcome<uint8_t>> attributes;
  attributes.reserve(names.size());
  for (const std::string& name : names) {
    attributes.push_back(AttributesAt(detail::ResolveNameIn(directory.value, name)));
  }
  return attributes;
}

}  // namespace machine::dos
