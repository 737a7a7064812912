// RunWithStandardHandles: a child program on DOS handles instead of a terminal.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "machine/process/child.h"
#include "machine/process/child_launch.h"

namespace machine {
namespace {

std::vector<char*> PointersOf(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// In the child after fork: only calls that are safe there. An exec failure is
// reported through the pipe as its errno.
[[noreturn]] void StartInChild(const char* program, char* const* argv, char* const* envp, const char* directory,
                               int input, int output, int report) {
  if (input != 0 && ::dup2(input, 0) < 0) ::_exit(127);
  if (output != 1 && ::dup2(output, 1) < 0) ::_exit(127);
  // A directory that cannot be entered leaves the program where its parent is.
  if (*directory != '\0') {
    [[maybe_unused]] const int moved = ::chdir(directory);
  }
  ::execve(program, argv, envp);
  const int failure = errno;
  [[maybe_unused]] const ssize_t n = ::write(report, &failure, sizeof failure);
  ::_exit(127);
}

// A child that cannot be waited for counts as one that ended with exit code 1, so
// a lost child is never taken for a success.
int WaitStatusOf(pid_t pid) {
  constexpr int kExitedWithOne = 1 << 8;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return kExitedWithOne;
  }
  return status;
}

}  // namespace

ChildOutcome RunWithStandardHandles(std::string_view dos_program, const std::vector<std::string>& arguments,
                                    dos::Handle input, dos::Handle output) {
  ChildOutcome failed;
  ChildLaunch launch;
  failed.start_error = PrepareLaunch(dos_program, arguments, launch);
  if (failed.start_error != dos::Error::None) return failed;
  const dos::Outcome<int> input_fd = dos::HostDescriptor(input);
  const dos::Outcome<int> output_fd = dos::HostDescriptor(output);
  failed.start_error = !input_fd.ok() ? input_fd.error : output_fd.error;
  if (failed.start_error != dos::Error::None) return failed;

  std::vector<std::string> argv_strings = {launch.host_program};
  argv_strings.insert(argv_strings.end(), launch.arguments.begin(), launch.arguments.end());
  const std::vector<char*> argv = PointersOf(argv_strings);
  const std::vector<char*> envp = PointersOf(launch.environment);

  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return {dos::FromErrno(errno)};
  const pid_t pid = ::fork();
  if (pid < 0) {
    failed.start_error = dos::FromErrno(errno);
    ::close(report[0]);
    ::close(report[1]);
    return failed;
  }
  if (pid == 0) {
    ::close(report[0]);
    StartInChild(launch.host_program.c_str(), argv.data(), envp.data(), launch.host_directory.c_str(),
                 input_fd.value, output_fd.value, report[1]);
  }
  ::close(report[1]);
  int failure = 0;
  ssize_t got = 0;
  do {
    got = ::read(report[0], &failure, sizeof failure);
  } while (got < 0 && errno == EINTR);
  ::close(report[0]);
  const int wait_status = WaitStatusOf(pid);
  if (got == static_cast<ssize_t>(sizeof failure)) {
    failed.start_error = dos::FromErrno(failure);
    return failed;
  }
  return OutcomeOfWaitStatus(wait_status);
}

}  // namespace machine
