#include "machine/dos/user_drive.h"

#include <cstdlib>
#include <string_view>

#include "machine/dos/host_fs.h"

namespace machine::dos::detail {
namespace {

// An environment value that names an absolute directory, or empty.
std::string AbsoluteSetting(const char* name) {
  const char* value = std::getenv(name);
  return (value != nullptr && value[0] == '/') ? std::string(value) : std::string();
}

bool LiesWithin(const std::string& directory, const std::string& path) {
  if (directory == "/") return true;
  return path == directory ||
         (path.size() > directory.size() && path.compare(0, directory.size(), directory) == 0 &&
          path[directory.size()] == '/');
}

}  // namespace

std::string UserDriveDirectory() {
  std::string data_home = AbsoluteSetting("XDG_DATA_HOME");
  if (data_home.empty()) {
    std::string home = AbsoluteSetting("HOME");
    if (home.empty()) return "";
    data_home = host::Join(host::Join(home, ".local"), "share");
  }
  return host::Join(host::Join(data_home, "vaultix"), "C");
}

std::string DefaultDriveCRoot(const std::string& working) {
  const std::string user_drive = UserDriveDirectory();
  if (user_drive.empty()) return "/";
  const std::string root = host::Canonical(user_drive);
  return LiesWithin(root, working) ? root : "/";
}

}  // namespace machine::dos::detail
