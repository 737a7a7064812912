// Reading, writing and positioning open handles.
#include <unistd.h>

#include "machine/dos/dos_time.h"
#include "machine/dos/files.h"
#include "machine/dos/handle_table.h"
#include "machine/dos/host_fs.h"

namespace machine::dos {
namespace {

using detail::OpenFile;

bool MayRead(const OpenFile& file) { return (file.mode & 0x07) != kWrite; }
bool MayWrite(const OpenFile& file) { return (file.mode & 0x07) != kRead; }

// An empty write cuts the file at the current position, as DOS does.
Error TruncateHere(const OpenFile& file) {
  if (file.device != Device::kNone || !file.regular) return Error::None;
  const Outcome<int64_t> here = host::SeekDescriptor(file.fd, 0, SEEK_CUR);
  if (!here.ok() || host::TruncateDescriptor(file.fd, here.value) != Error::None) return Error::DiskWriteError;
  return Error::None;
}

Outcome<uint32_t> WriteHost(const OpenFile& file, std::span<const uint8_t> data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const Outcome<std::size_t> n = host::WriteSome(file.fd, data.subspan(done));
    if (!n.ok() || n.value == 0) {
      // A short count tells the caller the disk is full; with nothing written it
      // is the write error itself.
      if (done > 0) break;
      return n.error == Error::InvalidHandle ? Error::InvalidHandle : Error::DiskWriteError;
    }
    done += n.value;
  }
  return static_cast<uint32_t>(done);
}

}  // namespace

Outcome<uint32_t> Read(Handle handle, std::span<uint8_t> buffer) {
  const OpenFile* file = detail::FindHandle(handle);
  if (file == nullptr) return Error::InvalidHandle;
  if (!MayRead(*file)) return Error::AccessDenied;
  if (file->device == Device::kNull) return 0u;
  if (file->device == Device::kPrinter) return Error::AccessDenied;
  std::size_t done = 0;
  while (done < buffer.size()) {
    const Outcome<std::size_t> n = host::ReadSome(file->fd, buffer.subspan(done));
    if (!n.ok()) return n.error == Error::InvalidHandle ? Error::InvalidHandle : Error::DiskReadError;
    if (n.value == 0) break;
    done += n.value;
    if (!file->regular) break;  // a terminal or pipe gives what it has
  }
  return static_cast<uint32_t>(done);
}

Outcome<uint32_t> Write(Handle handle, std::span<const uint8_t> data) {
  const OpenFile* file = detail::FindHandle(handle);
  if (file == nullptr) return Error::InvalidHandle;
  if (!MayWrite(*file)) return Error::AccessDenied;
  if (data.empty()) {
    Error error = TruncateHere(*file);
    if (error != Error::None) return error;
    return 0u;
  }
  switch (file->device) {
    case Device::kNull: return static_cast<uint32_t>(data.size());
    case Device::kPrinter: {
      Error error = WritePrinterJob(file->printer_job, data);
      if (error != Error::None) return error;
      return static_cast<uint32_t>(data.size());
    }
    case Device::kNone: break;
  }
  return WriteHost(*file, data);
}

Outcome<uint32_t> Seek(Handle handle, int64_t offset, Origin origin) {
  const OpenFile* file = detail::FindHandle(handle);
  if (file == nullptr) return Error::InvalidHandle;
  if (file->device != Device::kNone) return 0u;
  int whence = origin == Origin::kStart ? SEEK_SET : origin == Origin::kCurrent ? SEEK_CUR : SEEK_END;
  const Outcome<int64_t> position = host::SeekDescriptor(file->fd, offset, whence);
  if (!position.ok()) return position.error;
  return static_cast<uint32_t>(position.value);
}

Outcome<uint32_t> FileSize(Handle handle) {
  const OpenFile* file = detail::FindHandle(handle);
  if (file == nullptr) return Error::InvalidHandle;
  if (file->device != Device::kNone) return 0u;
  const Outcome<host::DescriptorInfo> info = host::InspectDescriptor(file->fd);
  if (!info.ok()) return info.error;
  return static_cast<uint32_t>(info.value.size);
}

Outcome<uint32_t> FileDateTime(Handle handle) {
  const OpenFile* file = detail::FindHandle(handle);
  if (file == nullptr) return Error::InvalidHandle;
  if (file->device != Device::kNone) return PackDateTime(std::time(nullptr));
  const Outcome<host::DescriptorInfo> info = host::InspectDescriptor(file->fd);
  if (!info.ok()) return info.error;
  return PackDateTime(info.value.modified);
}

Error SetFileDateTime(Handle handle, uint32_t date_time) {
  const OpenFile* file = detail::FindHandle(handle);
  if (file == nullptr) return Error::InvalidHandle;
  if (file->device != Device::kNone) return Error::None;
  return host::SetModificationTime(file->fd, UnpackDateTime(date_time));
}

}  // namespace machine::dos
