// What keeps the user's terminal sane while the screen is up: fatal signals and exit
// put the terminal back before the process dies, standard error is kept aside and
// shown afterwards, and SIGWINCH becomes a byte on a pipe that the input wait sees.
#pragma once

#include <termios.h>

#include <string>

namespace machine {

// While armed, a fatal signal or exit writes restore_bytes to output_fd and puts
// back the input terminal's modes before going on.
void ArmTerminalGuard(int input_fd, int output_fd, const termios& modes,
                      const std::string& restore_bytes);
void DisarmTerminalGuard();

// Standard error goes to a hidden file until ReplayStandardError writes it out.
void DivertStandardError();
void ReplayStandardError();

// The read end of the resize pipe (set up once); DrainResizeSignals empties it and
// says whether a resize came.
int ResizeSignalFd();
bool DrainResizeSignals();

}  // namespace machine
