// Opening, creating and closing handles.
#include <fcntl.h>
#include <sys/stat.h>

#include "machine/dos/directory_names.h"
#include "machine/dos/files.h"
#include "machine/dos/names.h"
#include "machine/dos/handle_table.h"
#include "machine/dos/host_fs.h"
#include "machine/dos/path_resolution.h"

namespace machine::dos {
namespace {

using detail::OpenFile;

constexpr uint8_t kAccessMask = 0x07;
constexpr uint8_t kSharingShift = 4;

Access AccessOf(uint8_t mode) { return static_cast<Access>(mode & kAccessMask); }

int HostFlags(Access access) {
  switch (access) {
    case kRead: return O_RDONLY;
    case kWrite: return O_WRONLY;
    case kReadWrite: return O_RDWR;
  }
  return O_RDONLY;
}

Outcome<Handle> OpenDevice(Device device, uint8_t mode) {
  OpenFile file;
  file.device = device;
  file.mode = mode;
  if (device == Device::kPrinter) {
    if (AccessOf(mode) == kRead) return Error::AccessDenied;
    Outcome<int> job = OpenPrinterJob();
    if (!job.ok()) return job.error;
    file.printer_job = job.value;
    Outcome<Handle> handle = detail::AddHandle(file);
    if (!handle.ok()) IgnoreError(ClosePrinterJob(job.value));
    return handle;
  }
  // The null device keeps a host descriptor for a child program started on it.
  Outcome<int> null_fd = host::OpenNullDevice(HostFlags(AccessOf(mode)));
  if (!null_fd.ok()) return null_fd.error;
  file.fd = null_fd.value;
  Outcome<Handle> handle = detail::AddHandle(file);
  if (!handle.ok()) {
    IgnoreError(host::CloseDescriptor(null_fd.value));
  }
  return handle;
}

// DOS has no execute permission: a program is a file named .COM, .EXE or .BAT. A
// file created under such a name (a program copied from a diskette, for one) gets
// the host's execute bits, so that it can be started like the original.
mode_t CreationMode(const std::string& host_path) {
  const std::size_t dot = host_path.find_last_of("./");
  if (dot == std::string::npos || host_path[dot] != '.') return 0666;
  const std::string extension = UpperAscii(std::string_view(host_path).substr(dot + 1));
  return extension == "COM" || extension == "EXE" || extension == "BAT" ? 0777 : 0666;
}

// A truncating open cuts the file only once the sharing modes allow the open.
Outcome<Handle> OpenHost(const std::string& host_path, int flags, uint8_t mode) {
  const Outcome<int> fd = host::OpenDescriptor(host_path, flags & ~O_TRUNC, CreationMode(host_path));
  if (!fd.ok()) return fd.error;
  OpenFile file;
  file.fd = fd.value;
  file.mode = mode;
  bool empty = false;
  if (const Outcome<host::DescriptorInfo> info = host::InspectDescriptor(fd.value); info.ok()) {
    file.regular = info.value.is_regular;
    file.device_id = info.value.device;
    file.inode = info.value.inode;
    empty = info.value.is_regular && info.value.size == 0;
  }
  Outcome<Handle> handle = detail::SharingRefuses(file) ? Outcome<Handle>(Error::SharingViolation)
                                                         : detail::AddHandle(file);
  // An empty file is left as it is: some file systems take a cut to zero as a file
  // being replaced and write its new data out at once when it is closed.
  if (handle.ok() && (flags & O_TRUNC) != 0 && !empty) {
    if (const Error cut = host::TruncateDescriptor(fd.value, 0); cut != Error::None) {
      detail::FreeHandle(handle.value);
      handle = cut;
    }
  }
  if (!handle.ok()) {
    IgnoreError(host::CloseDescriptor(fd.value));
  }
  return handle;
}

// Without write permission the file is read-only to DOS, whoever the user is.
bool IsReadOnly(const host::EntryInfo& info) { return info.is_regular && !info.writable; }

}  // namespace

Outcome<Handle> Open(std::string_view path, uint8_t mode) {
  if (AccessOf(mode) > kReadWrite || (mode >> kSharingShift) > kDenyNone) {
    return Error::InvalidAccessCode;
  }
  Outcome<detail::Location> location = detail::Resolve(path);
  if (!location.ok()) return location.error;
  const detail::Location& where = location.value;
  if (where.device != Device::kNone) return OpenDevice(where.device, mode);
  if (!where.exists()) {
    return where.name_error != Error::None ? where.name_error : Error::FileNotFound;
  }
  const host::EntryInfo& info = *where.entry;
  if (info.is_directory) return Error::AccessDenied;
  if (AccessOf(mode) != kRead && IsReadOnly(info)) return Error::AccessDenied;
  return OpenHost(where.host_path, HostFlags(AccessOf(mode)), mode);
}

Outcome<Handle> Create(std::string_view path, uint8_t attributes) {
  const uint8_t mode = OpenMode(kReadWrite, kCompatibility);
  Outcome<detail::Location> location = detail::Resolve(path);
  if (!location.ok()) return location.error;
  const detail::Location& where = location.value;
  if (where.device != Device::kNone) return OpenDevice(where.device, mode);
  if (where.name_error != Error::None) return where.name_error;
  if (const std::optional<host::EntryInfo>& info = where.entry) {
    if (info->is_directory || IsReadOnly(*info)) return Error::AccessDenied;
  }
  Outcome<Handle> handle = OpenHost(where.host_path, O_RDWR | O_CREAT | O_TRUNC, mode);
  if (handle.ok() && !where.exists()) detail::ForgetDirectoryHolding(where.host_path);
  if (handle.ok() && (attributes & attr::kReadOnly) != 0) {
    // The new file is read-only from now on; this handle may still write it.
    // A file left writable is no reason to fail the create.
    IgnoreError(host::DropWritePermission(detail::FindHandle(handle.value)->fd));
  }
  return handle;
}

Error Close(Handle handle) {
  OpenFile* file = detail::FindHandle(handle);
  if (file == nullptr) return Error::InvalidHandle;
  Error result = Error::None;
  if (file->device == Device::kPrinter) {
    result = ClosePrinterJob(file->printer_job);
  } else if (file->fd >= 0 && file->owns_fd) {
    result = host::CloseDescriptor(file->fd);
  }
  detail::FreeHandle(handle);
  return result;
}

uint8_t OpenModeOf(Handle handle) {
  const OpenFile* file = detail::FindHandle(handle);
  return file == nullptr ? 0 : file->mode;
}

}  // namespace machine::dos
