// What the terminal can do, from its terminfo description: the control strings the
// painter and the session write, already expanded where they take no parameter.
// Padding ("$<5>") is dropped from every string: the terminals this runs on are
// emulators that need none, and a delay inside a buffered frame would not land where
// it belongs anyway.
#pragma once

#include <string>
#include <string_view>

namespace machine {

struct TerminalCaps {
  std::string clear, clear_line_end, clear_below, attributes_off, bold, blink, underline, reverse;
  std::string enter_screen, leave_screen, hide_cursor, show_cursor, block_cursor, ring_bell;
  std::string move_template, foreground_template, background_template;
  int colours = 0;
  bool wraps_at_last_column = false;  // the last cell scrolls the screen (am without xenl)
  bool lists_mouse = false;           // the description lists mouse reporting
};

// Loads the description of terminal_type (TERM when empty) for the terminal on fd.
// Returns why the terminal cannot carry the screen (no description, or no cursor
// addressing, as on dumb), empty when it can.
std::string LoadTerminalCaps(const std::string& terminal_type, int fd, TerminalCaps& caps);
void ReleaseTerminalCaps();

// A terminfo string without its padding delays.
std::string WithoutPadding(std::string_view terminfo_string);

// Cursor to a cell counted from 0, and a colour (ANSI numbering, 0-15).
std::string MoveTo(const TerminalCaps& caps, int row, int column);
std::string Foreground(const TerminalCaps& caps, int colour);
std::string Background(const TerminalCaps& caps, int colour);

}  // namespace machine
