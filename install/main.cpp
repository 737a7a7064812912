// The installer: copies the product from its diskettes as its built-in
// configuration block says.
#include "install/config_block.h"
#include "install/driver.h"
#include "machine/terminal/terminal.h"

int main() {
  machine::StartTerminal();
  install::LoadBuiltInConfig();
  install::RunInstaller();
}
