#include "companions/command/child_program.h"

#include <fcntl.h>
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

// In the child after fork: only calls that are safe there.
[[noreturn]] void StartInChild(const char* program, char* const* argv, char* const* envp, const char* directory,
                               int input, int output, int report) {
  if (input != 0 && ::dup2(input, 0) < 0) ::_exit(127);
  if (output != 1 && ::dup2(output, 1) < 0) ::_exit(127);
  // A directory that cannot be entered leaves the program where the interpreter is.
  [[maybe_unused]] const int moved = ::chdir(directory);
  ::execve(program, argv, envp);
  const int failure = errno;
  [[maybe_unused]] const ssize_t n = ::write(report, &failure, sizeof failure);
  ::_exit(127);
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

  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return std::nullopt;
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(report[0]);
    ::close(report[1]);
    return std::nullopt;
  }
  if (pid == 0) {
    ::close(report[0]);
    StartInChild(host_program.value.c_str(), argv.data(), envp.data(), directory.c_str(), input, output, report[1]);
  }
  ::close(report[1]);
  int failure = 0;
  ssize_t got = 0;
  do {
    got = ::read(report[0], &failure, sizeof failure);
  } while (got < 0 && errno == EINTR);
  ::close(report[0]);
  const int exit_code = WaitFor(pid);
  if (got == static_cast<ssize_t>(sizeof failure)) return std::nullopt;
  return exit_code;
}

}  // namespace command
