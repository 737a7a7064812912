#include "machine/dos/host_fs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "machine/dos/host_fault.h"

namespace machine::dos::host {
namespace {

std::vector<std::string> SplitSlashes(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.emplace_back(part);
    }
    start = end + 1;
  }
  return parts;
}

std::string JoinAll(const std::vector<std::string>& parts, std::size_t count) {
  std::string path = "/";
  for (std::size_t i = 0; i < count; ++i) path = Join(path, parts[i]);
  return path;
}

// realpath(3) asks each component whether it is a link, which costs less than
// reading the answer back from /proc: a program's first look there sets up its entry.
std::optional<std::string> RealPath(const std::string& path) {
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) == nullptr) return std::nullopt;
  return std::string(resolved);
}

}  // namespace

std::optional<EntryInfo> Inspect(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return std::nullopt;
  EntryInfo info;
  info.is_directory = S_ISDIR(st.st_mode);
  info.is_regular = S_ISREG(st.st_mode);
  info.writable = (st.st_mode & 0222) != 0 && access(path.c_str(), W_OK) == 0;
  info.size = static_cast<uint64_t>(st.st_size);
  info.modified = st.st_mtime;
  return info;
}

bool HasEntry(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

bool KeepsKernelClockTimes(const std::string& path) {
  constexpr long kExt = 0xEF53, kTmpfs = 0x01021994, kXfs = 0x58465342, kBtrfs = 0x9123683E;
  struct statfs fs {};
  if (statfs(path.c_str(), &fs) != 0) return false;
  const long type = static_cast<long>(fs.f_type);
  return type == kExt || type == kTmpfs || type == kXfs || type == kBtrfs;
}

std::optional<DirectoryStamp> StampOf(const std::string& directory) {
  struct stat st {};
  if (stat(directory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  return DirectoryStamp{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), st.st_mtim};
}

std::optional<EntryIdentity> IdentityOf(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return std::nullopt;
  return EntryIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

Outcome<std::vector<std::string>> ListDirectory(const std::string& path) {
  if (detail::IsChosenFailure()) return FromErrno(errno);
  DIR* dir = opendir(path.c_str());
  if (dir == nullptr) return errno == ENOENT ? Error::PathNotFound : FromErrno(errno);
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir)) {
    std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  closedir(dir);
  return names;
}

std::string Join(std::string_view directory, std::string_view name) {
  std::string path(directory);
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

std::string Canonical(std::string_view path) {
  std::string absolute =
      (!path.empty() && path[0] == '/') ? std::string(path) : Join(WorkingDirectory(), path);
  std::vector<std::string> parts = SplitSlashes(absolute);
  // Resolve the longest existing prefix, then add the rest as written.
  for (std::size_t count = parts.size();; --count) {
    if (std::optional<std::string> real = RealPath(JoinAll(parts, count))) {
      std::string result = *real;
      for (std::size_t i = count; i < parts.size(); ++i) result = Join(result, parts[i]);
      return result;
    }
    if (count == 0) return JoinAll(parts, parts.size());
  }
}

std::string WorkingDirectory() {
  char buffer[PATH_MAX];
  if (getcwd(buffer, sizeof buffer) == nullptr) return "/";
  return buffer;
}

Outcome<uint64_t> AvailableSpace(const std::string& path) {
  if (detail::IsChosenFailure()) return FromErrno(errno);
  struct statvfs vfs {};
  if (statvfs(path.c_str(), &vfs) != 0) return FromErrno(errno);
  return static_cast<uint64_t>(vfs.f_bavail) * static_cast<uint64_t>(vfs.f_frsize);
}

}  // namespace machine::dos::host
