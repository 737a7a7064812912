#include "machine/dos/file_lock.h"

#include <fcntl.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "machine/dos/directory_names.h"
#include "machine/dos/host_fs.h"
#include "machine/dos/path_resolution.h"

namespace machine::dos {
namespace {

// A lock file that its holder deleted between our open and our lock is no longer
// the lock: the open is tried again, a few times.
constexpr int kAttempts = 8;

// The lock files held, deleted at exit(), which runs no destructor of the stack.
std::vector<std::string>& HeldPaths() {
  static std::vector<std::string> paths;
  return paths;
}

void DeleteHeldAtExit() {
  for (const std::string& path : HeldPaths()) IgnoreError(host::RemoveFile(path));
}

void NoteHeld(const std::string& path) {
  static const bool registered = std::atexit(DeleteHeldAtExit) == 0;
  (void)registered;
  HeldPaths().push_back(path);
}

void NoteReleased(const std::string& path) {
  std::vector<std::string>& paths = HeldPaths();
  const auto found = std::find(paths.begin(), paths.end(), path);
  if (found != paths.end()) paths.erase(found);
}

// Whether the path still names the file the descriptor has open.
bool StillNamed(int fd, const std::string& host_path) {
  const Outcome<host::DescriptorInfo> open = host::InspectDescriptor(fd);
  const std::optional<host::EntryIdentity> named = host::IdentityOf(host_path);
  return open.ok() && named && named->device == open.value.device && named->inode == open.value.inode;
}

}  // namespace

FileLock::FileLock(FileLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), host_path_(std::move(other.host_path_)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
    host_path_ = std::move(other.host_path_);
  }
  return *this;
}

FileLock::~FileLock() { Release(); }

// The file goes while it is still locked, so that whoever opens the name after this
// gets a new file and a lock of its own.
void FileLock::Release() {
  if (fd_ < 0) return;
  IgnoreError(host::RemoveFile(host_path_));
  detail::ForgetDirectoryHolding(host_path_);
  NoteReleased(host_path_);
  IgnoreError(host::CloseDescriptor(fd_));
  fd_ = -1;
}

Outcome<FileLock> TakeFileLock(std::string_view path) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const Outcome<detail::Location> location = detail::Resolve(path);
    if (!location.ok()) return location.error;
    const detail::Location& where = location.value;
    if (where.device != Device::kNone || where.is_directory()) return Error::AccessDenied;
    if (where.name_error != Error::None) return where.name_error;
    // Made here only when it is new (O_EXCL): another program may make it meanwhile.
    const bool made = !where.exists();
    const Outcome<int> fd = host::OpenDescriptor(where.host_path, O_RDWR | O_CREAT | (made ? O_EXCL : 0), 0666);
    if (made && fd.error == Error::FileExists) continue;
    if (!fd.ok()) return fd.error;
    if (made) detail::ForgetDirectoryHolding(where.host_path);
    if (const Error locked = host::LockDescriptor(fd.value); locked != Error::None) {
      // A lock file made for a lock that failed goes again; one another program
      // holds is its own.
      if (made && locked != Error::LockViolation) IgnoreError(host::RemoveFile(where.host_path));
      IgnoreError(host::CloseDescriptor(fd.value));
      return locked;
    }
    if (!StillNamed(fd.value, where.host_path)) {
      IgnoreError(host::CloseDescriptor(fd.value));
      continue;
    }
    FileLock lock;
    lock.fd_ = fd.value;
    lock.host_path_ = where.host_path;
    NoteHeld(lock.host_path_);
    return lock;
  }
  return Error::LockViolation;
}

}  // namespace machine::dos
