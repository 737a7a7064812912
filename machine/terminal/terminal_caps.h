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
  // The cursor's shape (DECSCUSR, Ss, taking the shape number) and the terminal's own
  // shape back (Se); empty where the description lacks them.
  std::string cursor_shape_template, reset_cursor_shape;
  // Bracketed paste on and off: BE and BD, else xterm's mode 2004 where the
  // description lists xterm's mouse (the terminals that know one know the other).
  std::string paste_on, paste_off;
  // What draws the bottom-right cell where writing it scrolls: margins off and on
  // again (rmam, smam), insert mode (smir, rmir), one inserted blank (ich1) or n (ich).
  std::string margins_off, margins_on, insert_on, insert_off, insert_blank, insert_template;
  // The alternate character set: its pairs (acsc), on and off (smacs, rmacs), and what
  // makes it usable (enacs).
  std::string alternate_characters, alternate_on, alternate_off, enable_alternate;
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
// DECSCUSR shape numbers: blinking block, blinking underline.
constexpr int kBlockCursorShape = 1, kUnderlineCursorShape = 3;
std::string CursorShapeBytes(const TerminalCaps& caps, int shape);
// What goes before and after one character written at the cursor to insert it, the
// rest of the row pushed right, in the order ncurses prefers: ich with 1, insert
// mode, ich1. Both empty when the terminal cannot insert.
struct Insertion {
  std::string before, after;
};
Insertion InsertOneCharacter(const TerminalCaps& caps);

}  // namespace machine
