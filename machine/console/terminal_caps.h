// What the terminal can do, from its terminfo description: the control strings the
// painter and the session write, already expanded where they take no parameter.
#pragma once

#include <string>

namespace machine {

struct TerminalCaps {
  std::string clear, attributes_off, bold, blink, underline, reverse;
  std::string enter_screen, leave_screen, hide_cursor, show_cursor, block_cursor, ring_bell;
  std::string move_template, foreground_template, background_template;
  int colours = 0;
  bool wraps_at_last_column = false;  // the last cell scrolls the screen (am without xenl)
  bool lists_mouse = false;           // the description lists mouse reporting
};

// Loads the description of terminal_type (TERM when empty) for the terminal on fd;
// false when there is none.
bool LoadTerminalCaps(const std::string& terminal_type, int fd, TerminalCaps& caps);
void ReleaseTerminalCaps();

// Cursor to a cell counted from 0, and a colour (ANSI numbering, 0-15).
std::string MoveTo(const TerminalCaps& caps, int row, int column);
std::string Foreground(const TerminalCaps& caps, int colour);
std::string Background(const TerminalCaps& caps, int colour);

}  // namespace machine
