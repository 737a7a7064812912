// What keeps the user's terminal sane while the screen is up: fatal signals and exit
// put the terminal back before the process dies, a stop from outside (SIGTSTP) puts it
// back before the process stops and takes it again when it goes on, standard error is
// kept aside and shown afterwards, and SIGWINCH becomes a byte on a pipe that the
// input wait sees.
#pragma once

#include <termios.h>

#include <string>

namespace machine {

struct GuardedTerminal {
  int input_fd = -1, output_fd = -1;
  termios original_modes{}, raw_modes{};
  std::string leave_bytes;  // written before the modes go back to the original ones
  std::string enter_bytes;  // written after the raw modes come back
};

// While armed, a fatal signal or exit writes leave_bytes and puts back the original
// modes before going on. SIGTSTP does the same and stops the process; on SIGCONT the
// raw modes and enter_bytes come back, a byte arrives on the resize pipe and
// TakeContinued() says that the whole screen is to be drawn again. Unarmed, SIGTSTP
// just stops the process.
void ArmTerminalGuard(const GuardedTerminal& terminal);
void DisarmTerminalGuard();
bool TakeContinued();

// Holds SIGTSTP back while the caller writes to the terminal, so that what a stop
// writes never lands inside an escape sequence; the stop comes when it lets go.
void HoldStops();
void ReleaseStops();

// Standard error goes to a hidden file until ReplayStandardError writes it out.
void DivertStandardError();
void ReplayStandardError();

// The read end of the resize pipe (set up once); DrainResizeSignals empties it and
// says whether a resize came.
int ResizeSignalFd();
bool DrainResizeSignals();

}  // namespace machine
