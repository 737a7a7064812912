// Handle duplication and the host descriptor behind a handle.
#include "machine/dos/files.h"
#include "machine/dos/handle_table.h"
#include "machine/dos/host_fs.h"

namespace machine::dos {
namespace {

using detail::OpenFile;

// A copy of the open file with a descriptor of its own on the same open host file
// (so the position is shared, as DOS shares it), which the copy owns.
Outcome<OpenFile> Copy(Handle handle) {
  const OpenFile* file = detail::FindHandle(handle);
  if (file == nullptr) return Error::InvalidHandle;
  // A printer handle stands for one print job, which a copy cannot share.
  if (file->device == Device::kPrinter) return Error::AccessDenied;
  OpenFile copy = *file;
  if (file->fd >= 0) {
    Outcome<int> fd = host::DuplicateDescriptor(file->fd);
    if (!fd.ok()) return fd.error;
    copy.fd = fd.value;
    copy.owns_fd = true;
  }
  return copy;
}

}  // namespace

Outcome<Handle> Duplicate(Handle handle) {
  Outcome<OpenFile> copy = Copy(handle);
  if (!copy.ok()) return copy.error;
  Outcome<Handle> added = detail::AddHandle(copy.value);
  if (!added.ok() && copy.value.owns_fd) {
    IgnoreError(host::CloseDescriptor(copy.value.fd));
  }
  return added;
}

Error ForceDuplicate(Handle handle, Handle target) {
  if (handle == target) return detail::FindHandle(handle) == nullptr ? Error::InvalidHandle : Error::None;
  if (target < 0 || target >= detail::kHandleLimit) return Error::InvalidHandle;
  Outcome<OpenFile> copy = Copy(handle);
  if (!copy.ok()) return copy.error;
  // As in DOS, an error closing the old target does not stop the duplication.
  if (detail::FindHandle(target) != nullptr) {
    IgnoreError(Close(target));
  }
  return detail::PlaceHandle(target, copy.value);
}

Outcome<int> HostDescriptor(Handle handle) {
  const OpenFile* file = detail::FindHandle(handle);
  if (file == nullptr) return Error::InvalidHandle;
  if (file->fd < 0) return Error::AccessDenied;
  return file->fd;
}

}  // namespace machine::dos
