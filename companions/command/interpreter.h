// The command interpreter: one line, a batch file, a /C command tail, or lines
// read from standard input until EXIT.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "machine/dos/files.h"

namespace command {

struct Shell {
  // DOS handles: the console as it was before any redirection, and the input.
  machine::dos::Handle console = 1;
  machine::dos::Handle input = 0;
  bool echo = true;
  int exit_code = 0;  // of the last program run
  bool exit_requested = false;
  bool in_batch = false;
  std::vector<std::string> batch_arguments;  // %0 .. %9
  // A batch line that names another batch file hands control over to it.
  std::string next_batch;
  std::vector<std::string> next_batch_arguments;
};

// Runs one command line (already expanded): redirections, then an internal
// command, a drive change or a program.
void RunLine(Shell& shell, std::string_view line);

// Runs one line of a batch file: "@" hides it, ":" marks a label, %-codes are
// expanded, and with ECHO on the prompt and the line are shown first.
void RunBatchLine(Shell& shell, std::string_view raw);

// Runs a batch file to its end, and any batch file it passes control to.
void RunBatchFile(Shell& shell, const std::string& dos_path, std::vector<std::string> arguments);

// The whole program: argv after the program name, joined back into the DOS command
// tail; "/C command" runs one command, otherwise lines are read from the input.
// Returns the exit code.
int RunCommandTail(Shell& shell, std::string_view tail);

// Shows the prompt and runs the lines read from the input until EXIT or its end.
void RunInteractive(Shell& shell);

// The prompt text for PROMPT's $-codes (the default is "$P$G").
std::string RenderPrompt(std::string_view prompt);

}  // namespace command
