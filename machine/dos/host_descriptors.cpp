// The host calls on descriptors and entries behind host_fs.h.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

#include "machine/dos/host_fault.h"
#include "machine/dos/host_fs.h"

namespace machine::dos::host {
namespace {

Error ResultOf(int status) { return status == 0 ? Error::None : FromErrno(errno); }

using detail::IsChosenFailure;

std::function<void()>& ChangeHook() {
  static std::function<void()> hook;
  return hook;
}

// Called through a copy: a hook may replace or clear itself while it runs.
void BeforeChange() {
  if (!ChangeHook()) return;
  const std::function<void()> hook = ChangeHook();
  hook();
}

constexpr int kChangingFlags = O_WRONLY | O_RDWR | O_CREAT | O_TRUNC;

}  // namespace

void SetChangeHook(std::function<void()> hook) { ChangeHook() = std::move(hook); }

Outcome<int> OpenDescriptor(const std::string& path, int flags, unsigned creation_mode) {
  if ((flags & kChangingFlags) != 0) BeforeChange();
  if (IsChosenFailure()) return FromErrno(errno);
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC, static_cast<mode_t>(creation_mode));
  if (fd < 0) return FromErrno(errno);
  return fd;
}

Outcome<int> OpenNullDevice(int access_flags) { return OpenDescriptor("/dev/null", access_flags); }

Outcome<int> DuplicateDescriptor(int fd) {
  if (IsChosenFailure()) return FromErrno(errno);
  const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) return FromErrno(errno);
  return copy;
}

Error CloseDescriptor(int fd) {
  const int status = ::close(fd);
  if (IsChosenFailure()) return FromErrno(errno);
  return ResultOf(status);
}

Outcome<std::size_t> ReadSome(int fd, std::span<uint8_t> buffer) {
  if (IsChosenFailure()) return FromErrno(errno);
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) return FromErrno(errno);
  }
}

Outcome<std::size_t> WriteSome(int fd, std::span<const uint8_t> data) {
  BeforeChange();
  if (IsChosenFailure()) return FromErrno(errno);
  for (;;) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) return FromErrno(errno);
  }
}

Outcome<int64_t> SeekDescriptor(int fd, int64_t offset, int whence) {
  if (IsChosenFailure()) return FromErrno(errno);
  const off_t position = ::lseek(fd, static_cast<off_t>(offset), whence);
  if (position < 0) return FromErrno(errno);
  return static_cast<int64_t>(position);
}

Error TruncateDescriptor(int fd, int64_t size) {
  BeforeChange();
  if (IsChosenFailure()) return FromErrno(errno);
  return ResultOf(::ftruncate(fd, static_cast<off_t>(size)));
}

Outcome<DescriptorInfo> InspectDescriptor(int fd) {
  if (IsChosenFailure()) return FromErrno(errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0) return FromErrno(errno);
  DescriptorInfo info;
  info.is_regular = S_ISREG(st.st_mode);
  info.device = static_cast<uint64_t>(st.st_dev);
  info.inode = static_cast<uint64_t>(st.st_ino);
  info.size = static_cast<uint64_t>(st.st_size);
  info.modified = st.st_mtime;
  return info;
}

Error SetModificationTime(int fd, std::time_t modified) {
  if (IsChosenFailure()) return FromErrno(errno);
  const struct timespec times[2] = {{0, UTIME_OMIT}, {modified, 0}};
  return ResultOf(::futimens(fd, times));
}

Error DropWritePermission(int fd) {
  if (IsChosenFailure()) return FromErrno(errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0) return FromErrno(errno);
  return ResultOf(::fchmod(fd, st.st_mode & ~static_cast<mode_t>(0222)));
}

Error SyncDescriptor(int fd) {
  BeforeChange();
  if (IsChosenFailure()) return FromErrno(errno);
  return ResultOf(::fsync(fd));
}

Error LockDescriptor(int fd) {
  if (IsChosenFailure()) return FromErrno(errno);
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return Error::None;
    if (errno == EWOULDBLOCK) return Error::LockViolation;
    if (errno != EINTR) return FromErrno(errno);
  }
}

Error SyncDirectoryHolding(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::string directory = slash == 0 ? "/" : path.substr(0, slash);
  const Outcome<int> fd = OpenDescriptor(directory, O_RDONLY | O_DIRECTORY);
  if (!fd.ok()) return fd.error;
  const Error synced = SyncDescriptor(fd.value);
  const Error closed = CloseDescriptor(fd.value);
  return synced != Error::None ? synced : closed;
}

Error RenameEntry(const std::string& from, const std::string& to) {
  BeforeChange();
  if (IsChosenFailure()) return FromErrno(errno);
  return ResultOf(std::rename(from.c_str(), to.c_str()));
}

Error RemoveFile(const std::string& path) {
  BeforeChange();
  if (IsChosenFailure()) return FromErrno(errno);
  return ResultOf(std::remove(path.c_str()));
}

Error MakeDirectory(const std::string& path) {
  BeforeChange();
  if (IsChosenFailure()) return FromErrno(errno);
  return ResultOf(::mkdir(path.c_str(), 0777));
}

Error RemoveDirectory(const std::string& path) {
  BeforeChange();
  if (IsChosenFailure()) return FromErrno(errno);
  return ResultOf(::rmdir(path.c_str()));
}

Error ChangeWorkingDirectory(const std::string& path) {
  if (IsChosenFailure()) return FromErrno(errno);
  return ResultOf(::chdir(path.c_str()));
}

}  // namespace machine::dos::host
