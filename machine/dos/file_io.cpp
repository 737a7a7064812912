// Reading, writing and positioning open handles.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fcntl.h>

#include "machine/dos/dos_time.h"
#include "machine/dos/files.h"
#include "machine/dos/handle_table.h"

namespace machine::dos {
namespace {

using detail::OpenFile;

bool MayRead(const OpenFile& file) { return (file.mode & 0x07) != kWrite; }
bool MayWrite(const OpenFile& file) { return (file.mode & 0x07) != kRead; }

// An empty write cuts the file at the current position, as DOS does.
Error TruncateHere(const OpenFile& file) {
  if (file.device != Device::kNone || !file.regular) return Error::None;
  off_t here = lseek(file.fd, 0, SEEK_CUR);
  if (here < 0 || ftruncate(file.fd, here) != 0) return Error::DiskWriteError;
  return Error::None;
}

Outcome<uint32_t> WriteHost(const OpenFile& file, std::span<const uint8_t> data) {
  std::size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(file.fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A short count tells the caller the disk is full; with nothing written it
      // is the write error itself.
      if (done > 0) break;
      return n < 0 && errno == EBADF ? Error::InvalidHandle : Error::DiskWriteError;
    }
    done += static_cast<std::size_t>(n);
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
    ssize_t n = ::read(file->fd, buffer.data() + done, buffer.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno == EBADF ? Error::InvalidHandle : Error::DiskReadError;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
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
  off_t position = lseek(file->fd, static_cast<off_t>(offset), whence);
  if (position < 0) return FromErrno(errno);
  return static_cast<uint32_t>(position);
}

Outcome<uint32_t> FileSize(Handle handle) {
  const OpenFile* file = detail::FindHandle(handle);
  if (file == nullptr) return Error::InvalidHandle;
  if (file->device != Device::kNone) return 0u;
  struct stat st {};
  if (fstat(file->fd, &st) != 0) return FromErrno(errno);
  return static_cast<uint32_t>(st.st_size);
}

Outcome<uint32_t> FileDateTime(Handle handle) {
  const OpenFile* file = detail::FindHandle(handle);
  if (file == nullptr) return Error::InvalidHandle;
  if (file->device != Device::kNone) return PackDateTime(std::time(nullptr));
  struct stat st {};
  if (fstat(file->fd, &st) != 0) return FromErrno(errno);
  return PackDateTime(st.st_mtime);
}

Error SetFileDateTime(Handle handle, uint32_t date_time) {
  const OpenFile* file = detail::FindHandle(handle);
  if (file == nullptr) return Error::InvalidHandle;
  if (file->device != Device::kNone) return Error::None;
  struct timespec times[2] = {{0, UTIME_OMIT}, {UnpackDateTime(date_time), 0}};
  if (futimens(file->fd, times) != 0) return FromErrno(errno);
  return Error::None;
}

}  // namespace machine::dos
