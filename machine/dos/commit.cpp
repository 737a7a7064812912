// Flushing a file to the disk and exchanging one file for another, the two steps
// that let a program rewrite a file so that a crash leaves the old or the new one.
#include "machine/dos/directory_names.h"
#include "machine/dos/files.h"
#include "machine/dos/handle_table.h"
#include "machine/dos/host_fs.h"
#include "machine/dos/path_resolution.h"

namespace machine::dos {
namespace {

bool IsPlainFile(const std::string& host_path) {
  const std::optional<host::EntryInfo> info = host::Inspect(host_path);
  return info && !info->is_directory;
}

}  // namespace

Error Commit(Handle handle) {
  const detail::OpenFile* file = detail::FindHandle(handle);
  if (file == nullptr) return Error::InvalidHandle;
  if (file->device != Device::kNone || !file->regular) return Error::None;
  if (host::SyncDescriptor(file->fd) != Error::None) return Error::DiskWriteError;
  return Error::None;
}

Error ReplaceFile(std::string_view from, std::string_view to) {
  const Outcome<detail::Location> source = detail::Resolve(from);
  if (!source.ok()) return source.error;
  if (source.value.device != Device::kNone) return Error::AccessDenied;
  if (!source.value.exists()) {
    return source.value.name_error != Error::None ? source.value.name_error : Error::FileNotFound;
  }
  if (!IsPlainFile(source.value.host_path)) return Error::AccessDenied;
  const Outcome<detail::Location> target = detail::Resolve(to);
  if (!target.ok()) return target.error;
  if (target.value.drive != source.value.drive) return Error::NotSameDevice;
  if (target.value.name_error != Error::None) return target.value.name_error;
  if (target.value.device != Device::kNone) return Error::AccessDenied;
  if (const std::optional<host::EntryInfo>& info = target.value.entry) {
    if (info->is_directory || !info->writable) return Error::AccessDenied;
  }
  if (const Error renamed = host::RenameEntry(source.value.host_path, target.value.host_path);
      renamed != Error::None) {
    return renamed;
  }
  detail::ForgetDirectoryHolding(source.value.host_path);
  detail::ForgetDirectoryHolding(target.value.host_path);
  // The new entry is only safe once the directory is on the disk; the exchange
  // itself has happened either way.
  IgnoreError(host::SyncDirectoryHolding(target.value.host_path));
  return Error::None;
}

}  // namespace machine::dos
