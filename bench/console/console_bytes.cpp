// Bytes the terminal backend writes for a first paint of a menu screen and for a
// small change (the highlight moving one item), on a pseudo-terminal, against dialog(1)
// drawing a menu of the main menu's eight lines and moving its highlight by one Down key.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "bench/support/dialog_bytes.h"
#include "bench/support/pty_sink.h"
#include "machine/console/session.h"
#include "machine/terminal/terminal.h"
#include "machine/console/video.h"

namespace {

using machine::Cell;
using machine::WriteCell;

void Fill(int x1, int y1, int x2, int y2, uint8_t character, uint8_t attribute) {
  for (int row = y1; row <= y2; ++row) {
    for (int column = x1; column <= x2; ++column) WriteCell(column, row, Cell{character, attribute});
  }
}

void Text(int column, int row, std::string_view text, uint8_t attribute) {
  for (char c : text) WriteCell(column++, row, Cell{static_cast<uint8_t>(c), attribute});
}

constexpr std::string_view kItems[] = {"Log New Files", "Browse Catalog", "Sort Catalog",
                                       "Edit Descriptions", "Select Catalog", "Exit"};

// A backdrop like the main menu's: shaded field, title bar, framed menu with a shadow.
void DrawMenuScreen(int highlighted) {
  Fill(1, 1, 80, 25, 0xB1, 0x17);
  Fill(1, 1, 80, 1, ' ', 0x70);
  Text(34, 1, "Tape Catalog", 0x70);
  Fill(25, 7, 56, 16, ' ', 0x1F);
  Fill(27, 17, 58, 17, 0xB2, 0x08);
  Fill(57, 8, 58, 17, 0xB2, 0x08);
  Fill(25, 7, 56, 7, 0xCD, 0x1F);
  Fill(25, 16, 56, 16, 0xCD, 0x1F);
  Fill(25, 7, 25, 16, 0xBA, 0x1F);
  Fill(56, 7, 56, 16, 0xBA, 0x1F);
  WriteCell(25, 7, {0xC9, 0x1F});
  WriteCell(56, 7, {0xBB, 0x1F});
  WriteCell(25, 16, {0xC8, 0x1F});
  WriteCell(56, 16, {0xBC, 0x1F});
  for (int i = 0; i < 6; ++i) {
    const uint8_t attribute = i == highlighted ? 0x4F : 0x1E;
    Fill(27, 9 + i, 54, 9 + i, ' ', attribute);
    Text(28, 9 + i, kItems[i], attribute);
  }
  Fill(1, 25, 80, 25, ' ', 0x30);
  Text(2, 25, "Enter: choose  Esc: leave", 0x30);
}

// False when dialog could not be run.
bool Measure(const char* terminal_type, const char* display) {
  const bench::PtySink pty;
  setenv("VAULTIX_DISPLAY", display, 1);
  machine::StartTerminalOn(pty.slave(), pty.slave(), terminal_type);
  uint64_t start = machine::TerminalBytesWritten();
  DrawMenuScreen(0);
  machine::Refresh();
  const uint64_t first = machine::TerminalBytesWritten() - start;
  start = machine::TerminalBytesWritten();
  DrawMenuScreen(1);
  machine::Refresh();
  const uint64_t change = machine::TerminalBytesWritten() - start;
  start = machine::TerminalBytesWritten();
  machine::Refresh();
  const uint64_t idle = machine::TerminalBytesWritten() - start;
  machine::StopTerminal();
  const auto peer = bench::DialogMenuBytes(terminal_type, std::string_view(display) != "mono");
  bench::PrintVersusRow(terminal_type, display, first, change, peer);
  std::printf(" %9llu\n", static_cast<unsigned long long>(idle));
  return peer.has_value();
}

}  // namespace

int main() {
  std::printf("backdrop and menu terminal bytes / dialog's menu of eight lines (80 x 25)\n");
  bench::PrintVersusHeader("highlight moved");
  std::printf(" %9s\n", "no change");
  bool peer_ran = Measure("xterm-256color", "colour");
  peer_ran = Measure("xterm", "colour") && peer_ran;
  peer_ran = Measure("xterm-256color", "mono") && peer_ran;
  if (!peer_ran) std::printf("dialog could not be run (is it installed?): its columns show -\n");
  return 0;
}
