#include "machine/terminal/terminal_caps.h"

#include <ncursesw/curses.h>
#include <ncursesw/term.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace machine {
namespace {

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The length of the padding delay at the start of text ("$<5>", "$<2.5*/>"),
// 0 when it does not start with one.
std::size_t PaddingLength(std::string_view text) {
  if (text.size() < 4 || text[0] != '$' || text[1] != '<') return 0;
  std::size_t at = 2;
  const std::size_t digits_from = at;
  while (at < text.size() && IsDigit(text[at])) ++at;
  if (at == digits_from) return 0;
  if (at < text.size() && text[at] == '.') {
    ++at;
    while (at < text.size() && IsDigit(text[at])) ++at;
  }
  while (at < text.size() && (text[at] == '*' || text[at] == '/')) ++at;
  return at < text.size() && text[at] == '>' ? at + 1 : 0;
}

std::string Capability(const char* name, const std::string& fallback = "") {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return fallback;
  return WithoutPadding(value);
}

std::string AnsiColour(int base, int colour) {
  const int code = colour < 8 ? base + colour : base + 60 + colour - 8;
  return "\x1B[" + std::to_string(code) + "m";
}

}  // namespace

std::string WithoutPadding(std::string_view terminfo_string) {
  std::string kept;
  for (std::size_t at = 0; at < terminfo_string.size();) {
    const std::size_t padding = PaddingLength(terminfo_string.substr(at));
    if (padding > 0) {
      at += padding;
    } else {
      kept += terminfo_string[at++];
    }
  }
  return kept;
}

std::string LoadTerminalCaps(const std::string& terminal_type, int fd, TerminalCaps& caps) {
  const char* from_environment = std::getenv("TERM");
  const std::string type = !terminal_type.empty()       ? terminal_type
                           : from_environment != nullptr ? from_environment
                                                         : "";
  if (type.empty()) return "TERM is not set, so the terminal type is unknown";
  int error = 0;
  if (setupterm(type.c_str(), fd, &error) != OK) {
    return "unknown terminal type '" + type + "' (TERM)";
  }
  caps.move_template = Capability("cup");
  if (caps.move_template.empty()) {
    ReleaseTerminalCaps();
    return "terminal type '" + type + "' cannot move the cursor; a full-screen terminal is needed";
  }
  caps.clear_below = Capability("ed");
  caps.clear_line_end = Capability("el");
  // Every cell of the screen is drawn anyway; clearing only empties the rest.
  caps.clear = Capability("clear", MoveTo(caps, 0, 0) + caps.clear_below);
  caps.attributes_off = Capability("sgr0", "\x1B[m");
  caps.bold = Capability("bold");
  caps.blink = Capability("blink");
  caps.underline = Capability("smul");
  caps.reverse = Capability("rev");
  caps.enter_screen = Capability("smcup");
  caps.leave_screen = Capability("rmcup");
  caps.hide_cursor = Capability("civis");
  caps.show_cursor = Capability("cnorm");
  caps.block_cursor = Capability("cvvis");
  caps.ring_bell = Capability("bel", "\a");
  caps.foreground_template = Capability("setaf");
  caps.background_template = Capability("setab");
  const bool has_colour = !caps.foreground_template.empty() && !caps.background_template.empty();
  caps.colours = has_colour ? std::max(tigetnum("colors"), 0) : 0;
  caps.wraps_at_last_column = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
  caps.lists_mouse = !Capability("kmous").empty();
  caps.cursor_shape_template = Capability("Ss");
  caps.reset_cursor_shape = caps.cursor_shape_template.empty() ? "" : Capability("Se");
  const std::string xterm_paste_on = caps.lists_mouse ? "\x1B[?2004h" : "";
  const std::string xterm_paste_off = caps.lists_mouse ? "\x1B[?2004l" : "";
  caps.paste_on = Capability("BE", xterm_paste_on);
  caps.paste_off = Capability("BD", xterm_paste_off);
  caps.margins_off = Capability("rmam");
  caps.margins_on = Capability("smam");
  caps.insert_on = Capability("smir");
  caps.insert_off = Capability("rmir");
  caps.insert_blank = Capability("ich1");
  caps.insert_template = Capability("ich");
  caps.alternate_on = Capability("smacs");
  caps.alternate_off = Capability("rmacs");
  if (!caps.alternate_on.empty() && !caps.alternate_off.empty()) {
    caps.alternate_characters = Capability("acsc");
    caps.enable_alternate = Capability("enacs");
  } else {
    caps.alternate_on.clear();
  }
  return {};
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

std::string CursorShapeBytes(const TerminalCaps& caps, int shape) {
  if (caps.cursor_shape_template.empty()) return {};
  return tiparm(caps.cursor_shape_template.c_str(), shape);
}

Insertion InsertOneCharacter(const TerminalCaps& caps) {
  if (!caps.insert_template.empty()) return {tiparm(caps.insert_template.c_str(), 1), ""};
  if (!caps.insert_on.empty() && !caps.insert_off.empty()) return {caps.insert_on, caps.insert_off};
  return {caps.insert_blank, ""};
}

}  // namespace machine
