// Vaultix, the tape catalog program.
#include <string>
#include <vector>

#include "machine/terminal/terminal.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  machine::StartTerminal();
  shell::RunCatalogProgram(std::vector<std::string>(argv + 1, argv + argc));
}
