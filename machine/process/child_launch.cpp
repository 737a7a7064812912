#include "machine/process/child_launch.h"

#include <sys/wait.h>

#include "machine/dos/environment.h"
#include "machine/dos/files.h"

namespace machine {

std::vector<std::string> SplitCommandTail(std::string_view tail) {
  std::vector<std::string> arguments;
  size_t position = 0;
  while (position < tail.size()) {
    size_t start = tail.find_first_not_of(" \t", position);
    if (start == std::string_view::npos) break;
    size_t end = tail.find_first_of(" \t", start);
    if (end == std::string_view::npos) end = tail.size();
    arguments.emplace_back(tail.substr(start, end - start));
    position = end;
  }
  return arguments;
}

dos::Error PrepareLaunch(std::string_view dos_program, const std::vector<std::string>& arguments,
                         ChildLaunch& launch) {
  dos::Outcome<std::string> program = dos::HostPath(dos_program);
  if (!program.ok()) return program.error;
  launch.host_program = program.value;
  launch.arguments = arguments;
  launch.environment = dos::ChildEnvironment();
  dos::Outcome<std::string> directory = dos::HostCurrentDirectory();
  if (directory.ok()) launch.host_directory = directory.value;
  return dos::Error::None;
}

ChildOutcome OutcomeOfWaitStatus(int wait_status) {
  ChildOutcome outcome;
  if (WIFSIGNALED(wait_status)) {
    outcome.ended_by_signal = true;
    outcome.exit_code = 128 + WTERMSIG(wait_status);
  } else if (WIFEXITED(wait_status)) {
    outcome.exit_code = WEXITSTATUS(wait_status);
  }
  return outcome;
}

}  // namespace machine
