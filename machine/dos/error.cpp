#include "machine/dos/error.h"

#include <cerrno>

namespace machine::dos {
namespace {

struct ErrnoRow {
  int host;
  Error dos;
};

// Host failures as a DOS call reports them. Read and write failures of the disk
// itself are the run-time results 100 and 101, as the program's file layer sees
// them; a full disk is a write error.
constexpr ErrnoRow kErrnoTable[] = {
    {0, Error::None},
    {ENOENT, Error::FileNotFound},
    {ENOTDIR, Error::PathNotFound},
    {ENAMETOOLONG, Error::PathNotFound},
    {ELOOP, Error::PathNotFound},
    {EMFILE, Error::TooManyOpenFiles},
    {ENFILE, Error::TooManyOpenFiles},
    {EACCES, Error::AccessDenied},
    {EPERM, Error::AccessDenied},
    {EISDIR, Error::AccessDenied},
    {EROFS, Error::AccessDenied},
    {ENOTEMPTY, Error::AccessDenied},
    {EEXIST, Error::FileExists},
    {EBADF, Error::InvalidHandle},
    {ENOMEM, Error::InsufficientMemory},
    {EINVAL, Error::InvalidFunction},
    {ESPIPE, Error::InvalidFunction},
    {EXDEV, Error::NotSameDevice},
    {EBUSY, Error::SharingViolation},
    {ETXTBSY, Error::SharingViolation},
    {EAGAIN, Error::SharingViolation},
    {ENXIO, Error::DriveNotReady},
    {ENODEV, Error::DriveNotReady},
    {ENOMEDIUM, Error::DriveNotReady},
    {EIO, Error::DiskReadError},
    {ENOSPC, Error::DiskWriteError},
    {EDQUOT, Error::DiskWriteError},
    {EFBIG, Error::DiskWriteError},
};

}  // namespace

Error FromErrno(int host_errno) {
  for (const ErrnoRow& row : kErrnoTable) {
    if (row.host == host_errno) return row.dos;
  }
  // A host failure DOS has no word for: the caller was refused.
  return Error::AccessDenied;
}

}  // namespace machine::dos
