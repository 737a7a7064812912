// RunChildCaptured: the child's terminal taken over, its questions answered.
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "machine/console/session.h"
#include "machine/process/child.h"
#include "machine/process/child_launch.h"
#include "machine/process/pty_child.h"
#include "machine/process/session_processes.h"

namespace machine {
namespace {

constexpr int kPollMs = 20;

int MillisecondsSince(std::chrono::steady_clock::time_point start) {
  auto elapsed = std::chrono::steady_clock::now() - start;
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

// A read in line mode gets the answer as a typed line, ended as the Enter key ends
// it; a read in raw mode gets the answer alone, so nothing is left over for the
// next read. The mode is the terminal's at the moment of the read.
std::string AnswerFor(int terminal, const std::string& answer) {
  termios modes{};
  if (tcgetattr(terminal, &modes) != 0 || (modes.c_lflag & ICANON) == 0) return answer;
  const bool enter_ends_lines = (modes.c_iflag & ICRNL) != 0 && (modes.c_iflag & IGNCR) == 0;
  return answer + (enter_ends_lines ? "\r" : "\n");
}

}  // namespace

ChildOutcome RunChildCaptured(std::string_view dos_program,
                              const std::vector<std::string>& arguments,
                              const CapturedConsole& console) {
  ChildLaunch launch;
  ChildOutcome failed;
  failed.start_error = PrepareLaunch(dos_program, arguments, launch);
  if (failed.start_error != dos::Error::None) return failed;
  launch.window = winsize{25, 80, 0, 0};
  launch.echo = false;

  Refresh();  // the screen drawn before the child, shown while it runs
  PtyChild child;
  failed.start_error = child.Start(launch);
  if (failed.start_error != dos::Error::None) return failed;

  auto deliver = [&](const std::string& output) {
    if (!output.empty() && console.on_output) console.on_output(output);
    return !output.empty();
  };
  InputWaitWatch watch(child.pid(), ttyname(child.slave()) ? ttyname(child.slave()) : "");
  auto last_activity = std::chrono::steady_clock::now();
  while (!child.Ended()) {
    pollfd output{child.master(), POLLIN, 0};
    poll(&output, 1, kPollMs);
    if (deliver(child.ReadAvailable())) {
      last_activity = std::chrono::steady_clock::now();
    } else if (child.PendingInput() == 0 && watch.Waiting(MillisecondsSince(last_activity))) {
      child.Type(AnswerFor(child.slave(), console.answer));
      watch.Answered();
      last_activity = std::chrono::steady_clock::now();
    }
  }
  deliver(child.ReadAvailable());
  return OutcomeOfWaitStatus(child.wait_status());
}

}  // namespace machine
