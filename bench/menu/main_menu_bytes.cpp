// Bytes the terminal backend writes for the first paint of the catalog program's
// main menu and for one Down key in it, on a pseudo-terminal, against dialog(1)
// drawing a menu of the same eight lines on one of its own.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "bench/support/dialog_bytes.h"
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

// False when dialog could not be run.
bool Measure(const char* terminal_type, const char* display) {
  const uint64_t first_paint = MenuBytes(terminal_type, display, "\r");
  const uint64_t with_down = MenuBytes(terminal_type, display, "\x1b[B\r");
  const auto peer = bench::DialogMenuBytes(terminal_type, std::string_view(display) != "mono");
  bench::PrintVersusRow(terminal_type, display, first_paint, with_down - first_paint, peer);
  std::printf("\n");
  return peer.has_value();
}

}  // namespace

int main() {
  setenv("VAULTIX_SPEED", "0", 1);
  std::printf("main menu terminal bytes / dialog's for a menu of the same eight lines (80 x 25)\n");
  bench::PrintVersusHeader("one Down key");
  std::printf("\n");
  bool peer_ran = Measure("xterm-256color", "colour");
  peer_ran = Measure("xterm", "colour") && peer_ran;
  peer_ran = Measure("xterm-256color", "mono") && peer_ran;
  if (!peer_ran) std::printf("dialog could not be run (is it installed?): its columns show -\n");
  return 0;
}
