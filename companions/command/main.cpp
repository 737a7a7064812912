// COMMAND.COM: runs "/C command" (a command or a batch file) and exits with the
// exit code of the last program it ran; without /C it reads commands until EXIT.
#include <string>

#include "companions/command/interpreter.h"
#include "machine/dos/files.h"

int main(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail.push_back(' ');
    tail += argv[i];
  }
  machine::dos::ResetDrives();
  command::Shell shell;
  return command::RunCommandTail(shell, tail);
}
