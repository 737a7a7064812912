// Bytes the terminal backend writes for a first paint of a menu screen and for a
// small change (the highlight moving one item), on a pseudo-terminal.
#include <cstdio>
#include <cstdlib>
#include <string_view>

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

void Measure(const char* terminal_type, const char* display) {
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
  std::printf("%-16s %-7s first paint %6llu bytes, highlight moved %4llu bytes, no change %llu\n",
              terminal_type, display, static_cast<unsigned long long>(first),
              static_cast<unsigned long long>(change), static_cast<unsigned long long>(idle));
  machine::StopTerminal();
}

}  // namespace

int main() {
  Measure("xterm-256color", "colour");
  Measure("xterm", "colour");
  Measure("xterm-256color", "mono");
  return 0;
}
