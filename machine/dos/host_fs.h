// The few host file-system calls the DOS layer is built on, behind one header.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "machine/dos/error.h"

namespace machine::dos::host {

struct EntryInfo {
  bool is_directory = false;
  bool is_regular = false;
  bool writable = false;  // has a write permission bit and the user may write it
  uint64_t size = 0;
  std::time_t modified = 0;
};

// The entry a path names (symbolic links followed); nothing when it does not exist.
std::optional<EntryInfo> Inspect(const std::string& path);
// Whether a directory holds an entry of that name (a dangling link counts).
bool HasEntry(const std::string& path);

// What tells one state of a directory's entries from another: any entry added,
// removed or renamed changes the directory's modification time.
struct DirectoryStamp {
  uint64_t device = 0;
  uint64_t inode = 0;
  std::timespec modified{};
  bool operator==(const DirectoryStamp& other) const {
    return device == other.device && inode == other.inode && modified.tv_sec == other.modified.tv_sec &&
           modified.tv_nsec == other.modified.tv_nsec;
  }
};
std::optional<DirectoryStamp> StampOf(const std::string& directory);
// The file an entry is (links followed): two paths with the same identity are one file.
struct EntryIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  bool operator==(const EntryIdentity&) const = default;
};
std::optional<EntryIdentity> IdentityOf(const std::string& path);
// Whether the file system holding the path is a local one that keeps times to the
// nanosecond, taken from the kernel's clock (which moves on at least every 10 ms).
bool KeepsKernelClockTimes(const std::string& path);

// The names in a host directory in the order it gives them, without "." and "..".
Outcome<std::vector<std::string>> ListDirectory(const std::string& path);

// "dir/name", without doubling the slash after the root.
std::string Join(std::string_view directory, std::string_view name);

// An absolute path with ".", ".." and repeated slashes removed and the symbolic links
// of its existing part resolved; relative paths start at the working directory.
std::string Canonical(std::string_view path);

// The host working directory, or "/" when it cannot be read.
std::string WorkingDirectory();

// Descriptors (host_descriptors.cpp). Each failure is the errno table's DOS error;
// every descriptor opened here is close-on-exec, and interrupted calls are retried.
// open(2) flags and creation mode as the host takes them.
Outcome<int> OpenDescriptor(const std::string& path, int flags, unsigned creation_mode = 0666);
// A descriptor on the host's null device for O_RDONLY, O_WRONLY or O_RDWR.
Outcome<int> OpenNullDevice(int access_flags);
// A second descriptor on the same open file, sharing its position.
Outcome<int> DuplicateDescriptor(int fd);
Error CloseDescriptor(int fd);
// One read(2) or write(2): what it moved, 0 at the end of a file.
Outcome<std::size_t> ReadSome(int fd, std::span<uint8_t> buffer);
Outcome<std::size_t> WriteSome(int fd, std::span<const uint8_t> data);
// The new position, whence as lseek(2) takes it.
Outcome<int64_t> SeekDescriptor(int fd, int64_t offset, int whence);
Error TruncateDescriptor(int fd, int64_t size);
struct DescriptorInfo {
  bool is_regular = false;
  uint64_t device = 0;  // with inode: which host file
  uint64_t inode = 0;
  uint64_t size = 0;
  std::time_t modified = 0;
};
Outcome<DescriptorInfo> InspectDescriptor(int fd);
Error SetModificationTime(int fd, std::time_t modified);  // the access time stays
Error DropWritePermission(int fd);
// The file's data, or the directory holding the path's entry, on the disk.
Error SyncDescriptor(int fd);
Error SyncDirectoryHolding(const std::string& path);
// An exclusive advisory lock (flock) on the open file, dropped by the host when the
// last descriptor of that open is closed: when the program ends, however it ends.
// LockViolation at once when another open of the file holds it.
Error LockDescriptor(int fd);

// Entries (host_descriptors.cpp), by host path.
Error RenameEntry(const std::string& from, const std::string& to);
Error RemoveFile(const std::string& path);
Error MakeDirectory(const std::string& path);
Error RemoveDirectory(const std::string& path);
Error ChangeWorkingDirectory(const std::string& path);

// For tests of what an interruption leaves: called before each host call that may
// change the disk (an open for writing or creating, a write, a cut, a sync, a rename,
// a removal, a new directory). Nothing is called by default.
void SetChangeHook(std::function<void()> hook);

// For tests of what a failing disk leaves: the nth host call from now that reports a
// DOS error (an open, read, write, seek, cut, sync, lock, close, rename, removal, new
// directory, listing, change of directory, free space) fails with the host error
// given (ENOSPC, EIO, EACCES) and is not made; a close still closes. n = 0: none.
void FailHostCall(int n, int host_errno);
// Whether the call chosen by the last FailHostCall has failed.
bool HostCallFailed();

// The bytes the user may still write on the file system holding the path.
Outcome<uint64_t> AvailableSpace(const std::string& path);

}  // namespace machine::dos::host
