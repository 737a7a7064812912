#include "companions/command/child_program.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "machine/dos/environment.h"
#include "machine/dos/files.h"

namespace command {
namespace {

namespace dos = machine::dos;

std::vector<char*> PointersOf(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

std::string HostCurrentDirectory() {
  const char drive = dos::CurrentDrive();
  const auto directory = dos::CurrentDirectory(drive);
  const std::string dos_path = std::string(1, drive) + ":\\" + (directory.ok() ? directory.value : "");
  const auto host = dos::HostPath(dos_path);
  return host.ok() ? host.value : ".";
}

int WaitFor(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return 1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 1;
}

// Starts the program without copying the interpreter's address space. A directory
// that cannot be entered leaves the program where the interpreter is.
int Spawn(pid_t& pid, const char* program, char* const* argv, char* const* envp, const char* directory,
          int input, int output) {
  int failure = 0;
  for (bool enter_directory : {true, false}) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (input != 0) posix_spawn_file_actions_adddup2(&actions, input, 0);
    if (output != 1) posix_spawn_file_actions_adddup2(&actions, output, 1);
    if (enter_directory) posix_spawn_file_actions_addchdir_np(&actions, directory);
    failure = ::posix_spawn(&pid, program, &actions, nullptr, argv, envp);
    posix_spawn_file_actions_destroy(&actions);
    if (failure == 0) break;
  }
  return failure;
}

}  // namespace

std::optional<int> RunChildProgram(std::string_view dos_program, const std::vector<std::string>& arguments,
                                   int input, int output) {
  const auto host_program = dos::HostPath(dos_program);
  if (!host_program.ok()) return std::nullopt;
  std::vector<std::string> argv_strings = {host_program.value};
  argv_strings.insert(argv_strings.end(), arguments.begin(), arguments.end());
  std::vector<std::string> env_strings = dos::ChildEnvironment();
  const std::vector<char*> argv = PointersOf(argv_strings);
  const std::vector<char*> envp = PointersOf(env_strings);
  const std::string directory = HostCurrentDirectory();

  pid_t pid = -1;
  if (Spawn(pid, host_program.value.c_str(), argv.data(), envp.data(), directory.c_str(), input, output) != 0) {
    return std::nullopt;
  }
  const int exit_code = WaitFor(pid);
  return exit_code;
}

}  // namespace command
