// The console on a real terminal: started on the program's own standard input and
// output, or on given descriptors (a pseudo-terminal in tests and the benchmarks),
// and the count of every byte it has written.
#pragma once

#include <cstdint>
#include <string>

namespace machine {

// The real terminal through ncursesw. When standard input or output is not a
// terminal it writes one line to standard error and ends the program with code 1.
void StartTerminal();

// Like StartTerminal, on input_fd and output_fd (both a terminal, often the same one)
// with the given terminal type; empty means TERM. Fails as StartTerminal does.
void StartTerminalOn(int input_fd, int output_fd, const std::string& terminal_type = {});
// Leaves the terminal as EndProgram does (the last screen as text), without exiting;
// the session is headless afterwards.
void StopTerminal();
// Bytes the terminal backend has written since the process started.
uint64_t TerminalBytesWritten();

}  // namespace machine
