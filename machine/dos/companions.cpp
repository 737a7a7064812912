#include "machine/dos/companions.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <string>

#include "machine/dos/companions_directory.h"
#include "machine/dos/host_fs.h"

#ifndef VAULTIX_COMPANIONS_DIR
#define VAULTIX_COMPANIONS_DIR ""
#endif

namespace machine::dos {

// Not const: the install rewrites these bytes in the program file, and the run must
// read what is there rather than what the compiler saw.
constinit InstalledCompanionsRecord gInstalledCompanions = *EncodeInstalledCompanions("");

namespace {

std::string RunningProgramDirectory() {
  const std::string path = detail::RunningProgramPath();
  return path.substr(0, path.find_last_of('/') + 1);
}

bool HoldsCommandInterpreter(const std::string& directory) {
  if (directory.empty()) return false;
  std::optional<host::EntryInfo> info = host::Inspect(host::Join(directory, "COMMAND.COM"));
  return info && info->is_regular;
}

}  // namespace

std::string DecodeInstalledCompanions(const InstalledCompanionsRecord& record) {
  const std::size_t at = kInstalledCompanionsMarker.size();
  const std::size_t length =
      std::min<std::size_t>(record[at] | (record[at + 1] << 8), kInstalledCompanionsRoom);
  const auto first = record.begin() + static_cast<std::ptrdiff_t>(at + 2);
  return std::string(first, first + static_cast<std::ptrdiff_t>(length));
}

std::string InstalledCompanionsDirectory() {
  const volatile uint8_t* source = gInstalledCompanions.data();
  InstalledCompanionsRecord copy{};
  for (std::size_t i = 0; i < copy.size(); ++i) copy[i] = source[i];
  return DecodeInstalledCompanions(copy);
}

namespace detail {

std::string RunningProgramPath() {
  char buffer[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) return {};
  return std::string(buffer, static_cast<std::size_t>(length));
}

namespace {

// Relative to the running program first, so that a moved installation still finds
// its own: beside it, then lib/vaultix/dos of the prefix it is installed under (bin/
// or share/vaultix/diskette/). Then the directory written in at install time, which
// a copy of the program in a user's directory relies on. Then the build tree's dos/,
// beside bin/ and diskette/, or where the library was built.
std::string FindCompanionsDirectory() {
  std::string program = RunningProgramDirectory();
  if (!program.empty()) {
    for (const char* relative : {".", "../lib/vaultix/dos", "../../../lib/vaultix/dos"}) {
      if (HoldsCommandInterpreter(program + relative)) return host::Canonical(program + relative);
    }
  }
  std::string installed = InstalledCompanionsDirectory();
  if (HoldsCommandInterpreter(installed)) return host::Canonical(installed);
  if (!program.empty()) {
    for (const char* relative : {"../dos", "dos"}) {
      if (HoldsCommandInterpreter(program + relative)) return host::Canonical(program + relative);
    }
  }
  return host::Canonical(VAULTIX_COMPANIONS_DIR);
}

}  // namespace

// Looked for once: every child a program starts asks for it.
std::string CompanionsDirectory() {
  static const std::string directory = FindCompanionsDirectory();
  return directory;
}

}  // namespace detail

}  // namespace machine::dos
