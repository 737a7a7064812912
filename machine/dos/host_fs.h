// The few host file-system calls the DOS layer is built on, behind one header.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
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
bool IsDirectory(const std::string& path);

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

// The names in a host directory in byte order, without "." and "..".
Outcome<std::vector<std::string>> ListDirectory(const std::string& path);

// "dir/name", without doubling the slash after the root.
std::string Join(std::string_view directory, std::string_view name);

// An absolute path with ".", ".." and repeated slashes removed and the symbolic links
// of its existing part resolved; relative paths start at the working directory.
std::string Canonical(std::string_view path);

// The host working directory, or "/" when it cannot be read.
std::string WorkingDirectory();

// Open descriptors: a second one on the same open file (close-on-exec, sharing the
// position), closing one, and one on the host's null device for the given access
// (O_RDONLY, O_WRONLY or O_RDWR).
Outcome<int> DuplicateDescriptor(int fd);
Error CloseDescriptor(int fd);
Outcome<int> OpenNullDevice(int access_flags);

// The bytes the user may still write on the file system holding the path.
Outcome<uint64_t> AvailableSpace(const std::string& path);

}  // namespace machine::dos::host
