// The terminal backend on given descriptors (a pseudo-terminal in tests and the
// benchmark), and the count of every byte it has written.
#pragma once

#include <cstdint>
#include <string>

namespace machine {

// Like StartTerminal, on input_fd and output_fd (both a terminal, often the same one)
// with the given terminal type; empty means TERM. Fails as StartTerminal does.
void StartTerminalOn(int input_fd, int output_fd, const std::string& terminal_type = {});
// Leaves the terminal as EndProgram does (the last screen as text), without exiting;
// the session is headless afterwards.
void StopTerminal();
// Bytes the terminal backend has written since the process started.
uint64_t TerminalBytesWritten();

}  // namespace machine
