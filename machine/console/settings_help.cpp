#include "machine/console/settings_help.h"

namespace machine {

std::string_view ConsoleSettingsHelp() {
  return "  TERM           the terminal type\n"
         "  NO_COLOR       monochrome screens\n"
         "  VAULTIX_DISPLAY\n"
         "                 mono or colour, whatever the terminal\n"
         "  ESCDELAY       milliseconds to wait after Esc for the rest of a key\n"
         "  VAULTIX_SPEED  runs the clock N times faster (0: no waiting)\n";
}

}  // namespace machine
