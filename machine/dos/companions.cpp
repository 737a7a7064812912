#include <unistd.h>

#include <array>
#include <climits>
#include <string>

#include "machine/dos/environment.h"
#include "machine/dos/host_fs.h"

#ifndef VAULTIX_COMPANIONS_DIR
#define VAULTIX_COMPANIONS_DIR ""
#endif

namespace machine::dos {
namespace {

std::string RunningProgramDirectory() {
  char buffer[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) return {};
  std::string path(buffer, static_cast<std::size_t>(length));
  return path.substr(0, path.find_last_of('/') + 1);
}

bool HoldsCommandInterpreter(const std::string& directory) {
  std::optional<host::EntryInfo> info = host::Inspect(host::Join(directory, "COMMAND.COM"));
  return info && info->is_regular;
}

}  // namespace

// Next to the program as installed (bin/../dos, dos/ or the program's own directory),
// else the build tree the library was built in.
std::string CompanionsDirectory() {
  std::string program = RunningProgramDirectory();
  if (!program.empty()) {
    for (const char* relative : {"../dos", "dos", "."}) {
      std::string candidate = host::Canonical(program + relative);
      if (HoldsCommandInterpreter(candidate)) return candidate;
    }
  }
  return host::Canonical(VAULTIX_COMPANIONS_DIR);
}

}  // namespace machine::dos
