// RunWithStandardHandles: a child program on DOS handles instead of a terminal.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "machine/process/argument_vector.h"
#include "machine/process/child.h"
#include "machine/process/child_launch.h"

namespace machine {
namespace {

// Starts the program without copying this process's address space, on the given
// descriptors as standard input and output. 0 or the errno of the failed start; a
// directory that cannot be entered leaves the program where its parent is.
int Spawn(pid_t& pid, const char* program, char* const* argv, char* const* envp, const std::string& directory,
          int input, int output) {
  int failure = 0;
  for (const bool enter_directory : {!directory.empty(), false}) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (input != 0) posix_spawn_file_actions_adddup2(&actions, input, 0);
    if (output != 1) posix_spawn_file_actions_adddup2(&actions, output, 1);
    if (enter_directory) posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    failure = ::posix_spawn(&pid, program, &actions, nullptr, argv, envp);
    posix_spawn_file_actions_destroy(&actions);
    if (failure == 0 || !enter_directory) break;
  }
  return failure;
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

  pid_t pid = -1;
  const int failure = Spawn(pid, launch.host_program.c_str(), argv.data(), envp.data(), launch.host_directory,
                            input_fd.value, output_fd.value);
  if (failure != 0) {
    failed.start_error = dos::FromErrno(failure);
    return failed;
  }
  const int wait_status = WaitStatusOf(pid);
  return OutcomeOfWaitStatus(wait_status);
}

}  // namespace machine
