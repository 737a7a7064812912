// Vaultix, the tape catalog program.
#include <string>
#include <vector>

#include "machine/terminal/terminal.h"
#include "shell/command_line.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  const shell::CommandLine line = shell::ReadCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (line.action != shell::CommandAction::kRunProgram) return shell::AnswerCommandLine(line);
  machine::StartTerminal();
  shell::RunCatalogProgram(line.catalog_name);
}
