// Bytes the terminal backend writes for the first paint of the catalog program's
// main menu and for one Down key in it, on a pseudo-terminal.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/support/pty_sink.h"
#include "machine/terminal/terminal.h"
#include "platform/menu.h"
#include "platform/screen.h"
#include "shell/main_menu.h"

namespace {

// Runs the main menu once with the given terminal input already typed (ending in
// Enter, which chooses) and returns the bytes written until the menu returned.
uint64_t MenuBytes(const char* terminal_type, const char* display, const std::string& typed) {
  const bench::PtySink pty;
  setenv("VAULTIX_DISPLAY", display, 1);
  machine::StartTerminalOn(pty.slave(), pty.slave(), terminal_type);
  platform::StartScreenServices();
  const uint64_t start = machine::TerminalBytesWritten();
  if (write(pty.master(), typed.data(), typed.size()) != static_cast<ssize_t>(typed.size())) std::abort();
  shell::DrawTitleBackdrop();
  platform::ShadeRegion(1, 1, 80, 19, 15, 1, 176);
  uint16_t choice = 1;
  uint8_t exit_code = 0;
  platform::RunMenu(shell::MainMenu(), true, choice, exit_code);
  const uint64_t written = machine::TerminalBytesWritten() - start;
  machine::StopTerminal();
  return written;
}

void Measure(const char* terminal_type, const char* display) {
  const uint64_t first_paint = MenuBytes(terminal_type, display, "\r");
  const uint64_t with_down = MenuBytes(terminal_type, display, "\x1b[B\r");
  std::printf("%-16s %-7s main menu first paint %6llu bytes, one Down key %4llu bytes\n",
              terminal_type, display, static_cast<unsigned long long>(first_paint),
              static_cast<unsigned long long>(with_down - first_paint));
}

}  // namespace

int main() {
  setenv("VAULTIX_SPEED", "0", 1);
  Measure("xterm-256color", "colour");
  Measure("xterm", "colour");
  Measure("xterm-256color", "mono");
  return 0;
}
