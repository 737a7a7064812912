// Code page 437 and UTF-8, one table for every part of the system: the screen, the
// keyboard, the child programs' output and the companions' listings. Bytes 00h-1Fh and
// 7Fh have glyphs too (☺ ☻ ♥ … ⌂), so screen content drawn through this table can never
// reach a terminal as a control sequence.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace machine {

// The UTF-8 glyph of a CP437 byte (byte 00h is drawn as a blank).
std::string_view Cp437Glyph(uint8_t byte);
// The CP437 byte showing a Unicode character, if there is one.
std::optional<uint8_t> Cp437FromUnicode(char32_t code_point);
// The CP437 byte of one whole UTF-8 character (its bytes and no more), if there is one.
std::optional<uint8_t> Cp437FromUtf8(std::string_view character);
// The same for a character written into DOS text: none where the byte would not be
// shown but acted on (a console control, or 1Ah, which ends a text file).
std::optional<uint8_t> Cp437TextByte(std::string_view character);

// The bytes the DOS console acts on instead of showing their glyphs: bell, backspace,
// tab, line feed, carriage return, escape.
bool IsConsoleControl(uint8_t byte);

// CP437 bytes as UTF-8 text, each byte its glyph; with keep_console_controls the
// console's controls stay as they are, for a terminal to act on as the console would.
std::string Cp437ToUtf8(std::string_view bytes, bool keep_console_controls = false);

}  // namespace machine
