// Vaultix, the tape catalog program.
#include <string>
#include <vector>

#include "machine/terminal/terminal.h"
#include "shell/command_line.h"
#include "shell/index_commands.h"
#include "shell/index_request.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (shell::IsIndexCommand(arguments)) return shell::RunIndexCommand(arguments);
  const shell::CommandLine line = shell::ReadCommandLine(arguments);
  if (line.action != shell::CommandAction::kRunProgram) return shell::AnswerCommandLine(line);
  machine::StartTerminal();
  shell::RunCatalogProgram(line.catalog_name);
}
