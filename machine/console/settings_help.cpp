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

std::string ProgramHelp(std::string_view usage, std::string_view own_help, std::string_view exit_status) {
  return std::string(usage) + std::string(own_help) + std::string(ConsoleSettingsHelp()) + "\n" +
         std::string(exit_status);
}

int PrintAnswer(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  return std::fflush(stream) == 0 && !std::ferror(stream) ? 0 : 1;
}

}  // namespace machine
