// The installer: copies the product from its diskettes as its built-in
// configuration block says.
#include <string>
#include <vector>

#include "install/command_line.h"
#include "install/config_block.h"
#include "install/driver.h"
#include "machine/terminal/terminal.h"

int main(int argc, char** argv) {
  const install::CommandLine line = install::ReadCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (line.action != install::CommandAction::kInstall) return install::AnswerCommandLine(line);
  machine::StartTerminal();
  install::LoadBuiltInConfig();
  install::RunInstaller();
}
