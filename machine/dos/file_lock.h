// Locks that keep two programs from changing the same files at once. A lock is held
// on a lock file of its own, a name that stays while the files it guards come and go
// (a lock on a file that another is renamed over would go with the old file): the
// lock file is made when the lock is taken and deleted when it is let go. The lock on
// it is the host's advisory lock, which the host drops when the program ends however
// it ends, so that a lock file left by a killed program is simply taken over. Only
// programs that take the same lock are kept out; nobody is kept from reading.
#pragma once

#include <string>
#include <string_view>

#include "machine/dos/error.h"

namespace machine::dos {

class FileLock {
 public:
  FileLock() = default;
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();  // lets go: the lock file deleted, then the lock dropped

  bool held() const { return fd_ >= 0; }

 private:
  friend Outcome<FileLock> TakeFileLock(std::string_view path);
  void Release();

  int fd_ = -1;
  std::string host_path_;
};

// The lock whose lock file is path, made when missing. LockViolation when another
// program holds it; the errors of a create (PathNotFound, AccessDenied, ...) when the
// lock file cannot be made; the lock call's own error (a disk error, never
// AccessDenied) when the file is there but the lock fails, a lock file made for it
// deleted again. A program ended through exit() lets its locks go too.
Outcome<FileLock> TakeFileLock(std::string_view path);

}  // namespace machine::dos
