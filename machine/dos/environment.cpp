#include "machine/dos/environment.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

#include "machine/dos/companions_directory.h"
#include "machine/dos/drive_table.h"
#include "machine/dos/files.h"
#include "machine/dos/host_fs.h"

extern char** environ;

namespace machine::dos {
namespace {

using Variables = std::vector<std::pair<std::string, std::string>>;

struct DosEnvironment {
  bool loaded = false;
  Variables variables;          // in the order of the host environment
  std::set<std::string> changed;  // names set or removed since start
  // PATH and COMSPEC keep their host values until something reads them: their DOS
  // forms take a look at every directory on the way to each entry.
  std::set<std::string, std::less<>> host_forms;
  bool host_has_comspec = false;
};

std::vector<std::string> SplitList(std::string_view list, char separator) {
  std::vector<std::string> entries;
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = std::min(list.find(separator, start), list.size());
    if (end > start) entries.emplace_back(list.substr(start, end - start));
    start = end + 1;
  }
  return entries;
}

std::string JoinList(const std::vector<std::string>& entries, char separator) {
  std::string list;
  for (const std::string& entry : entries) {
    if (!list.empty()) list += separator;
    list += entry;
  }
  return list;
}

bool StartsWithDriveLetter(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

// Host PATH entries that no drive reaches (and relative ones) are left out.
std::string DosPathList(std::string_view host_list) {
  std::vector<std::string> entries;
  auto add = [&entries](std::string_view host_directory) {
    if (host_directory.empty() || host_directory[0] != '/') return;
    Outcome<std::string> dos = DosPathOf(host_directory);
    if (dos.ok() && std::find(entries.begin(), entries.end(), dos.value) == entries.end()) {
      entries.push_back(dos.value);
    }
  };
  for (const std::string& entry : SplitList(host_list, ':')) add(entry);
  add(detail::CompanionsDirectory());
  return JoinList(entries, ';');
}

// The host entries no drive reaches never were in the DOS view; they follow the DOS
// entries, so that host programs a child starts are still found.
std::string HostPathList(std::string_view dos_list) {
  std::vector<std::string> entries;
  for (const std::string& entry : SplitList(dos_list, ';')) {
    Outcome<std::string> host = HostPath(entry);
    if (host.ok()) entries.push_back(host.value);
  }
  const char* host_list = std::getenv("PATH");
  for (const std::string& entry : SplitList(host_list ? host_list : "", ':')) {
    const bool reachable = !entry.empty() && entry[0] == '/' && DosPathOf(entry).ok();
    if (!reachable && std::find(entries.begin(), entries.end(), entry) == entries.end()) {
      entries.push_back(entry);
    }
  }
  return JoinList(entries, ':');
}


std::string DosComspec(std::string_view host_value) {
  if (StartsWithDriveLetter(host_value)) return std::string(host_value);
  Outcome<std::string> dos = DosPathOf(host_value);
  return dos.ok() ? dos.value : DefaultComspec();
}

std::string ToHostForm(std::string_view name, std::string_view dos_value) {
  if (name == "PATH") return HostPathList(dos_value);
  if (name == "COMSPEC") {
    Outcome<std::string> host = HostPath(dos_value);
    return host.ok() ? host.value : std::string(dos_value);
  }
  return std::string(dos_value);
}

Variables HostVariables() {
  Variables variables;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    std::string_view text = *entry;
    std::size_t equals = text.find('=');
    if (equals == std::string_view::npos || equals == 0) continue;
    variables.emplace_back(text.substr(0, equals), text.substr(equals + 1));
  }
  return variables;
}

Variables::iterator FindVariable(Variables& variables, std::string_view name) {
  return std::find_if(variables.begin(), variables.end(),
                      [name](const auto& variable) { return variable.first == name; });
}

DosEnvironment& TheEnvironment() {
  static DosEnvironment environment;
  return environment;
}

DosEnvironment& EnvironmentFor(std::string_view name);

DosEnvironment& Environment() {
  DosEnvironment& environment = TheEnvironment();
  if (environment.loaded) return environment;
  environment.loaded = true;
  environment.variables = HostVariables();
  Variables& variables = environment.variables;
  if (FindVariable(variables, "PATH") == variables.end()) variables.emplace_back("PATH", "");
  environment.host_has_comspec = FindVariable(variables, "COMSPEC") != variables.end();
  if (!environment.host_has_comspec) variables.emplace_back("COMSPEC", "");
  environment.host_forms = {"COMSPEC", "PATH"};
  // A relative COMSPEC names a file from the working directory of the start.
  auto comspec = FindVariable(variables, "COMSPEC");
  if (environment.host_has_comspec && !StartsWithDriveLetter(comspec->second) && !comspec->second.starts_with('/')) {
    return EnvironmentFor("COMSPEC");
  }
  return environment;
}

// The environment with the named variable in its DOS form.
DosEnvironment& EnvironmentFor(std::string_view name) {
  DosEnvironment& environment = Environment();
  auto pending = environment.host_forms.find(name);
  if (pending == environment.host_forms.end()) return environment;
  environment.host_forms.erase(pending);
  auto variable = FindVariable(environment.variables, name);
  if (name == "PATH") {
    variable->second = DosPathList(variable->second);
  } else {
    variable->second = environment.host_has_comspec ? DosComspec(variable->second) : DefaultComspec();
  }
  return environment;
}

}  // namespace

void ResetEnvironment() { TheEnvironment() = DosEnvironment{}; }

std::optional<std::string> GetEnvironment(std::string_view name) {
  Variables& variables = EnvironmentFor(name).variables;
  auto found = FindVariable(variables, name);
  if (found == variables.end()) return std::nullopt;
  return found->second;
}

void SetEnvironment(std::string_view name, std::string_view value) {
  DosEnvironment& environment = Environment();
  if (auto pending = environment.host_forms.find(name); pending != environment.host_forms.end()) {
    environment.host_forms.erase(pending);
  }
  environment.changed.emplace(name);
  auto found = FindVariable(environment.variables, name);
  if (value.empty()) {
    if (found != environment.variables.end()) environment.variables.erase(found);
  } else if (found == environment.variables.end()) {
    environment.variables.emplace_back(name, value);
  } else {
    found->second = value;
  }
}

// Unchanged variables keep their host values (an unchanged PATH keeps even the
// entries no drive reaches); without a host COMSPEC the child is told the one the
// DOS side sees, and a per-user drive C: taken without DOS_DRIVE_C is named for it.
std::vector<std::string> ChildEnvironment() {
  DosEnvironment& environment = Environment();
  Variables variables = HostVariables();
  std::set<std::string> replace = environment.changed;
  if (FindVariable(variables, "COMSPEC") == variables.end()) replace.emplace("COMSPEC");
  for (const std::string& name : replace) {
    auto host = FindVariable(variables, name);
    if (host != variables.end()) variables.erase(host);
    auto dos = FindVariable(EnvironmentFor(name).variables, name);
    if (dos != environment.variables.end()) variables.emplace_back(name, ToHostForm(name, dos->second));
  }
  if (std::optional<std::string> drive_c = detail::ImpliedDriveC();
      drive_c && !environment.changed.contains("DOS_DRIVE_C") &&
      FindVariable(variables, "DOS_DRIVE_C") == variables.end()) {
    variables.emplace_back("DOS_DRIVE_C", *drive_c);
  }
  std::vector<std::string> result;
  result.reserve(variables.size());
  for (const auto& [name, value] : variables) result.push_back(name + "=" + value);
  return result;
}

std::string DefaultComspec() {
  Outcome<std::string> dos = DosPathOf(host::Join(detail::CompanionsDirectory(), "COMMAND.COM"));
  return dos.ok() ? dos.value : std::string();
}

std::optional<std::string> ProgramPath() {
  const std::string host_program = detail::RunningProgramPath();
  if (host_program.empty()) return std::nullopt;
  Outcome<std::string> dos = DosPathOf(host_program);
  if (!dos.ok() || dos.value.empty()) return std::nullopt;
  return dos.value;
}

bool IsCompanion(std::string_view host_program) {
  const std::string companions = detail::CompanionsDirectory();
  return !companions.empty() && host_program.starts_with(host::Join(companions, ""));
}

}  // namespace machine::dos
