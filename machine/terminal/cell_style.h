// How a PC attribute byte looks on the terminal. Colour: the 16 PC colours on the
// terminal's 16 (bright foregrounds as bold where it has 8), blink as blink.
// Monochrome, as an MDA shows it: underline for foreground 1, reverse for
// background 7 with foreground 0, nothing for black on black, bright for 8-15.
#pragma once

#include <cstdint>
#include <string>

#include "machine/terminal/terminal_caps.h"

namespace machine {

enum class Display : uint8_t { kColour16, kColour8, kMono };

struct CellStyle {
  int foreground = -1;  // ANSI colour, -1 for the terminal's own
  int background = -1;
  bool bold = false, blink = false, underline = false, reverse = false;
  bool invisible = false;  // drawn as a blank
  bool alternate = false;  // in the alternate character set
  friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

CellStyle StyleOf(uint8_t attribute, Display display);

// The bytes that change the terminal's pen from one style to another. Turning the
// attributes off (sgr0) leaves the alternate character set too, as in every terminfo
// description that has both.
std::string StyleChange(const CellStyle& from, const CellStyle& to, const TerminalCaps& caps);

}  // namespace machine
