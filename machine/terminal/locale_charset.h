// The character set of the locale the program runs in (LC_ALL, LC_CTYPE, LANG), as the
// terminal is taken to use it. In UTF-8 every CP437 byte is its own glyph. Otherwise a
// glyph is written as the locale's own character where it has one (é in ISO-8859-1),
// a frame or a block through the terminal's alternate character set (terminfo acsc,
// smacs, rmacs), anything else as the nearest ASCII character, so that no cell shows
// bytes the terminal cannot read.
#pragma once

#include <array>
#include <string>

#include "machine/console/key_decoder.h"
#include "machine/terminal/terminal_caps.h"

namespace machine {

struct TerminalGlyph {
  std::string bytes;
  bool alternate = false;  // written in the alternate character set
};
using GlyphTable = std::array<TerminalGlyph, 256>;

struct LocaleCharset {
  bool utf8 = true;
  GlyphTable glyphs;                  // by CP437 byte
  std::array<std::string, 256> text;  // the same as plain text, without the alternate set
  HighCharacters high_characters{};   // what the terminal's bytes 80h-FFh are (not UTF-8)
};

// Reads the locale's character set from the environment; the program's own locale
// stays "C" (its text is CP437 bytes, which no locale's character classes may touch).
LocaleCharset ReadLocaleCharset(const TerminalCaps& caps);

}  // namespace machine
