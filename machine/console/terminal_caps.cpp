#include "machine/console/terminal_caps.h"

#include <ncursesw/curses.h>
#include <ncursesw/term.h>

namespace machine {
namespace {

std::string Capability(const char* name, const char* fallback = "") {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return fallback;
  return value;
}

std::string AnsiColour(int base, int colour) {
  const int code = colour < 8 ? base + colour : base + 60 + colour - 8;
  return "\x1B[" + std::to_string(code) + "m";
}

}  // namespace

bool LoadTerminalCaps(const std::string& terminal_type, int fd, TerminalCaps& caps) {
  int error = 0;
  const char* type = terminal_type.empty() ? nullptr : terminal_type.c_str();
  if (setupterm(type, fd, &error) != OK) return false;
  caps.clear = Capability("clear", "\x1B[H\x1B[2J");
  caps.attributes_off = Capability("sgr0", "\x1B[m");
  caps.bold = Capability("bold");
  caps.blink = Capability("blink");
  caps.underline = Capability("smul");
  caps.reverse = Capability("rev");
  caps.enter_screen = Capability("smcup");
  caps.leave_screen = Capability("rmcup");
  caps.hide_cursor = Capability("civis");
  caps.show_cursor = Capability("cnorm");
  caps.block_cursor = Capability("cvvis", caps.show_cursor.c_str());
  caps.ring_bell = Capability("bel", "\a");
  caps.move_template = Capability("cup", "\x1B[%i%p1%d;%p2%dH");
  caps.foreground_template = Capability("setaf");
  caps.background_template = Capability("setab");
  caps.colours = tigetnum("colors");
  if (caps.colours < 0) caps.colours = 0;
  caps.wraps_at_last_column = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
  caps.lists_mouse = !Capability("kmous").empty();
  return true;
}

void ReleaseTerminalCaps() {
  if (cur_term != nullptr) del_curterm(cur_term);
  cur_term = nullptr;
}

std::string MoveTo(const TerminalCaps& caps, int row, int column) {
  return tiparm(caps.move_template.c_str(), row, column);
}

std::string Foreground(const TerminalCaps& caps, int colour) {
  if (caps.foreground_template.empty() || colour >= caps.colours) return AnsiColour(30, colour);
  return tiparm(caps.foreground_template.c_str(), colour);
}

std::string Background(const TerminalCaps& caps, int colour) {
  if (caps.background_template.empty() || colour >= caps.colours) return AnsiColour(40, colour);
  return tiparm(caps.background_template.c_str(), colour);
}

}  // namespace machine
